#pragma once

#include "platform/kernel/Types.h"

// Fills the placeholder entry for a missing entry as printf would: every "%08x" becomes
// the entry's ID as eight lower-case hexadecimal digits and "%%" one percent sign (so
// "%%08x" stays the text "%08x"); every other '%' sequence stays as it stands.
// The placeholder comes from a dictionary file, which is outside input, so it is never
// handed to printf. Returns a new malloc'd text.
char* FormatPlaceholder(const char* placeholder, int32 id);

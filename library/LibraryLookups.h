#pragma once

#include "client/LookupTable.h"

// The library's own lookups as a table, for the code that asks them without binding: the
// settings program, which lumora.so hands them to when it runs as a program.
const LookupTable& LibraryLookups();

#pragma once

#include "platform/kernel/Types.h"

// The file type that makes readers take a file for a dictionary.
inline constexpr const char kDictionaryMimeType[] = "application/x-vnd.Corvane-LumoraDict";

// Writes the "BEOS:TYPE" attribute of a dictionary: the type with its terminating zero
// byte, as a string.
status_t MarkAsDictionary(const char* path);

#pragma once

#include "platform/kernel/Types.h"

#include <span>

class BFile;

// Finds sections of 64-bit little-endian ELF files, where executables and shared objects
// keep their built-in resources (the ".rsrc" section).
namespace ElfSection {

bool HasElfMagic(std::span<const uint8> bytes);

// Stores the file offset and size of the named section. B_ENTRY_NOT_FOUND when the file
// has no such section or is an ELF of another class or byte order; B_BAD_DATA when the
// headers point outside the file.
status_t Find(const BFile& file, const char* name, uint64* offset, uint64* size);

} // namespace ElfSection

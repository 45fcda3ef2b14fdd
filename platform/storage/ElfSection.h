#pragma once

#include "platform/kernel/Types.h"

#include <span>
#include <string>

class BFile;

// Finds and rewrites sections of 64-bit little-endian ELF files, where executables and
// shared objects keep their built-in resources.
namespace ElfSection {

// The section of a program's built-in resources: not allocated, so the loader never maps it.
inline constexpr const char kResourceSection[] = ".rsrc";

bool HasElfMagic(std::span<const uint8> bytes);

// Stores the file offset and size of the named section. B_ENTRY_NOT_FOUND when the file
// has no such section or is an ELF of another class or byte order; B_BAD_DATA when the
// headers point outside the file.
status_t Find(const BFile& file, const char* name, uint64* offset, uint64* size);

// Replaces the ELF file at `path` (links followed) by a copy whose named section holds
// `contents`, adding the section, not allocated, when the file has none. Everything up to
// the end of the last loaded segment stays byte for byte, but for where the ELF header says
// the section headers are and how many; the sections behind it keep their contents and
// order and are laid out afresh, so that repeated saves do not grow the file.
// The copy replaces the file atomically with its owner, mode and attributes kept
// (StagedFile). B_BAD_DATA when the file cannot be rewritten safely: not a 64-bit
// little-endian ELF file, headers outside the file, the section among the loaded parts or
// without bytes of its own, overlapping sections, bytes behind the loaded part that no
// section holds (data appended to the program), no section name table. Other errors come
// from the file system. On any failure the file stays as it was.
status_t Replace(const std::string& path, const char* name, std::span<const uint8> contents);

} // namespace ElfSection

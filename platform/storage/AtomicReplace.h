#pragma once

#include "platform/kernel/Types.h"

#include <span>
#include <string>
#include <string_view>

// Replaces the file at `path` with `contents` so that a crash at any moment leaves either
// the old file or the new one. The new file gets the old one's permission bits and user
// attributes; a symbolic link is followed to its final target, which is replaced, so the
// link stays a link. On failure the old file is untouched and no temporary file remains.
status_t ReplaceFileAtomically(const std::string& path, std::span<const uint8> contents);

// Whether a folder entry's name is that of the temporary file a replacement writes beside
// its target. A writer killed before its rename leaves one behind; folder walks leave such
// names out, so a half-written or unfinished file is never taken for a file of its own.
bool IsReplacementTemporary(std::string_view name);

#pragma once

#include "platform/kernel/Types.h"

#include <span>
#include <string>

// Replaces the file at `path` with `contents` so that a crash at any moment leaves either
// the old file or the new one. The new file gets the old one's owner and group (where
// permitted), permission bits, access control list and extended attributes; a symbolic link is followed to its final target, which is replaced, so the
// link stays a link. On failure the old file is untouched and no temporary file remains.
status_t ReplaceFileAtomically(const std::string& path, std::span<const uint8> contents);

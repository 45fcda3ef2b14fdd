#pragma once

#include "platform/kernel/Types.h"

// Open modes of BFile. Readers open with B_READ_ONLY; writers of whole files with
// B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE (0x602).
enum : uint32 {
    B_READ_ONLY = 0x0000,
    B_WRITE_ONLY = 0x0001,
    B_READ_WRITE = 0x0002,
    B_ERASE_FILE = 0x0200,
    B_CREATE_FILE = 0x0400,
    B_FAIL_IF_EXISTS = 0x0800,
    B_OPEN_AT_END = 0x1000,
};

constexpr size_t B_FILE_NAME_LENGTH = 256;
constexpr size_t B_PATH_NAME_LENGTH = 1024;
constexpr size_t B_ATTR_NAME_LENGTH = 256;
constexpr size_t B_MIME_TYPE_LENGTH = 256;

// The largest resource file that readers of outside input (dictionaries, settings) take
// in: far above any real dictionary, so that a hostile file, a sparse one of gigabytes,
// costs its reader nothing.
constexpr int64 B_MAX_RESOURCE_FILE_SIZE = int64(64) << 20;

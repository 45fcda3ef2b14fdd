#pragma once

#include "platform/kernel/Types.h"

// Status codes. B_OK is zero and every failure is negative, so `status < B_OK` tests for
// any error; the values are this layer's own.
enum : status_t {
    B_OK = 0,
    B_ERROR = -1,
    B_NO_MEMORY = -0x7fff0000,
    B_BAD_VALUE,
    B_NO_INIT,
    B_TIMED_OUT,
    B_INTERRUPTED,
    B_WOULD_BLOCK,
    B_NAME_NOT_FOUND,
    B_BAD_TYPE,
    B_BAD_INDEX,
    B_BUSY,
    B_NOT_ALLOWED,
    B_UNSUPPORTED,
    B_ENTRY_NOT_FOUND,
    B_FILE_EXISTS,
    B_FILE_ERROR,
    B_FILE_TOO_LARGE,
    B_PERMISSION_DENIED,
    B_IS_A_DIRECTORY,
    B_NOT_A_DIRECTORY,
    B_NAME_TOO_LONG,
    B_LINK_LIMIT,
    B_DEVICE_FULL,
    B_READ_ONLY_DEVICE,
    B_IO_ERROR,
    B_BAD_DATA,
    B_BAD_IMAGE_ID,
    B_MISSING_SYMBOL,
};

// Maps an errno value to the matching status code.
status_t StatusFromErrno(int error);

/*
 * Maps status codes to fixed English phrases with a single switch. Codes without a phrase fall
 * through to a text that carries their number, so the result is never empty.
 */
#include "platform/kernel/StatusText.h"

#include "platform/kernel/Errors.h"

std::string StatusText(status_t status)
{
    switch (status) {
    case B_OK:
        return "no error";
    case B_NO_MEMORY:
        return "out of memory";
    case B_BAD_VALUE:
        return "invalid argument";
    case B_ENTRY_NOT_FOUND:
        return "no such file or folder";
    case B_FILE_EXISTS:
        return "file exists";
    case B_PERMISSION_DENIED:
        return "permission denied";
    case B_IS_A_DIRECTORY:
        return "is a folder";
    case B_NOT_A_DIRECTORY:
        return "not a folder";
    case B_NAME_TOO_LONG:
        return "name too long";
    case B_LINK_LIMIT:
        return "too many levels of symbolic links";
    case B_DEVICE_FULL:
        return "no space left on the device";
    case B_READ_ONLY_DEVICE:
        return "read-only file system";
    case B_FILE_TOO_LARGE:
        return "file too large";
    case B_UNSUPPORTED:
        return "not supported (extended attributes may be unavailable here)";
    case B_IO_ERROR:
        return "input/output error";
    // The phrase speaks of resource files whichever operation returned the code.
    case B_BAD_DATA:
        return "not a valid resource file";
    case B_NOT_ALLOWED:
        return "not allowed";
    // Several codes that StatusFromErrno can return, such as B_BUSY and B_TIMED_OUT, have no
    // phrase and end here; B_ERROR comes out as "error -1".
    default:
        return "error " + std::to_string(status);
    }
}

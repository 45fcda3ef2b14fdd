/*
 * Turns the errno values that system calls leave behind into this layer's status codes through one
 * switch, so callers need to know only one set of error codes.
 */
#include "platform/kernel/Errors.h"

#include <cerrno>

status_t StatusFromErrno(int error)
{
    switch (error) {
    case 0:
        return B_OK;
    case ENOMEM:
        return B_NO_MEMORY;
    case EINVAL:
        return B_BAD_VALUE;
    case ENOENT:
        return B_ENTRY_NOT_FOUND;
    case EEXIST:
        return B_FILE_EXISTS;
    case EACCES:
    case EPERM:
        return B_PERMISSION_DENIED;
    case EISDIR:
        return B_IS_A_DIRECTORY;
    case ENOTDIR:
        return B_NOT_A_DIRECTORY;
    case ENAMETOOLONG:
        return B_NAME_TOO_LONG;
    case ELOOP:
        return B_LINK_LIMIT;
    case ENOSPC:
    case EDQUOT:
        return B_DEVICE_FULL;
    case EROFS:
        return B_READ_ONLY_DEVICE;
    case EFBIG:
        return B_FILE_TOO_LARGE;
    case EBUSY:
        return B_BUSY;
    // On Linux EOPNOTSUPP has the same value as ENOTSUP, so it lands here too; a second case for
    // it would not compile.
    case ENOTSUP:
        return B_UNSUPPORTED;
    case ETIMEDOUT:
        return B_TIMED_OUT;
    case EINTR:
        return B_INTERRUPTED;
    case EIO:
        return B_IO_ERROR;
    // Any errno without a case loses its identity here, so a caller that must tell it apart has to
    // look at errno itself.
    default:
        return B_ERROR;
    }
}

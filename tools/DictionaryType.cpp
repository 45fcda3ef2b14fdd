/*
 * Stamps the dictionary type on an existing file as a node attribute. A negative result is passed
 * on as the status, and a short write becomes B_IO_ERROR.
 */
#include "tools/DictionaryType.h"

#include "platform/kernel/Errors.h"
#include "platform/kernel/TypeConstants.h"
#include "platform/storage/Node.h"

status_t MarkAsDictionary(const char* path)
{
    BNode node(path);
    if (node.InitCheck() != B_OK)
        return node.InitCheck();
    ssize_t written = node.WriteAttr("BEOS:TYPE", B_STRING_TYPE, 0, kDictionaryMimeType,
                                     sizeof kDictionaryMimeType);
    if (written < 0)
        return status_t(written);
    return written == ssize_t(sizeof kDictionaryMimeType) ? B_OK : B_IO_ERROR;
}

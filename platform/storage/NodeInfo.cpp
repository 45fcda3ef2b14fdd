/*
 * Reads, writes and removes the type string that one node keeps in a single attribute. SetTo has
 * to accept a node before GetType or SetType will touch it. Only the pointer is kept, so the node
 * must outlive its use here.
 */
#include "platform/storage/NodeInfo.h"

#include "platform/kernel/Errors.h"
#include "platform/kernel/TypeConstants.h"
#include "platform/storage/Node.h"
#include "platform/storage/StorageDefs.h"

#include <cstring>

namespace {

constexpr const char* kTypeAttribute = "BEOS:TYPE";

} // namespace

BNodeInfo::BNodeInfo(BNode* node)
{
    SetTo(node);
}

status_t BNodeInfo::SetTo(BNode* node)
{
    fNode = nullptr;
    if (node == nullptr || node->InitCheck() != B_OK)
        return fStatus = B_BAD_VALUE;
    fNode = node;
    return fStatus = B_OK;
}

status_t BNodeInfo::GetType(char* type) const
{
    if (type == nullptr)
        return B_BAD_VALUE;
    type[0] = '\0';
    if (fStatus != B_OK)
        return fStatus;
    // The request leaves one byte of the buffer free for the terminator written at type[read].
    ssize_t read = fNode->ReadAttr(kTypeAttribute, B_ANY_TYPE, 0, type, B_MIME_TYPE_LENGTH - 1);
    if (read < 0)
        return status_t(read);
    type[read] = '\0';
    return B_OK;
}

status_t BNodeInfo::SetType(const char* type)
{
    if (fStatus != B_OK)
        return fStatus;
    if (type == nullptr)
        return fNode->RemoveAttr(kTypeAttribute);
    // The terminator counts towards the limit, so a type has at most B_MIME_TYPE_LENGTH - 1
    // characters.
    size_t length = std::strlen(type) + 1;
    if (length > B_MIME_TYPE_LENGTH)
        return B_BAD_VALUE;
    ssize_t written = fNode->WriteAttr(kTypeAttribute, B_STRING_TYPE, 0, type, length);
    return written < 0 ? status_t(written) : B_OK;
}

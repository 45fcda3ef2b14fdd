#pragma once

#include "platform/kernel/Types.h"

#include <string>
#include <sys/types.h>

class BEntry;
struct entry_ref;

// A file or folder with attributes. Attributes are the extended attributes "user.<name>"
// of the same file, holding the 4-byte little-endian type code and then the data. They
// are reached by path with links followed, so a file replaced by an atomic save keeps
// answering for the name it was opened under.
class BNode {
public:
    BNode() = default;
    BNode(const char* path);
    BNode(const BEntry* entry);
    BNode(const entry_ref* ref);
    virtual ~BNode();

    BNode(const BNode&) = delete;
    BNode& operator=(const BNode&) = delete;

    status_t SetTo(const char* path);
    status_t SetTo(const BEntry* entry);
    status_t SetTo(const entry_ref* ref);
    virtual void Unset();
    status_t InitCheck() const { return fStatus; }

    // Both return the number of data bytes moved, or a negative status code.
    ssize_t ReadAttr(const char* name, type_code type, off_t offset, void* buffer,
                     size_t length) const;
    ssize_t WriteAttr(const char* name, type_code type, off_t offset, const void* buffer,
                      size_t length);
    status_t RemoveAttr(const char* name);
    // The type code and the data size of an attribute.
    status_t GetAttrInfo(const char* name, type_code* type, off_t* size) const;

    const std::string& PathName() const { return fPath; }

protected:
    // Lets BFile reuse the path check before it opens the file its own way.
    status_t SetPathName(const char* path);

    std::string fPath;
    status_t fStatus = -1;
};

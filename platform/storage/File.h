#pragma once

#include "platform/storage/Node.h"

#include <span>
#include <vector>

// A regular file opened for reading, or named for being replaced whole.
//
// Writers never change a file in place: with a write mode the file is only checked for
// being writable (or creatable), and ReplaceContents later swaps in the new contents
// atomically. B_ERASE_FILE therefore takes effect at that replacement, so a writer that
// fails half way leaves the old file as it was.
class BFile : public BNode {
public:
    BFile() = default;
    BFile(const char* path, uint32 openMode);
    BFile(const BEntry* entry, uint32 openMode);
    BFile(const entry_ref* ref, uint32 openMode);
    ~BFile() override;

    status_t SetTo(const char* path, uint32 openMode);
    status_t SetTo(const BEntry* entry, uint32 openMode);
    status_t SetTo(const entry_ref* ref, uint32 openMode);
    void Unset() override;

    bool IsReadable() const;
    bool IsWritable() const;
    // True when the file was opened for writing with B_ERASE_FILE: its old contents do not
    // count any more.
    bool IsErased() const;
    uint32 OpenMode() const { return fOpenMode; }

    // The file as it was when it was opened (later replacements of the name do not show).
    status_t GetSize(off_t* size) const;
    ssize_t ReadAt(off_t position, void* buffer, size_t length) const;
    // Reads exactly `length` bytes at `position`, or fails.
    status_t ReadExactly(off_t position, void* buffer, size_t length) const;

    // Replaces the whole file atomically (see the class comment).
    status_t ReplaceContents(std::span<const uint8> contents);

private:
    status_t Open(uint32 openMode);

    int fDescriptor = -1;
    uint32 fOpenMode = 0;
};

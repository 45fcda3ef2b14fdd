#pragma once

#include "platform/kernel/Types.h"
#include "platform/storage/EntryRef.h"

#include <string>

class BDirectory;
class BPath;

// A place in the file system, possibly not yet holding a file. With links followed, the
// entry names the link's final target instead of the link.
class BEntry {
public:
    BEntry() = default;
    BEntry(const char* path, bool traverse = false);
    BEntry(const entry_ref* ref, bool traverse = false);
    BEntry(const BDirectory* folder, const char* name, bool traverse = false);

    status_t SetTo(const char* path, bool traverse = false);
    status_t SetTo(const entry_ref* ref, bool traverse = false);
    status_t SetTo(const BDirectory* folder, const char* name, bool traverse = false);
    void Unset();
    status_t InitCheck() const { return fStatus; }

    bool Exists() const;
    bool IsFile() const;
    bool IsDirectory() const;
    bool IsSymLink() const;

    status_t GetPath(BPath* path) const;
    status_t GetRef(entry_ref* ref) const;
    // Copies the leaf name into a buffer of B_FILE_NAME_LENGTH bytes.
    status_t GetName(char* buffer) const;
    status_t GetParent(BEntry* parent) const;
    status_t GetParent(BDirectory* parent) const;

    // The absolute path, empty while not initialised.
    const std::string& PathName() const { return fPath; }

    // Two entries are equal when they name the same file (same device and inode), however
    // they reach it; entries of files that do not exist compare by path.
    bool operator==(const BEntry& other) const;
    bool operator!=(const BEntry& other) const { return !(*this == other); }

private:
    std::string fPath;
    status_t fStatus = -1;
};

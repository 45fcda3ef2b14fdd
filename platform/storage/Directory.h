#pragma once

#include "platform/kernel/Types.h"

#include <string>
#include <vector>

class BEntry;
struct entry_ref;

// A folder walked in directory order: names sorted bytewise, so that "00-base" comes
// before "10-override" on every file system. The names are read when the folder is
// opened and again at every Rewind. Temporaries of unfinished saves are left out.
class BDirectory {
public:
    BDirectory() = default;
    BDirectory(const char* path);
    BDirectory(const BEntry* entry);
    BDirectory(const entry_ref* ref);

    status_t SetTo(const char* path);
    status_t SetTo(const BEntry* entry);
    status_t SetTo(const entry_ref* ref);
    void Unset();
    status_t InitCheck() const { return fStatus; }

    status_t Rewind();
    // Gives the next entry ("." and ".." are left out); B_ENTRY_NOT_FOUND after the last.
    status_t GetNextEntry(BEntry* entry, bool traverse = false);
    int32 CountEntries() const;
    bool Contains(const char* name) const;

    const std::string& PathName() const { return fPath; }

private:
    status_t ReadNames();

    std::string fPath;
    std::vector<std::string> fNames;
    size_t fNext = 0;
    status_t fStatus = -1;
};

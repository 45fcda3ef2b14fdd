#pragma once

#include "platform/kernel/Types.h"

#include <span>
#include <string>
#include <string_view>

// The next version of a file, built under a temporary name in the target's own folder and
// renamed over the target once complete, so that the target is at every moment either the
// old file or the whole new one.
//
// A symbolic link is followed to its final target, which is replaced, so the link stays a
// link. Destroyed without Commit, the temporary file is removed and the target untouched.
// Other programs may write the temporary by its name (Path) before the commit.
class StagedFile {
public:
    // What becomes of the old target's user attributes ("user.*") at Commit.
    enum class Attributes { Keep, Drop };

    explicit StagedFile(const std::string& target);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    status_t InitCheck() const { return fStatus; }
    const std::string& Path() const { return fPath; }
    const std::string& Target() const { return fTarget; }

    // Appends to the temporary file.
    status_t Write(std::span<const uint8> contents);
    // Gives the file the old target's permission bits (a new file keeps the usual ones less
    // the umask) and, when kept, the old target's user attributes that the new file does
    // not set itself; flushes it to disk and renames it over the target.
    status_t Commit(Attributes attributes);

    // Whether a folder entry's name is that of a staged file. A writer killed before its
    // commit leaves one behind; folder walks leave such names out, so an unfinished file
    // is never taken for a file of its own.
    static bool IsStagedName(std::string_view name);

private:
    std::string fTarget;
    std::string fPath;
    int fDescriptor = -1;
    bool fCommitted = false;
    status_t fStatus = -1;
};

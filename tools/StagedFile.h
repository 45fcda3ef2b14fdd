#pragma once

#include "platform/kernel/Types.h"

#include <span>
#include <string>

// The next version of a file, built under a temporary name in the target's own folder and
// renamed over the target once complete, so that the target is at every moment either
// the old file or the whole new one.
//
// A symbolic link is followed to its final target, which is replaced, so the link stays a
// link. Destroyed without Commit, the temporary file is removed and the target untouched;
// that also makes it a scratch file beside the target.
class StagedFile
{
public:
    explicit StagedFile(const std::string& target);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    status_t InitCheck() const { return fStatus; }
    // Where the new contents go; other programs may write it by name.
    const std::string& Path() const { return fPath; }
    const std::string& Target() const { return fTarget; }

    status_t Write(std::span<const uint8> contents);
    // Gives the file the old target's permission bits (a new file the usual ones less the
    // umask), flushes it to disk and renames it over the target.
    status_t Commit();

private:
    std::string fTarget;
    std::string fPath;
    int fDescriptor = -1;
    bool fCommitted = false;
    status_t fStatus = -1;
};

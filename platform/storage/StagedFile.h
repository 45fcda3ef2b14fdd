#pragma once

#include "platform/kernel/Types.h"

#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>

// The next version of a file, built in the target's own folder and renamed over the target
// once complete, so that the target is at every moment either the old file or the whole
// new one.
//
// The new contents go into an unnamed file, which gets a name only at the commit, just
// before the rename: a writer killed part way leaves nothing behind. Where the file system
// has no unnamed files, or another program must write the temporary by its name, it is
// named from the start. From its creation on, the temporary has the old target's owner
// and group (where permitted), permission bits (and the owner's write permission when
// another program writes it) and access control list, so it is never open to more
// readers than the target is; a new file is 0600 until the commit gives it the usual mode
// less the umask.
//
// A symbolic link is followed to its final target, which is replaced, so the link stays a
// link. Destroyed without Commit, the temporary file is removed and the target untouched.
class StagedFile {
public:
    // What becomes of the old target's user attributes ("user.*") at Commit.
    enum class Attributes { Keep, Drop };
    // Whether other programs must reach the temporary by its name before the commit.
    enum class Naming { Unnamed, Named };

    explicit StagedFile(const std::string& target, Naming naming = Naming::Unnamed);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    status_t InitCheck() const { return fStatus; }
    // A path that reaches the temporary: its name, or for an unnamed one a path that only
    // this process can use (for its attribute calls).
    const std::string& Path() const { return fPath; }
    const std::string& Target() const { return fTarget; }

    // Appends to the temporary file.
    status_t Write(std::span<const uint8> contents);
    // Gives the file the old target's owner, permission bits and access control list again
    // (another program may have replaced a named temporary), its other attributes that the
    // new file does not set itself (user ones only when kept), or the usual mode for a new
    // file; flushes it to disk, names it and renames it over the target.
    status_t Commit(Attributes attributes);

    // Whether a folder entry's name is that of a staged file. A writer killed between the
    // naming and the rename, or one on a file system without unnamed files, leaves one
    // behind; folder walks leave such names out, so an unfinished file is never taken for
    // a file of its own.
    static bool IsStagedName(std::string_view name);

private:
    status_t CreateUnnamed(mode_t mode);
    status_t CreateNamed(mode_t mode);
    status_t NameUnnamed();
    // The descriptor of the file to commit: a named temporary is reopened by its name.
    int CommitDescriptor();

    std::string fTarget;
    std::string fFolder;
    std::string fStem;
    std::string fPath;
    // The temporary's name in the folder; empty while it has none.
    std::string fName;
    int fDescriptor = -1;
    bool fNamedForOthers = false;
    bool fCommitted = false;
    status_t fStatus = -1;
};

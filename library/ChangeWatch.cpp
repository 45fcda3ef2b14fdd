#include "library/ChangeWatch.h"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Everything that can change what a lookup reads in a folder: files added, removed,
// renamed in or out, written in place, their attributes (the dictionary type) changed, and
// the folder itself removed or renamed.
constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB |
                                   IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                   IN_MOVE_SELF | IN_CLOSE_WRITE | IN_ONLYDIR;

// File systems that may change without telling this machine's inotify: network and
// user-space file systems. Folders there are searched afresh at every call.
bool ReportsChanges(const std::string& folder)
{
    struct statfs info {};
    if (statfs(folder.c_str(), &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL:     // NFS
    case 0x65735546UL: // FUSE
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x01021997UL: // 9P
    case 0x00C36400UL: // Ceph
    case 0x5346414FUL: // AFS
    case 0x6B414653UL: // kAFS
        return false;
    default:
        return true;
    }
}

// The folder itself when it exists, else its nearest existing parent.
std::string NearestExisting(fs::path folder)
{
    std::error_code error;
    while (!fs::is_directory(folder, error) && folder.has_relative_path())
        folder = folder.parent_path();
    return folder.string();
}

} // namespace

ChangeWatch::~ChangeWatch()
{
    Close();
}

void ChangeWatch::Close()
{
    if (fDescriptor >= 0)
        close(fDescriptor);
    fDescriptor = -1;
    fChanged = true;
}

bool ChangeWatch::AddWatch(const std::string& folder)
{
    std::string watched = NearestExisting(folder);
    return ReportsChanges(watched) &&
           inotify_add_watch(fDescriptor, watched.c_str(), kFolderEvents) >= 0;
}

bool ChangeWatch::WatchLinksOnTheWay(const fs::path& folder, int& links)
{
    // A watch follows links to the folder they name; retargeting one is a change in the
    // folder that holds the link, and that link may be reached through others.
    std::error_code error;
    fs::path prefix;
    for (const fs::path& part : folder) {
        prefix /= part;
        if (!fs::is_symlink(prefix, error))
            continue;
        fs::path target = fs::read_symlink(prefix, error);
        if (error || --links < 0)
            return false;
        if (!AddWatch(prefix.parent_path().string()) ||
            !WatchLinksOnTheWay(prefix.parent_path() / target, links))
            return false;
    }
    return true;
}

bool ChangeWatch::FollowLink(const fs::path& link)
{
    std::error_code error;
    if (!fs::is_symlink(link, error))
        return true;
    fs::path target = fs::weakly_canonical(link, error);
    return error || AddWatch(target.parent_path().string());
}

bool ChangeWatch::Watch(const std::vector<Folder>& folders)
{
    Close();
    fDescriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fDescriptor < 0)
        return false;
    for (const Folder& folder : folders) {
        int links = kMostLinks;
        bool watched = AddWatch(folder.path) && WatchLinksOnTheWay(folder.path, links);
        // A link may point anywhere: its target's folder counts too.
        if (watched && !folder.entry.empty()) {
            watched = FollowLink(fs::path(folder.path) / folder.entry);
        } else if (watched) {
            std::error_code error;
            for (fs::directory_iterator entry(folder.path, error), end;
                 watched && !error && entry != end; entry.increment(error))
                watched = FollowLink(entry->path());
        }
        if (!watched) {
            Close();
            return false;
        }
    }
    fChanged = false;
    return true;
}

bool ChangeWatch::Changed()
{
    if (fChanged)
        return true;
    alignas(inotify_event) char events[sizeof(inotify_event) + NAME_MAX + 1];
    ssize_t count = read(fDescriptor, events, sizeof events);
    // Nothing queued is the only answer that lets the caller keep what it has: an event,
    // an overflow or a failed read all mean "changed".
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return false;
    Close();
    return true;
}

#pragma once

#include "platform/kernel/Types.h"

#include <filesystem>
#include <string>
#include <vector>

// Tells a lookup whether anything it may have cached could have changed, at the cost of
// one non-blocking read of an inotify descriptor. inotify queues an event inside the
// writer's own system call, so a change made before a lookup starts is in the queue when
// the lookup reads it.
//
// Folders are watched, not files: a rename over a dictionary swaps the file. A folder that
// does not exist yet is watched through its nearest existing parent, so its creation is
// seen. A folder reached through a symbolic link is watched through the link's own folder
// too, so retargeting the link is seen. Whenever watching cannot promise that (inotify
// unavailable, a watch refused, a queue overflow, a file system that reports no changes),
// the watch says "changed" at every call until it is set up afresh.
//
// Not thread-safe: its owner serialises every call.
class ChangeWatch {
public:
    ChangeWatch() = default;
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    // A folder to watch, and the links in it whose targets' folders count too: every link
    // when `entry` is empty, else only the one of that name.
    struct Folder {
        std::string path;
        std::string entry;
    };

    // Starts watching these folders, dropping any earlier watch. False when watching is
    // not possible; Changed then stays true.
    bool Watch(const std::vector<Folder>& folders);

    // One read of the queue: true when something changed since Watch, or when nothing is
    // watched. Once true it stays true until the next Watch.
    bool Changed();

    // Stops watching; Changed is true until the next Watch. A forked child calls it, as
    // its queue is still the parent's.
    void Close();

private:
    bool AddWatch(const std::string& folder);
    bool FollowLink(const std::filesystem::path& link);
    // Watches the folder of every link on the way to `folder`, and of the links on the
    // way to their targets, `links` of them at most (counted down); false past that.
    bool WatchLinksOnTheWay(const std::filesystem::path& folder, int& links);

    // As many links as the kernel follows in one path.
    static constexpr int kMostLinks = 40;

    int fDescriptor = -1;
    bool fChanged = true;
};

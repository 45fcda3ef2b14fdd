/*
 * Works on path names as text, and resolves symbolic links for writers that need the real target.
 * FollowLinks normalizes its input, then replaces the path by each link's target in turn, with
 * ResolveFolders settling the folders of every new target. Failures in finding the working folder
 * or a real folder fall back to "/" and to plain folding.
 */
#include "platform/storage/PathNames.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace PathNames {

namespace {

constexpr int kMaxLinkHops = 40;

std::string WorkingFolder()
{
    std::string buffer(PATH_MAX, '\0');
    if (getcwd(buffer.data(), buffer.size()) == nullptr)
        return "/";
    // Cuts off the zero padding behind the name, which would otherwise end up inside every path
    // built from it.
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

// Resolves every component but the last as the kernel does, so that ".." climbs out of
// where a linked folder really lies rather than out of the name it was reached by. Falls
// back to folding the name when the folder does not exist.
std::string ResolveFolders(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string leaf = path.substr(slash + 1);
    // Such a last component names a folder itself, so the whole path must be resolved; joining
    // ".." back on afterwards would leave it unfolded.
    bool leafIsFolder = leaf.empty() || leaf == "." || leaf == "..";
    std::string folder = leafIsFolder ? path : path.substr(0, slash);
    // For "/x" the folder part is empty and stands for the root. With a null buffer realpath
    // allocates its result, which is freed below.
    char* real = realpath(folder.empty() ? "/" : folder.c_str(), nullptr);
    if (real == nullptr)
        return Normalize(path);
    std::string resolved = real;
    std::free(real);
    return leafIsFolder ? resolved : Join(resolved, leaf);
}

} // namespace

std::string Normalize(std::string_view path)
{
    std::string absolute;
    if (path.empty() || path.front() != '/')
        absolute = WorkingFolder() + "/";
    absolute.append(path);

    // The parts are views into `absolute`, which must stay unchanged until the result is built.
    // "/a/./b//../c" leaves the parts "a" and "c", hence "/a/c".
    std::vector<std::string_view> parts;
    std::string_view rest = absolute;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // At the root there is nothing to climb out of, so "/../a" becomes "/a".
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    if (parts.empty())
        return "/";
    std::string result;
    for (std::string_view part : parts) {
        result += '/';
        result.append(part);
    }
    return result;
}

std::string Join(std::string_view folder, std::string_view leaf)
{
    std::string joined(folder);
    if (joined.empty() || joined.back() != '/')
        joined += '/';
    joined.append(leaf);
    return joined;
}

std::string Folder(std::string_view path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos || slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

std::string Leaf(std::string_view path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return std::string(path);
    return std::string(path.substr(slash + 1));
}

std::optional<std::string> FollowLinks(std::string_view path)
{
    std::string current = Normalize(path);
    // The bound ends cycles. After 39 links the last round can still check where they lead; a 40th
    // link gives nothing.
    for (int hop = 0; hop < kMaxLinkHops; hop++) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::string target(PATH_MAX, '\0');
        ssize_t length = readlink(current.c_str(), target.data(), target.size());
        if (length < 0)
            return std::nullopt;
        target.resize(size_t(length));
        // A relative target counts from the folder holding the link, not from the working folder.
        current = ResolveFolders(target.front() == '/' ? target : Join(Folder(current), target));
    }
    return std::nullopt;
}

} // namespace PathNames

/*
 * Turns a folder constant into a path, using environment variables first and fixed defaults after
 * them. FolderFor makes that choice for both public functions; find_directory then also creates
 * the folder if asked and requires it to exist, while find_directory_path only normalises the
 * name. The environment is read anew at each call, so a changed variable takes effect at the next
 * one.
 */
#include "platform/storage/FindDirectory.h"

#include "platform/kernel/Errors.h"
#include "platform/storage/Path.h"
#include "platform/storage/PathNames.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Relative values in the XDG variables are invalid and must be ignored.
std::optional<std::string> AbsoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    // An empty value fails this test too and so counts as unset.
    if (value == nullptr || value[0] != '/')
        return std::nullopt;
    return std::string(value);
}

std::optional<std::string> HomeFolder()
{
    if (std::optional<std::string> home = AbsoluteVariable("HOME"))
        return home;
    struct passwd record;
    struct passwd* found = nullptr;
    char buffer[4096];
    // getpwuid_r returns 0 even when the user has no record, and only a null found tells the
    // difference. The strings of the record lie in buffer, so the path is copied before the
    // function returns.
    if (getpwuid_r(getuid(), &record, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return std::string(found->pw_dir);
    return std::nullopt;
}

// The argument must start with a slash, which is skipped so that the rest can be joined below the
// root: with /mnt/r, /usr/lib becomes /mnt/r/usr/lib.
std::string SystemFolder(const char* folder)
{
    std::optional<std::string> root = AbsoluteVariable("LUMORA_SYSROOT");
    return root ? PathNames::Join(*root, folder + 1) : std::string(folder);
}

// Takes the first absolute item of the colon-separated list. In "etc::/opt/xdg:/etc/xdg" the
// relative "etc" and the empty item are passed over and /opt/xdg is returned.
std::optional<std::string> FirstConfigFolder()
{
    const char* value = std::getenv("XDG_CONFIG_DIRS");
    std::string_view list = value != nullptr ? value : "";
    while (!list.empty()) {
        size_t colon = list.find(':');
        std::string_view item = list.substr(0, colon);
        if (!item.empty() && item.front() == '/')
            return std::string(item);
        // Needed to end the loop after the last item: npos + 1 wraps to 0, so remove_prefix would
        // take nothing away and the same item would come up again.
        if (colon == std::string_view::npos)
            break;
        list.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

std::optional<std::string> FolderFor(directory_which which)
{
    switch (which) {
    case B_USER_DIRECTORY:
        return HomeFolder();
    case B_USER_SETTINGS_DIRECTORY:
        if (std::optional<std::string> config = AbsoluteVariable("XDG_CONFIG_HOME"))
            return config;
        if (std::optional<std::string> home = HomeFolder())
            return PathNames::Join(*home, ".config");
        return std::nullopt;
    case B_USER_LIB_DIRECTORY:
        if (std::optional<std::string> home = HomeFolder())
            return PathNames::Join(*home, ".local/lib");
        return std::nullopt;
    case B_COMMON_ETC_DIRECTORY:
        // A folder from the list is used as it stands; only the default goes through SystemFolder.
        if (std::optional<std::string> first = FirstConfigFolder())
            return first;
        return SystemFolder("/etc/xdg");
    case B_COMMON_LIB_DIRECTORY:
        return SystemFolder("/usr/local/lib");
    case B_BEOS_LIB_DIRECTORY:
        return SystemFolder("/usr/lib");
    }
    // Reached only for a value outside the enumeration. With no default label above, compilers can
    // warn when a new constant lacks its case.
    return std::nullopt;
}

// Works upwards until it meets a folder that exists, then creates the missing ones on the way
// back. If only /home/u exists, /home/u/.config/x makes .config first and then x. The path must be
// absolute, as the climb stops at "/".
status_t MakeFolders(const std::string& folder)
{
    struct stat info;
    if (stat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode) ? B_OK : B_NOT_A_DIRECTORY;
    if (folder != "/") {
        status_t status = MakeFolders(PathNames::Folder(folder));
        if (status != B_OK)
            return status;
    }
    // EEXIST means that something else made the name since the stat call, which is no failure
    // here. The process's umask can still take permissions away from 0755.
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
        return StatusFromErrno(errno);
    return B_OK;
}

} // namespace

status_t find_directory(directory_which which, BPath* path, bool create)
{
    if (path == nullptr)
        return B_BAD_VALUE;
    std::optional<std::string> folder = FolderFor(which);
    if (!folder) {
        path->Unset();
        return B_ENTRY_NOT_FOUND;
    }
    std::string normalized = PathNames::Normalize(*folder);
    if (create) {
        status_t status = MakeFolders(normalized);
        if (status != B_OK) {
            path->Unset();
            return status;
        }
    }
    struct stat info;
    // This also covers what MakeFolders has left behind, since it accepts EEXIST without looking
    // at what holds the name.
    if (stat(normalized.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        path->Unset();
        return B_ENTRY_NOT_FOUND;
    }
    return path->SetTo(normalized.c_str());
}

// Normalises just as find_directory does, so both work from the same spelling of the folder.
std::optional<std::string> find_directory_path(directory_which which)
{
    std::optional<std::string> folder = FolderFor(which);
    if (!folder)
        return std::nullopt;
    return PathNames::Normalize(*folder);
}

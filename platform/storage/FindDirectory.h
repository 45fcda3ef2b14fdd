#pragma once

#include "platform/kernel/Types.h"

#include <optional>
#include <string>

class BPath;

enum directory_which {
    B_USER_DIRECTORY,
    B_USER_SETTINGS_DIRECTORY,
    B_USER_LIB_DIRECTORY,
    B_COMMON_ETC_DIRECTORY,
    B_COMMON_LIB_DIRECTORY,
    B_BEOS_LIB_DIRECTORY,
};

// Gives the folder for `which`:
//   B_USER_DIRECTORY           $HOME
//   B_USER_SETTINGS_DIRECTORY  $XDG_CONFIG_HOME, else $HOME/.config
//   B_USER_LIB_DIRECTORY       $HOME/.local/lib
//   B_COMMON_ETC_DIRECTORY     the first folder of $XDG_CONFIG_DIRS, else /etc/xdg
//   B_COMMON_LIB_DIRECTORY     /usr/local/lib
//   B_BEOS_LIB_DIRECTORY       /usr/lib
// When LUMORA_SYSROOT is set, the system-wide defaults lie below it instead. A folder that
// does not exist gives B_ENTRY_NOT_FOUND, unless `create` asks for it to be made.
status_t find_directory(directory_which which, BPath* path, bool create = false);

// The folder find_directory names for `which`, whether or not it exists; none when the
// environment names none. For watching a folder that may be created later.
std::optional<std::string> find_directory_path(directory_which which);

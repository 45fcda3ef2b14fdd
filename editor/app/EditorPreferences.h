#pragma once

#include "platform/interface/GraphicsDefs.h"
#include "platform/kernel/Types.h"

#include <optional>
#include <string>

class BPath;

// The editor's settings file, "lumora_editor" in the user's settings folder: where the
// Open and Save panels start ('podr' 1, 'psdr' 1, absolute paths with their terminator),
// the display format of entry IDs ('pfmt' 1, a little-endian int32) and the grid's
// highlight and selection colours ('phil' 1, 'psel' 1, red, green, blue, alpha).
//
// The file is outside input: a value that is short, a path without its terminator or
// that no longer names a folder, or a file that is no resource file at all, each give
// the default for what is bad and leave the rest as stored.
struct EditorPreferences {
    static constexpr int32 kDecimal = 0;
    static constexpr int32 kHexadecimal = 1;
    static constexpr rgb_color kDefaultHighlight = {255, 255, 70, 0};
    static constexpr rgb_color kDefaultSelection = {255, 255, 220, 0};

    // Absolute paths of existing folders, links followed; empty when not usable.
    std::string openDirectory;
    std::string saveDirectory;
    // kDecimal or kHexadecimal; nothing when not stored or another value.
    std::optional<int32> entryIdFormat;
    rgb_color highlightColor = kDefaultHighlight;
    rgb_color selectionColor = kDefaultSelection;
    // Every one of the five settings was stored and usable. A file that is not whole is
    // worth writing anew.
    bool complete = false;

    static status_t GetPath(BPath* path);

    // What the file holds that is usable, defaults for the rest.
    static EditorPreferences Read();

    // Writes all five settings, replacing the file atomically; makes the settings folder
    // when it is missing. A missing directory or format is written as given (empty, 0).
    status_t Write() const;
};

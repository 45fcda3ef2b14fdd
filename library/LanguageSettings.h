#pragma once

#include "platform/kernel/Types.h"

#include <optional>

class BPath;

// The user's language settings file, "lumora_settings" in the user's settings folder:
// the default language ('LONG' 1), whether running programs are told of a change
// ('lunt' 1) and where the settings window stands ('winp' 1). The settings program
// writes it, every lookup reads it.
namespace LanguageSettings {

struct WindowPosition {
    float left = 0;
    float top = 0;
};

status_t GetPath(BPath* path);

// The stored default language; false when the folder, the file, its resource map or the
// value is missing.
bool ReadDefaultLanguage(int32* language);

// The stored window position, when the file has one.
std::optional<WindowPosition> ReadWindowPosition();

// Writes the whole file anew with exactly these three resources, atomically. Fails
// without a settings folder, and refuses language 0 (no language), leaving the file as
// it was.
status_t Write(int32 language, bool notify, WindowPosition position);

} // namespace LanguageSettings

// The stored notify flag: true when the settings folder or the file is not there;
// otherwise whether the first byte of 'lunt' 1 is nonzero, false without that resource.
bool get_notify();

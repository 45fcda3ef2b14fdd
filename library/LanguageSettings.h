#pragma once

#include "platform/kernel/Types.h"

class BPath;

// The user's language settings file, "lumora_settings" in the user's settings folder,
// written by the language settings program and read by every lookup.
namespace LanguageSettings {

status_t GetPath(BPath* path);

// The stored default language; false when the folder, the file, its resource map or the
// value is missing.
bool ReadDefaultLanguage(int32* language);

} // namespace LanguageSettings

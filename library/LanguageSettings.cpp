#include "library/LanguageSettings.h"

#include "client/DictionaryFormat.h"
#include "platform/kernel/Errors.h"
#include "platform/storage/File.h"
#include "platform/storage/FindDirectory.h"
#include "platform/storage/Path.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StorageDefs.h"

namespace LanguageSettings {

status_t GetPath(BPath* path)
{
    status_t status = find_directory(B_USER_SETTINGS_DIRECTORY, path);
    if (status != B_OK)
        return status;
    return path->Append(DictionaryFormat::kSettingsFileName);
}

bool ReadDefaultLanguage(int32* language)
{
    BPath path;
    if (GetPath(&path) != B_OK)
        return false;
    BFile file(path.Path(), B_READ_ONLY);
    if (file.InitCheck() != B_OK)
        return false;
    BResources resources(&file, false);
    return DictionaryFormat::ReadInt32(&resources, DictionaryFormat::kLongType,
                                       DictionaryFormat::kLanguageCodeId, language);
}

} // namespace LanguageSettings

/*
 * Stores the settings as resources in one file and reads them back one at a time. The readers
 * share OpenForReading and report a missing file in their own way: false, no position, or true for
 * the notify flag. Write builds the byte layouts that the readers expect, so the two sides must
 * change together.
 */
#include "library/LanguageSettings.h"

#include "client/DictionaryFormat.h"
#include "client/DictionarySearch.h"
#include "platform/kernel/Errors.h"
#include "platform/kernel/FreeDeleter.h"
#include "platform/storage/Entry.h"
#include "platform/storage/File.h"
#include "platform/storage/FindDirectory.h"
#include "platform/storage/Path.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StorageDefs.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace LanguageSettings {

namespace {

constexpr type_code kNotifyType = FourCC("lunt");
constexpr type_code kPositionType = FourCC("winp");
constexpr int32 kSettingsId = 1;

// Opens the file anew at each call, so a reader sees what was last written. The result is null
// without a settings folder, and callers must test it before use.
std::unique_ptr<BResources> OpenForReading()
{
    BPath path;
    if (GetPath(&path) != B_OK)
        return nullptr;
    return DictionarySearch::OpenDictionaryFile(BEntry(path.Path()));
}

void AppendFloat(uint8* bytes, float value)
{
    // The bits are copied out and stored lowest byte first, whatever the machine's own order: 1.0
    // is 0x3F800000 and becomes 00 00 80 3F.
    uint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; i++)
        bytes[i] = uint8(bits >> (8 * i));
}

float ReadFloat(const uint8* bytes)
{
    uint32 bits = uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16 |
                  uint32(bytes[3]) << 24;
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

status_t GetPath(BPath* path)
{
    status_t status = find_directory(B_USER_SETTINGS_DIRECTORY, path);
    if (status != B_OK)
        return status;
    return path->Append(DictionaryFormat::kSettingsFileName);
}

bool ReadDefaultLanguage(int32* language)
{
    std::unique_ptr<BResources> resources = OpenForReading();
    return resources != nullptr &&
           DictionaryFormat::ReadInt32(resources.get(), DictionaryFormat::kLongType,
                                       DictionaryFormat::kLanguageCodeId, language);
}

std::optional<WindowPosition> ReadWindowPosition()
{
    std::unique_ptr<BResources> resources = OpenForReading();
    if (resources == nullptr)
        return std::nullopt;
    size_t size = 0;
    MallocPtr<uint8> data(static_cast<uint8*>(resources->FindResource(kPositionType, kSettingsId,
                                                                      &size)));
    // Two floats of four bytes, left and then top. A shorter resource would make ReadFloat read
    // past its end.
    if (data == nullptr || size != 8)
        return std::nullopt;
    WindowPosition position{ReadFloat(data.get()), ReadFloat(data.get() + 4)};
    // A damaged file must not send the window to nowhere.
    if (!std::isfinite(position.left) || !std::isfinite(position.top))
        return std::nullopt;
    return position;
}

status_t Write(int32 language, bool notify, WindowPosition position)
{
    // Stored, "no language" would make every aware program show bare entry IDs until
    // the user picked a language again; the file stays as it was instead.
    if (language == DictionaryFormat::kNoLanguage)
        return B_BAD_VALUE;
    BPath path;
    status_t status = GetPath(&path);
    if (status != B_OK)
        return status;
    // Nothing is carried over from the old file: a resource not added below is lost, so a new
    // setting has to be written here as well.
    BFile file(path.Path(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
    if (file.InitCheck() != B_OK)
        return file.InitCheck();
    BResources resources(&file, true);
    if (resources.InitCheck() != B_OK)
        return resources.InitCheck();
    uint8 code[4];
    // Lowest byte first; the cast to unsigned keeps the shifts plain for negative codes, so -2
    // becomes FE FF FF FF.
    for (int i = 0; i < 4; i++)
        code[i] = uint8(uint32(language) >> (8 * i));
    uint8 flag = notify ? 1 : 0;
    uint8 place[8];
    AppendFloat(place, position.left);
    AppendFloat(place + 4, position.top);
    resources.AddResource(DictionaryFormat::kLongType, DictionaryFormat::kLanguageCodeId, code,
                          sizeof code);
    resources.AddResource(kNotifyType, kSettingsId, &flag, sizeof flag);
    resources.AddResource(kPositionType, kSettingsId, place, sizeof place);
    // The added resources reach the file here, so the caller gets the status of this step.
    return resources.Sync();
}

} // namespace LanguageSettings

// Outside the namespace but in the same source file, because the helpers and constants it uses are
// in an unnamed namespace.
bool get_notify()
{
    std::unique_ptr<BResources> resources = LanguageSettings::OpenForReading();
    if (resources == nullptr)
        return true;
    size_t size = 0;
    MallocPtr<uint8> flag(static_cast<uint8*>(resources->FindResource(
        LanguageSettings::kNotifyType, LanguageSettings::kSettingsId, &size)));
    // The size is tested before the byte is read, so an empty resource counts as off.
    return flag != nullptr && size > 0 && flag.get()[0] != 0;
}

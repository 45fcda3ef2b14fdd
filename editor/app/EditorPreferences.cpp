/*
 * Keeps the editor's settings as five resources in one file and turns them back into checked
 * values. Reading goes through Find, which fetches raw bytes, and then through a reader for each
 * kind of value that rejects what it cannot use, so one bad setting does not spoil the others.
 * Writing builds the same byte layouts, so the readers and the adding code must change together.
 */
#include "editor/app/EditorPreferences.h"

#include "platform/kernel/Errors.h"
#include "platform/kernel/FreeDeleter.h"
#include "platform/storage/Entry.h"
#include "platform/storage/File.h"
#include "platform/storage/FindDirectory.h"
#include "platform/storage/Path.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StorageDefs.h"

#include <cstring>
#include <optional>

namespace {

constexpr const char* kFileName = "lumora_editor";
constexpr type_code kOpenDirectoryType = FourCC("podr");
constexpr type_code kSaveDirectoryType = FourCC("psdr");
constexpr type_code kFormatType = FourCC("pfmt");
constexpr type_code kHighlightType = FourCC("phil");
constexpr type_code kSelectionType = FourCC("psel");
// All five settings share this ID, so the type code alone tells them apart.
constexpr int32 kPreferencesId = 1;

// Owns the bytes of one resource and frees them when it goes out of scope, so pointers into the
// data must not outlive it.
struct Stored {
    MallocPtr<uint8> data;
    size_t size = 0;
};

Stored Find(BResources& resources, type_code type)
{
    Stored stored;
    stored.data.reset(static_cast<uint8*>(resources.FindResource(type, kPreferencesId,
                                                                 &stored.size)));
    return stored;
}

// A folder named by a whole, terminated absolute path, as the path of its final target.
std::string ReadDirectory(BResources& resources, type_code type)
{
    // An empty path is stored as its terminator alone, one byte, and so reads back as not usable.
    Stored stored = Find(resources, type);
    if (stored.data == nullptr || stored.size < 2)
        return {};
    const char* path = reinterpret_cast<const char*>(stored.data.get());
    // The stored size is strlen + 1: no terminator, or one before the end, is damage.
    if (std::memchr(path, '\0', stored.size) != path + stored.size - 1 || path[0] != '/')
        return {};
    // True follows links, so the folder test below and the returned path concern the target, not
    // the link.
    BEntry entry(path, true);
    if (entry.InitCheck() != B_OK || !entry.IsDirectory())
        return {};
    return entry.PathName();
}

// Assembles the value byte by byte, lowest first, whatever the byte order of the machine: 01 00 00
// 00 gives 1. Bytes past the fourth are ignored.
std::optional<uint32> ReadWord(BResources& resources, type_code type)
{
    Stored stored = Find(resources, type);
    if (stored.data == nullptr || stored.size < 4)
        return std::nullopt;
    const uint8* bytes = stored.data.get();
    return uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16 |
           uint32(bytes[3]) << 24;
}

// Every byte value is a valid colour component, so only the length needs checking.
std::optional<rgb_color> ReadColor(BResources& resources, type_code type)
{
    Stored stored = Find(resources, type);
    if (stored.data == nullptr || stored.size < 4)
        return std::nullopt;
    const uint8* bytes = stored.data.get();
    return rgb_color{bytes[0], bytes[1], bytes[2], bytes[3]};
}

// The extra byte stores the terminator, without which ReadDirectory rejects the path.
status_t AddPath(BResources& resources, type_code type, const std::string& path)
{
    return resources.AddResource(type, kPreferencesId, path.c_str(), path.size() + 1);
}

// Copies the components one by one, so the stored order does not depend on how rgb_color is laid
// out.
status_t AddColor(BResources& resources, type_code type, rgb_color color)
{
    uint8 bytes[4] = {color.red, color.green, color.blue, color.alpha};
    return resources.AddResource(type, kPreferencesId, bytes, sizeof bytes);
}

} // namespace

// Does not ask for a missing settings folder to be made; Write does that with its own lookup.
status_t EditorPreferences::GetPath(BPath* path)
{
    status_t status = find_directory(B_USER_SETTINGS_DIRECTORY, path);
    if (status != B_OK)
        return status;
    return path->Append(kFileName);
}

// Each early return hands back the defaults with `complete` still false.
EditorPreferences EditorPreferences::Read()
{
    EditorPreferences preferences;
    BPath path;
    if (GetPath(&path) != B_OK)
        return preferences;
    BFile file(path.Path(), B_READ_ONLY);
    if (file.InitCheck() != B_OK)
        return preferences;
    BResources resources(&file, false);
    if (resources.InitCheck() != B_OK)
        return preferences;

    preferences.openDirectory = ReadDirectory(resources, kOpenDirectoryType);
    preferences.saveDirectory = ReadDirectory(resources, kSaveDirectoryType);
    std::optional<uint32> word = ReadWord(resources, kFormatType);
    // -1 stands for a missing format. It matches neither constant, so it leaves entryIdFormat
    // unset, just as a stored 2 does.
    int32 format = word ? int32(*word) : -1;
    if (format == kDecimal || format == kHexadecimal)
        preferences.entryIdFormat = format;
    std::optional<rgb_color> highlight = ReadColor(resources, kHighlightType);
    std::optional<rgb_color> selection = ReadColor(resources, kSelectionType);
    if (highlight)
        preferences.highlightColor = *highlight;
    if (selection)
        preferences.selectionColor = *selection;
    // Tests the optionals rather than the colours, so a stored colour that equals the default
    // still counts as stored.
    preferences.complete = !preferences.openDirectory.empty() &&
                           !preferences.saveDirectory.empty() &&
                           preferences.entryIdFormat.has_value() && highlight && selection;
    return preferences;
}

status_t EditorPreferences::Write() const
{
    BPath path;
    status_t status = find_directory(B_USER_SETTINGS_DIRECTORY, &path, true);
    if (status != B_OK)
        return status;
    status = path.Append(kFileName);
    if (status != B_OK)
        return status;
    BFile file(path.Path(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
    if (file.InitCheck() != B_OK)
        return file.InitCheck();
    // True starts from an empty set of resources, where Read passes false to keep what the file
    // holds.
    BResources resources(&file, true);
    if (resources.InitCheck() != B_OK)
        return resources.InitCheck();
    uint32 format = uint32(entryIdFormat.value_or(kDecimal));
    uint8 formatBytes[4];
    // Lowest byte first, as ReadWord expects: kHexadecimal, 1, becomes 01 00 00 00.
    for (int i = 0; i < 4; i++)
        formatBytes[i] = uint8(format >> (8 * i));
    AddPath(resources, kOpenDirectoryType, openDirectory);
    AddPath(resources, kSaveDirectoryType, saveDirectory);
    resources.AddResource(kFormatType, kPreferencesId, formatBytes, sizeof formatBytes);
    AddColor(resources, kHighlightType, highlightColor);
    AddColor(resources, kSelectionType, selectionColor);
    // Sync puts the added resources into the file, and its status becomes the result.
    return resources.Sync();
}

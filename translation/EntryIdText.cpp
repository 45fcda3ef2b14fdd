/*
 * Turns entry IDs into text and back, and looks up which notation the user's editor is set to.
 * Format and Parse are inverses in both styles, because hexadecimal shows the ID's 32 bits
 * unsigned while decimal shows its signed value. EditorStyle falls back to decimal whenever a step
 * of the lookup fails.
 */
#include "translation/EntryIdText.h"

#include "platform/kernel/Errors.h"
#include "platform/kernel/FreeDeleter.h"
#include "platform/storage/File.h"
#include "platform/storage/FindDirectory.h"
#include "platform/storage/Path.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StorageDefs.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr const char kEditorSettingsName[] = "lumora_editor";
constexpr type_code kFormatType = FourCC("pfmt");

} // namespace

std::string EntryIdText::Format(int32 id, Style style)
{
    // Room for the longest results, "-2147483648" with 11 characters or 10 for hexadecimal, plus
    // the terminating zero.
    char text[16];
    if (style == Style::Hexadecimal)
        std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(uint32(id)));
    else
        std::snprintf(text, sizeof text, "%d", static_cast<int>(id));
    return text;
}

std::optional<int32> EntryIdText::Parse(std::string_view text)
{
    const char* end = text.data() + text.size();
    if (text.starts_with("0x") || text.starts_with("0X")) {
        // Three to ten characters leave one to eight digits, which cannot overflow a uint32.
        if (text.size() < 3 || text.size() > 10)
            return std::nullopt;
        uint32 value = 0;
        auto [rest, error] = std::from_chars(text.data() + 2, end, value, 16);
        if (error != std::errc() || rest != end)
            return std::nullopt;
        // The upper half of the range becomes negative: "0x80020001" gives -2147352575.
        return int32(value);
    }
    // Wider than the result, so that 2147483648 is read correctly and then refused by the range
    // check.
    int64 value = 0;
    auto [rest, error] = std::from_chars(text.data(), end, value, 10);
    if (text.empty() || error != std::errc() || rest != end || value < INT32_MIN ||
        value > INT32_MAX)
        return std::nullopt;
    return int32(value);
}

EntryIdText::Style EntryIdText::EditorStyle()
{
    BPath path;
    if (find_directory(B_USER_SETTINGS_DIRECTORY, &path) != B_OK ||
        path.Append(kEditorSettingsName) != B_OK)
        return Style::Decimal;
    BFile file(path.Path(), B_READ_ONLY);
    BResources resources(&file);
    size_t size = 0;
    // The pointer owns the buffer that FindResource returns and releases it with free.
    MallocPtr<uint8> data(static_cast<uint8*>(resources.FindResource(kFormatType, 1, &size)));
    if (data == nullptr || size < 4)
        return Style::Decimal;
    const uint8* bytes = data.get();
    uint32 format = uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16 |
                    uint32(bytes[3]) << 24;
    return format == 1 ? Style::Hexadecimal : Style::Decimal;
}

std::optional<EntryIdText::Style> EntryIdText::StyleNamed(std::string_view name)
{
    if (name == "decimal")
        return Style::Decimal;
    if (name == "hex")
        return Style::Hexadecimal;
    return std::nullopt;
}

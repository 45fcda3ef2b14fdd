#include "editor/app/EntryFormat.h"

#include <cstdio>
#include <span>

namespace EntryFormat {

namespace {

// The length of the conversion at text[at] (which is '%') when it is one the caller
// fills: one of `kinds`, for integers also with the 32-bit length modifier 'l'; else 0.
size_t ConversionLength(std::string_view text, size_t at, std::string_view kinds,
                        bool integer)
{
    size_t length = 1;
    if (integer && at + length < text.size() && text[at + length] == 'l')
        length++;
    if (at + length >= text.size())
        return 0;
    return kinds.find(text[at + length]) != std::string_view::npos ? length + 1 : 0;
}

// Fills the first conversions of `kinds`, in order, with `values`; later conversions and
// every other '%' sequence stay as they stand.
std::string Fill(const char* text, std::string_view kinds, bool integer,
                 std::span<const std::string_view> values, size_t capacity)
{
    std::string result;
    const std::string_view source = text != nullptr ? text : "";
    size_t filled = 0;
    for (size_t i = 0; i < source.size(); i++) {
        if (source[i] == '%' && filled < values.size()) {
            if (const size_t length = ConversionLength(source, i, kinds, integer)) {
                result += values[filled++];
                i += length - 1;
                continue;
            }
        }
        result += source[i];
    }
    if (capacity == 0)
        return std::string();
    result.resize(CutUtf8(result, capacity - 1).size());
    return result;
}

} // namespace

std::string WithInteger(const char* text, int32 value, size_t capacity)
{
    const std::string decimal = std::to_string(value);
    const std::string_view values[] = {decimal};
    return Fill(text, "di", true, values, capacity);
}

std::string WithString(const char* text, const char* value, size_t capacity)
{
    const std::string_view values[] = {value != nullptr ? value : ""};
    return Fill(text, "s", false, values, capacity);
}

std::string WithTexts(const char* text, std::initializer_list<std::string_view> values,
                      size_t capacity)
{
    return Fill(text, "sdi", true, std::span<const std::string_view>(values.begin(), values.size()),
                capacity);
}

std::string CodeText(int32 code)
{
    std::string text;
    for (int32 shift = 24; shift >= 0; shift -= 8) {
        const char byte = char(uint32(code) >> shift & 0xFF);
        if (byte == '\0')
            break;
        text += byte;
    }
    return text;
}

std::string IdText(int32 id, bool hexadecimal)
{
    char text[16];
    if (hexadecimal)
        std::snprintf(text, sizeof text, "0x%08x", unsigned(uint32(id)));
    else
        std::snprintf(text, sizeof text, "%d", int(id));
    return text;
}

std::string_view CutUtf8(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    size_t end = maxBytes;
    // Step back over continuation bytes to the start of the character that would be cut.
    while (end > 0 && (uint8(text[end]) & 0xC0) == 0x80)
        end--;
    return text.substr(0, end);
}

int32 CodeOfText(const char* text)
{
    uint32 code = 0;
    bool ended = text == nullptr;
    for (int32 i = 0; i < 4; i++) {
        const uint8 byte = ended ? 0 : uint8(text[i]);
        ended = ended || byte == 0;
        code = code << 8 | byte;
    }
    return int32(code);
}

} // namespace EntryFormat

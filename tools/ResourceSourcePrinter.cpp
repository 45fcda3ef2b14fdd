/*
 * Prints a resource map as source text, one resource after another in map order, in the syntax
 * that ResourceSourceParser reads. FormatData picks the most readable form that still gives back
 * the same bytes: a code or number for four-byte integers, a quoted text for zero-terminated
 * strings, and hex for everything else. The quoting helpers escape what would not print, so binary
 * content survives in a text file.
 */
#include "tools/ResourceSourcePrinter.h"

#include "platform/kernel/TypeConstants.h"
#include "translation/Utf8.h"

#include <cstdio>

namespace {

constexpr size_t kHexBytesPerLine = 32;

// The length of the well-formed UTF-8 sequence at the start of `bytes` that stands for a
// printable character, or 0 when the first byte must be escaped.
size_t PrintableSequenceLength(std::span<const uint8> bytes)
{
    uint32 codePoint = 0;
    size_t length = Utf8::SequenceLength(bytes, &codePoint);
    if (length == 1)
        return codePoint >= 0x20 && codePoint < 0x7F ? 1 : 0;
    // C1 controls are invisible in a terminal; escaping them keeps the source honest.
    bool control = codePoint >= 0x80 && codePoint <= 0x9F;
    return length > 1 && !control ? length : 0;
}

// Two digits are always written, so byte 1 becomes \x01. The buffer holds those four characters
// and the terminating zero.
std::string HexEscape(uint8 byte)
{
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(byte));
    return escape;
}

} // namespace

std::string ResourceSourcePrinter::Print(const ResourceMap& map) const
{
    std::string out;
    for (const ResourceMap::Resource& resource : map.Resources()) {
        out += QuoteCode(resource.type);
        out += ' ';
        out += FormatId(resource.id);
        if (resource.name) {
            out += ' ';
            out += QuoteText(std::span<const uint8>(
                reinterpret_cast<const uint8*>(resource.name->data()), resource.name->size()));
        }
        out += " = ";
        out += FormatData(resource);
        out += '\n';
    }
    return out;
}

// Takes the bytes from the highest down, the order in which the parser packs them: 0x656E6700
// prints as 'eng\0'.
std::string ResourceSourcePrinter::QuoteCode(uint32 code)
{
    std::string out = "'";
    for (int shift = 24; shift >= 0; shift -= 8) {
        uint8 byte = uint8(code >> shift);
        if (byte == 0)
            out += "\\0";
        else if (byte == '\\' || byte == '\'')
            out += std::string("\\") + char(byte);
        else if (byte >= 0x20 && byte < 0x7F)
            out += char(byte);
        else
            out += HexEscape(byte);
    }
    return out + "'";
}

std::string ResourceSourcePrinter::QuoteText(std::span<const uint8> bytes)
{
    std::string out = "\"";
    size_t i = 0;
    while (i < bytes.size()) {
        uint8 byte = bytes[i];
        switch (byte) {
        case '\\':
            out += "\\\\";
            i++;
            continue;
        case '"':
            out += "\\\"";
            i++;
            continue;
        case '\n':
            out += "\\n";
            i++;
            continue;
        case '\t':
            out += "\\t";
            i++;
            continue;
        case '\r':
            out += "\\r";
            i++;
            continue;
        default:
            break;
        }
        // Whole UTF-8 sequences are copied as they are. When one is malformed or unprintable only
        // its first byte is escaped, and the scan resumes at the next byte.
        size_t length = PrintableSequenceLength(bytes.subspan(i));
        if (length == 0) {
            out += HexEscape(byte);
            i++;
        } else {
            out.append(reinterpret_cast<const char*>(bytes.data() + i), length);
            i += length;
        }
    }
    return out + "\"";
}

// Negative IDs print as their raw bits, so -2147352575 becomes 0x80020001, which ParseInt32 wraps
// back to the same number.
std::string ResourceSourcePrinter::FormatId(int32 id)
{
    char text[16];
    if (id < 0)
        std::snprintf(text, sizeof text, "0x%08X", unsigned(uint32(id)));
    else
        std::snprintf(text, sizeof text, "%d", id);
    return text;
}

std::string ResourceSourcePrinter::FormatData(const ResourceMap::Resource& resource)
{
    const std::vector<uint8>& data = resource.data;
    if (resource.type == B_INT32_TYPE && data.size() == 4) {
        uint32 value =
            uint32(data[0]) | uint32(data[1]) << 8 | uint32(data[2]) << 16 | uint32(data[3]) << 24;
        // Either spelling parses to the same four bytes, so a wrong guess costs only readability.
        // -213 is 0xFFFFFF2B, whose first byte is no letter, and prints as a number.
        if (LooksLikeCode(value))
            return QuoteCode(value);
        return std::to_string(int32(value));
    }
    // The final zero is left out because the parser adds it again.
    if (IsTerminatedText(resource))
        return QuoteText(std::span<const uint8>(data).first(data.size() - 1));
    return FormatHex(data);
}

bool ResourceSourcePrinter::IsTerminatedText(const ResourceMap::Resource& resource)
{
    const std::vector<uint8>& data = resource.data;
    if (data.empty() || data.back() != 0)
        return false;
    // A zero before the end means more than one string or binary data, which goes to hex.
    for (size_t i = 0; i + 1 < data.size(); i++) {
        if (data[i] == 0)
            return false;
    }
    // String types print as text whatever other bytes they hold, since QuoteText can escape them.
    if (resource.type == B_STRING_TYPE || resource.type == B_ASCII_TYPE ||
        resource.type == B_MIME_STRING_TYPE)
        return true;
    // Other types print as text only when the text reads without escapes.
    std::span<const uint8> text = std::span<const uint8>(data).first(data.size() - 1);
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '\n' || text[i] == '\t') {
            i++;
            continue;
        }
        size_t length = PrintableSequenceLength(text.subspan(i));
        if (length == 0)
            return false;
        i += length;
    }
    // For other types a lone zero byte is more likely data than an empty text, so it prints as hex
    // "00".
    return !text.empty();
}

bool ResourceSourcePrinter::LooksLikeCode(uint32 value)
{
    // Letters first, then letters, digits or spaces, with zero bytes only at the end: the
    // shape of language codes such as 'eng\0' and 'deu\0'.
    auto isLetter = [](uint8 c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    uint8 bytes[4] = {uint8(value >> 24), uint8(value >> 16), uint8(value >> 8), uint8(value)};
    if (!isLetter(bytes[0]) || !isLetter(bytes[1]))
        return false;
    // Once a zero is seen only zeros may follow: 'en\0\0' passes, 'en\0g' does not.
    bool ended = false;
    for (int i = 2; i < 4; i++) {
        uint8 c = bytes[i];
        if (c == 0) {
            ended = true;
        } else if (ended || !(isLetter(c) || (c >= '0' && c <= '9') || c == ' ')) {
            return false;
        }
    }
    return true;
}

std::string ResourceSourcePrinter::FormatHex(std::span<const uint8> bytes)
{
    if (bytes.empty())
        return "hex \"\"";
    std::string out = "hex";
    for (size_t i = 0; i < bytes.size(); i++) {
        // Up to 32 bytes stay on the line of the key. Longer data puts each piece on an indented
        // line of its own, closing the previous quote first: 33 bytes give one piece of 32 and one
        // of 1, which the parser joins.
        if (i % kHexBytesPerLine == 0)
            out += bytes.size() <= kHexBytesPerLine ? " \"" : (i == 0 ? "\n    \"" : "\"\n    \"");
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", unsigned(bytes[i]));
        out += digits;
    }
    return out + "\"";
}

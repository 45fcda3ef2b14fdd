/*
 * Decodes and checks UTF-8 one sequence at a time; IsValid steps through a text by the lengths
 * SequenceLength returns and stops at the first 0. An empty text is valid.
 */
#include "translation/Utf8.h"

namespace Utf8 {

size_t SequenceLength(std::span<const uint8_t> bytes, uint32_t* codePoint)
{
    const uint8_t first = bytes[0];
    if (first < 0x80) {
        *codePoint = first;
        return 1;
    }
    // C0 and C1 could start only overlong forms, and F5 upwards only values above U+10FFFF.
    const size_t length = first >= 0xC2 && first <= 0xDF   ? 2
                          : first >= 0xE0 && first <= 0xEF ? 3
                          : first >= 0xF0 && first <= 0xF4 ? 4
                                                           : 0;
    if (length == 0 || bytes.size() < length)
        return 0;
    // Keeps the lead byte's payload bits: C3 A9 gives 3, then 3 << 6 | 0x29, which is E9.
    uint32_t value = first & (0xFF >> (length + 1));
    for (size_t i = 1; i < length; i++) {
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (bytes[i] & 0x3F);
    }
    static constexpr uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // E0 80 80 passes the byte checks but decodes to 0, below the 0x800 that needs three bytes.
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *codePoint = value;
    return length;
}

bool IsValid(std::string_view text)
{
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()),
                                         text.size());
    for (size_t at = 0; at < bytes.size();) {
        uint32_t codePoint = 0;
        const size_t length = SequenceLength(bytes.subspan(at), &codePoint);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

} // namespace Utf8

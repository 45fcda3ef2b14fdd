#pragma once

#include "platform/kernel/Types.h"

#include <initializer_list>
#include <string>
#include <string_view>

// Fills the texts of dictionaries that carry a conversion ("Untitled %d", "About %s…").
// A dictionary is outside input, so its text is never a printf format: only the first
// conversion of the kind the caller supplies is filled, and every other '%' sequence is
// copied as it stands. The result is cut to fit `capacity` bytes with a terminator, on a
// UTF-8 character boundary.
namespace EntryFormat {

constexpr size_t kBufferSize = 256;

// Fills the first "%d", "%ld" or "%i" with the 32-bit value in decimal.
std::string WithInteger(const char* text, int32 value, size_t capacity = kBufferSize);
// Fills the first "%s" with the string.
std::string WithString(const char* text, const char* value, size_t capacity = kBufferSize);
// Fills the first conversions ("%s", "%d", "%ld", "%i"), in order and whatever their
// letter, with the texts: a translator's text may give any conversion for a value the
// editor supplies as text.
std::string WithTexts(const char* text, std::initializer_list<std::string_view> values,
                      size_t capacity = kBufferSize);

// A language ID as the editor shows it: its four bytes, most significant first, up to the
// first zero byte ('eng\0' reads "eng").
std::string CodeText(int32 code);
// The language ID a text stands for: its first four bytes, most significant first, bytes
// past its end counting as 0 ("eng" is 'eng\0'). Null gives 0.
int32 CodeOfText(const char* text);

// An entry ID as the row header shows it: "%d" of the 32-bit value in decimal, or "0x"
// and eight lower-case hexadecimal digits.
std::string IdText(int32 id, bool hexadecimal);

// The longest prefix of `text` that has at most `maxBytes` bytes and ends on a character
// boundary of UTF-8.
std::string_view CutUtf8(std::string_view text, size_t maxBytes);

} // namespace EntryFormat

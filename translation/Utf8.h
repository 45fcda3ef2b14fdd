#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// Well-formed UTF-8, as the PO files' charset and the resource sources require it: no
// overlong forms, no surrogates, nothing above U+10FFFF.
namespace Utf8 {

// The length of the well-formed sequence at the start of `bytes` (1 to 4), with the
// character it encodes in *codePoint; 0 when the bytes start no such sequence (a stray
// continuation byte, an overlong or surrogate form, a sequence cut short). `bytes` is not
// empty.
size_t SequenceLength(std::span<const uint8_t> bytes, uint32_t* codePoint);

bool IsValid(std::string_view text);

} // namespace Utf8

#pragma once

#include "platform/kernel/Types.h"

#include <span>

// The length of the well-formed UTF-8 sequence at the start of `bytes` (1 to 4), with the
// character it encodes in *codePoint; 0 when the bytes start no such sequence (a stray
// continuation byte, an overlong or surrogate form, a sequence cut short). `bytes` is not
// empty.
size_t Utf8SequenceLength(std::span<const uint8> bytes, uint32* codePoint);

#pragma once

// The fixed-width integer names the whole system is written in. The kit's integers are
// 32 bits wide wherever a value crosses a file or a process, whatever the host's `long` is.

#include <cstddef>
#include <cstdint>

using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;

using status_t = int32;
using type_code = uint32;
using image_id = int32;
using team_id = int32;
using thread_id = int32;
using bigtime_t = int64;

// A four-character code with the first character in the most significant byte, as every
// resource type, attribute type and message code is stored.
constexpr uint32 FourCC(const char (&code)[5])
{
    return (uint32(uint8(code[0])) << 24) | (uint32(uint8(code[1])) << 16) |
           (uint32(uint8(code[2])) << 8) | uint32(uint8(code[3]));
}

#pragma once

#include "platform/kernel/Types.h"

using uchar = unsigned char;

// Colours, patterns, drawing modes and colour spaces.

struct rgb_color {
    uint8 red;
    uint8 green;
    uint8 blue;
    uint8 alpha;

    // All four components count.
    constexpr bool operator==(const rgb_color& other) const = default;
};

constexpr rgb_color make_color(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255)
{
    return rgb_color{red, green, blue, alpha};
}

// A pixel of this colour in a bitmap drawn with B_OP_OVER leaves what lies below it.
inline constexpr rgb_color B_TRANSPARENT_COLOR = {0x77, 0x74, 0x77, 0x00};
// The colour-map index that stands for B_TRANSPARENT_COLOR in B_CMAP8 bitmaps.
inline constexpr uint8 B_TRANSPARENT_MAGIC_CMAP8 = 0xff;

// An 8 × 8 one-bit mask: set bits take the high colour, clear bits the low colour.
struct pattern {
    uint8 data[8];
};

inline constexpr pattern B_SOLID_HIGH = {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
inline constexpr pattern B_SOLID_LOW = {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
inline constexpr pattern B_MIXED_COLORS = {{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};

enum drawing_mode {
    // Every pixel drawn takes the drawn colour.
    B_OP_COPY,
    // Pixels of the low colour in a pattern, and transparent pixels of a bitmap, are not
    // drawn; the rest is drawn as with B_OP_COPY.
    B_OP_OVER,
};

enum color_space : uint32 {
    B_NO_COLOR_SPACE = 0,
    // One byte a pixel, an index into the system colour map (system_colors()).
    B_CMAP8 = 0x0004,
    // Four bytes a pixel in memory order blue, green, red, unused.
    B_RGB32 = 0x0008,
    // Four bytes a pixel in memory order blue, green, red, alpha.
    B_RGBA32 = 0x2008,
};

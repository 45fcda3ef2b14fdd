#pragma once

#include "platform/interface/GraphicsDefs.h"

// The system colour map of B_CMAP8 bitmaps, fixed for every program: indices 0 to 215
// are the 6 × 6 × 6 cube of the levels 0, 51, 102, 153, 204, 255 (index 36 r + 6 g + b),
// 216 to 247 are 32 greys from black to white, 248 to 254 are common interface colours,
// and 255 is B_TRANSPARENT_MAGIC_CMAP8, standing for B_TRANSPARENT_COLOR.
struct color_map {
    int32 id;
    rgb_color color_list[256];
    uint8 inversion_map[256];
    // Nearest index of every 15-bit colour, (red >> 3) << 10 | (green >> 3) << 5 | blue >> 3.
    uint8 index_map[32768];
};

const color_map* system_colors();
// The nearest index of an opaque colour; B_TRANSPARENT_MAGIC_CMAP8 never comes out.
uint8 index_for_color(rgb_color color);

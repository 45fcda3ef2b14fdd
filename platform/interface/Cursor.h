#pragma once

#include "platform/kernel/Types.h"

// Cursors in the platform's cursor data layout: 68 bytes, the size (16), the depth (1),
// the hot spot's y and x, 32 bytes of image and 32 bytes of mask, rows top to bottom,
// the leftmost pixel in the most significant bit. A pixel set in the mask shows: black
// where the image is set, white where it is clear.
extern const uint8 B_HAND_CURSOR[68];
extern const uint8 B_I_BEAM_CURSOR[68];

// Shows the cursor while the pointer is over this program's windows; null for the
// desktop's default. The data is copied.
void set_display_cursor(const void* cursorData);

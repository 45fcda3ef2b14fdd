#pragma once

#include "platform/interface/GraphicsDefs.h"
#include "platform/interface/Rect.h"

struct screen_id {
    int32 id;
};

inline constexpr screen_id B_MAIN_SCREEN_ID = {0};

// A screen of the display. There is one, the main screen.
class BScreen {
public:
    explicit BScreen(screen_id id = B_MAIN_SCREEN_ID);

    bool IsValid() const { return fValid; }
    // (0, 0) to the last pixel: (0, 0, 1023, 767) for a screen of 1024 × 768.
    BRect Frame() const;
    color_space ColorSpace() const { return B_RGB32; }
    rgb_color ColorForIndex(uint8 index) const;
    uint8 IndexForColor(rgb_color color) const;
    uint8 IndexForColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255) const;

private:
    bool fValid;
};

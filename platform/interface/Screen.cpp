/*
 * Describes the main screen, with its size taken from the display server and its indexed colours
 * from the system colour map.
 */
#include "platform/interface/Screen.h"

#include "platform/display/DisplayServer.h"
#include "platform/interface/ColorMap.h"

BScreen::BScreen(screen_id id) : fValid(id.id == B_MAIN_SCREEN_ID.id) {}

BRect BScreen::Frame() const
{
    if (!fValid)
        return BRect();
    int32 width = 0, height = 0;
    DisplayServer::Default().ScreenSize(&width, &height);
    // The right and bottom edges name the last pixel, so they are one less than the size.
    return BRect(0, 0, float(width - 1), float(height - 1));
}

rgb_color BScreen::ColorForIndex(uint8 index) const
{
    return system_colors()->color_list[index];
}

uint8 BScreen::IndexForColor(rgb_color color) const
{
    return index_for_color(color);
}

uint8 BScreen::IndexForColor(uint8 red, uint8 green, uint8 blue, uint8 alpha) const
{
    return index_for_color(make_color(red, green, blue, alpha));
}

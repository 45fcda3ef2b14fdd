// The headless backend: windows live only in memory, on a screen of the size asked for.
//
// Supports: any number of windows with their frames, titles and stacking; input only as
// injected through DisplayServer::Inject (input-method preedits and commits too); the text
// input rectangle, the clipboard and the cursor as state the server
// keeps; a bell that is counted.
// Does not support: anything a person could see; a window manager (a window that shows
// takes the focus, a click raises and activates its window).

#include "platform/display/DisplayBackend.h"

namespace {

int32 sWidth = 0;
int32 sHeight = 0;

bool Open(int32 screenWidth, int32 screenHeight)
{
    sWidth = screenWidth;
    sHeight = screenHeight;
    return true;
}

void ScreenSize(int32* width, int32* height)
{
    *width = sWidth;
    *height = sHeight;
}

} // namespace

const DisplayBackend kHeadlessBackend = {
    .name = "headless",
    .open = Open,
    .close = nullptr,
    .screen_size = ScreenSize,
    .create_window = nullptr,
    .destroy_window = nullptr,
    .set_title = nullptr,
    .move_window = nullptr,
    .resize_window = nullptr,
    .show_window = nullptr,
    .hide_window = nullptr,
    .activate_window = nullptr,
    .present = nullptr,
    .wait_events = nullptr,
    .wake = nullptr,
    .set_cursor = nullptr,
    .set_clipboard = nullptr,
    .get_clipboard = nullptr,
    .beep = nullptr,
    .set_text_input_rect = nullptr,
};

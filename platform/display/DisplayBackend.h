#pragma once

#include "platform/kernel/Types.h"

#include <string>

class DisplayServer;
class DisplaySurface;
struct DisplayWindow;

// The operations a display backend fills in. Every hook runs in the display server's
// thread, except `wake`, which any thread may call. A hook left null means the backend
// lacks it, and the server's shared code falls back (in-process clipboard, no bell, a
// wait on the server's own condition variable...).
struct DisplayBackend
{
    const char* name;

    // Connects to the display. The sizes are for backends that make up their screen.
    bool (*open)(int32 screenWidth, int32 screenHeight);
    void (*close)();
    // The main screen's size in pixels.
    void (*screen_size)(int32* width, int32* height);

    bool (*create_window)(DisplayWindow& window);
    void (*destroy_window)(DisplayWindow& window);
    void (*set_title)(DisplayWindow& window);
    void (*move_window)(DisplayWindow& window);
    void (*resize_window)(DisplayWindow& window);
    void (*show_window)(DisplayWindow& window);
    void (*hide_window)(DisplayWindow& window);
    void (*activate_window)(DisplayWindow& window);
    // Puts the given part of the window's front surface on the screen; the surface mutex
    // is not held.
    void (*present)(DisplayWindow& window, DisplaySurface& surface, int32 left, int32 top,
                    int32 right, int32 bottom);

    // Waits up to timeoutMs for input or a wake-up and hands every input event to
    // DisplayServer::HandleInput.
    void (*wait_events)(DisplayServer& server, int32 timeoutMs);
    void (*wake)();

    // 68 bytes in the cursor data layout (size 16, depth 1, hot spot y and x, 32 bytes of
    // image, 32 of mask); null for the system's default cursor.
    void (*set_cursor)(const uint8* data);
    bool (*set_clipboard)(const std::string& text);
    bool (*get_clipboard)(std::string* text);
    void (*beep)();
    // The window has the focus and its text input stands at window.textInput.
    void (*set_text_input_rect)(DisplayWindow& window);
};

extern const DisplayBackend kHeadlessBackend;
extern const DisplayBackend kSdlBackend;

#pragma once

#include "platform/display/InputDefs.h"
#include "platform/kernel/Types.h"

// Constants of views and windows. Key bytes, modifiers, mouse buttons and transit codes
// come from the display (InputDefs.h).

// Resizing modes: how a view's left and right (top and bottom) edges follow its parent's
// when the parent changes size. Each edge follows the parent's near edge (1), far edge
// (2) or centre (3); one nibble per edge, so a horizontal and a vertical mode combine
// with |.
enum : uint32 {
    B_FOLLOW_NONE = 0,
    B_FOLLOW_LEFT = 0x1100,
    B_FOLLOW_RIGHT = 0x2200,
    B_FOLLOW_LEFT_RIGHT = 0x1200,
    B_FOLLOW_H_CENTER = 0x3300,
    B_FOLLOW_TOP = 0x0011,
    B_FOLLOW_BOTTOM = 0x0022,
    B_FOLLOW_TOP_BOTTOM = 0x0012,
    B_FOLLOW_V_CENTER = 0x0033,
    B_FOLLOW_ALL_SIDES = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP_BOTTOM,
    B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES,
};

// View flags.
enum : uint32 {
    B_FULL_UPDATE_ON_RESIZE = 1u << 31,
    // Draw is called for the view; without it the view is only filled with its colour.
    B_WILL_DRAW = 1u << 29,
    B_PULSE_NEEDED = 1u << 28,
    B_NAVIGABLE_JUMP = 1u << 27,
    // FrameMoved and FrameResized are called.
    B_FRAME_EVENTS = 1u << 26,
    // Tab moves the keyboard focus to and from the view.
    B_NAVIGABLE = 1u << 25,
    B_SUBPIXEL_PRECISE = 1u << 24,
    B_DRAW_ON_CHILDREN = 1u << 23,
};

enum orientation { B_HORIZONTAL, B_VERTICAL };

enum alignment { B_ALIGN_LEFT, B_ALIGN_RIGHT, B_ALIGN_CENTER };

enum border_style { B_PLAIN_BORDER, B_FANCY_BORDER, B_NO_BORDER };

// How BeginRectTracking moves its rectangle.
enum : uint32 {
    B_TRACK_WHOLE_RECT = 0,
    B_TRACK_RECT_CORNER = 1,
};

enum window_type : uint32 {
    B_UNTYPED_WINDOW = 0,
    B_TITLED_WINDOW = 1,
    B_MODAL_WINDOW = 3,
    B_DOCUMENT_WINDOW = 11,
    B_BORDERED_WINDOW = 20,
    B_FLOATING_WINDOW = 21,
};

// Window flags.
enum : uint32 {
    B_NOT_MOVABLE = 0x00000001,
    B_NOT_CLOSABLE = 0x00000020,
    B_NOT_ZOOMABLE = 0x00000040,
    B_NOT_MINIMIZABLE = 0x00004000,
    B_NOT_RESIZABLE = 0x00000002,
    B_NOT_H_RESIZABLE = 0x00000004,
    B_NOT_V_RESIZABLE = 0x00000008,
    B_AVOID_FRONT = 0x00000080,
    B_AVOID_FOCUS = 0x00002000,
    B_WILL_ACCEPT_FIRST_CLICK = 0x00000010,
    B_OUTLINE_RESIZE = 0x00001000,
    B_NO_WORKSPACE_ACTIVATION = 0x00000100,
    B_NOT_ANCHORED_ON_ACTIVATE = 0x00020000,
    B_ASYNCHRONOUS_CONTROLS = 0x00080000,
    B_QUIT_ON_WINDOW_CLOSE = 0x00100000,
};

enum : uint32 {
    B_CURRENT_WORKSPACE = 0,
    B_ALL_WORKSPACES = 0xffffffff,
};

#pragma once

#include "platform/kernel/Types.h"

// What the display server tells a window: message codes, their field values, key bytes,
// modifier bits, mouse buttons.

enum : uint32 {
    // Fields: "where" (B_POINT_TYPE, window coordinates), "screen_where", "buttons",
    // "modifiers", "clicks" (1 for a single click, 2 for a double click...), "when".
    B_MOUSE_DOWN = FourCC("_MDN"),
    // Fields as B_MOUSE_DOWN without "clicks"; "buttons" tells what is still held.
    B_MOUSE_UP = FourCC("_MUP"),
    // Fields as B_MOUSE_UP and "be:transit" (B_ENTERED_VIEW ... B_OUTSIDE_VIEW) for the
    // window as a whole; the window works out each view's own transit.
    B_MOUSE_MOVED = FourCC("_MMV"),
    // Fields "be:wheel_delta_x", "be:wheel_delta_y" (floats, lines; positive is down).
    B_MOUSE_WHEEL_CHANGED = FourCC("_MWC"),
    // Fields "bytes" (the character as UTF-8, or one of the key bytes below), "byte"
    // (B_INT8_TYPE, the first byte), "key" (the backend's key code), "raw_char" (the
    // character without modifiers), "modifiers", "when".
    B_KEY_DOWN = FourCC("_KYD"),
    B_KEY_UP = FourCC("_KYU"),
    // What an input method composes, for the focus view. Fields "be:string" (UTF-8),
    // "be:confirmed" (bool) and, for a preedit, "be:selection" (two int32 values: the byte
    // offsets in the string where the method's selection starts and ends; equal, they are
    // its cursor). Unconfirmed, the string is the preedit to show at the caret in place of
    // the last one, and an empty string withdraws it; confirmed, the preedit is gone and
    // the string is the text committed, to be inserted as one edit.
    B_INPUT_METHOD_EVENT = FourCC("_IME"),
    // Field "active" (bool): the window gained or lost the keyboard focus.
    B_WINDOW_ACTIVATED = FourCC("_ACT"),
    // Field "where" (B_POINT_TYPE): the new left-top of the window's content, on the screen.
    B_WINDOW_MOVED = FourCC("_WMV"),
    // Fields "width", "height" (floats, the frame's Width() and Height()): the user or the
    // window manager changed the size.
    B_WINDOW_RESIZED = FourCC("_WRS"),
};

// Transit of the pointer relative to a view (or window).
enum : uint32 {
    B_ENTERED_VIEW = 0,
    B_INSIDE_VIEW = 1,
    B_EXITED_VIEW = 2,
    B_OUTSIDE_VIEW = 3,
};

enum : uint32 {
    B_PRIMARY_MOUSE_BUTTON = 0x01,
    B_SECONDARY_MOUSE_BUTTON = 0x02,
    B_TERTIARY_MOUSE_BUTTON = 0x04,
};

// Modifier bits. The Command key is Ctrl on Linux; Alt is Option.
enum : uint32 {
    B_SHIFT_KEY = 0x0001,
    B_COMMAND_KEY = 0x0002,
    B_CONTROL_KEY = 0x0004,
    B_OPTION_KEY = 0x0008,
    B_MENU_KEY = 0x0010,
    B_CAPS_LOCK = 0x0100,
    B_NUM_LOCK = 0x0200,
    B_SCROLL_LOCK = 0x0400,
};

// The bytes that stand for keys which are not characters.
enum : uint8 {
    B_HOME = 1,
    B_END = 4,
    B_INSERT = 5,
    B_BACKSPACE = 8,
    B_TAB = 9,
    B_ENTER = 10,
    B_RETURN = 10,
    B_PAGE_UP = 11,
    B_PAGE_DOWN = 12,
    B_FUNCTION_KEY = 16,
    B_ESCAPE = 27,
    B_LEFT_ARROW = 28,
    B_RIGHT_ARROW = 29,
    B_UP_ARROW = 30,
    B_DOWN_ARROW = 31,
    B_SPACE = 32,
    B_DELETE = 127,
};

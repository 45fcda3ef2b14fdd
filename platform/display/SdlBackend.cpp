// The SDL2 backend: real windows on X11 or Wayland.
//
// Supports: several windows with titles, borders or none, moving and resizing by program
// and by the user (reported back), showing, hiding and raising; mouse buttons, motion,
// wheel, entering and leaving; keys, typed text (one message per character typed) and the
// Ctrl shortcuts; input methods (preedit, its cursor and selection, commits of any length
// as one message) with the candidate window placed at the text input rectangle; focus
// changes; close requests; 16 × 16 one-bit cursors; the desktop's
// clipboard (text); the X11 bell; X errors about windows that have gone are passed over.
// Does not support: separate zoom and minimise buttons (the window manager decides
// them); placing windows on Wayland, where the compositor places them and reports no
// moves; a bell on Wayland; clipboard data other than text; shutting SDL down before the
// process ends (see Close).

#include "platform/display/DisplayBackend.h"
#include "platform/display/DisplayServer.h"
#include "platform/display/InputDefs.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cerrno>
#include <cstdio>
#include <dlfcn.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

namespace {

Uint32 sWakeEvent = 0;
SDL_Cursor* sCursor = nullptr;
// SDL's window ids to the server's.
std::map<Uint32, int32> sWindowIds;
// The key code of the last key pressed, to go with the text it types.
int32 sLastKey = 0;
// Whether the input method shows a preedit: the text it then sends is its commit.
bool sComposing = false;
// A commit being gathered: SDL splits a long one into several text events in a row.
InputEvent sCommit;

SDL_Window* WindowOf(DisplayWindow& window)
{
    return static_cast<SDL_Window*>(window.backendData);
}

int32 ServerId(Uint32 sdlId)
{
    auto found = sWindowIds.find(sdlId);
    return found == sWindowIds.end() ? -1 : found->second;
}

uint32 Modifiers(SDL_Keymod mod)
{
    uint32 modifiers = 0;
    if (mod & KMOD_SHIFT)
        modifiers |= B_SHIFT_KEY;
    if (mod & KMOD_CTRL)
        modifiers |= B_COMMAND_KEY;
    if (mod & KMOD_ALT)
        modifiers |= B_OPTION_KEY;
    if (mod & KMOD_CAPS)
        modifiers |= B_CAPS_LOCK;
    if (mod & KMOD_NUM)
        modifiers |= B_NUM_LOCK;
    return modifiers;
}

uint32 Button(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return B_PRIMARY_MOUSE_BUTTON;
    case SDL_BUTTON_RIGHT:
        return B_SECONDARY_MOUSE_BUTTON;
    case SDL_BUTTON_MIDDLE:
        return B_TERTIARY_MOUSE_BUTTON;
    default:
        return 0;
    }
}

// The key byte of a key that types no character; 0 for the others.
uint8 KeyByte(SDL_Keycode sym)
{
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return B_ENTER;
    case SDLK_TAB:
        return B_TAB;
    case SDLK_BACKSPACE:
        return B_BACKSPACE;
    case SDLK_ESCAPE:
        return B_ESCAPE;
    case SDLK_DELETE:
        return B_DELETE;
    case SDLK_INSERT:
        return B_INSERT;
    case SDLK_HOME:
        return B_HOME;
    case SDLK_END:
        return B_END;
    case SDLK_PAGEUP:
        return B_PAGE_UP;
    case SDLK_PAGEDOWN:
        return B_PAGE_DOWN;
    case SDLK_LEFT:
        return B_LEFT_ARROW;
    case SDLK_RIGHT:
        return B_RIGHT_ARROW;
    case SDLK_UP:
        return B_UP_ARROW;
    case SDLK_DOWN:
        return B_DOWN_ARROW;
    default:
        if (sym >= SDLK_F1 && sym <= SDLK_F12)
            return B_FUNCTION_KEY;
        return 0;
    }
}

// The bytes of the UTF-8 character at `text` (not at its end).
size_t CharacterLength(const char* text)
{
    size_t length = 1;
    while ((text[length] & 0xC0) == 0x80)
        length++;
    return length;
}

// SDL counts a preedit's cursor in characters; the server in bytes.
int32 ByteOffset(const std::string& text, int32 characters)
{
    size_t at = 0;
    for (; characters > 0 && at < text.size(); characters--)
        at += CharacterLength(text.c_str() + at);
    return int32(at);
}

void SendPreedit(DisplayServer& server, Uint32 windowId, const char* text, Sint32 start,
                 Sint32 length)
{
    InputEvent event;
    event.kind = InputEvent::Kind::InputMethodPreedit;
    event.window = ServerId(windowId);
    event.bytes = text;
    event.selectionStart = ByteOffset(event.bytes, std::max<Sint32>(start, 0));
    event.selectionEnd =
        ByteOffset(event.bytes, std::max<Sint32>(start, 0) + std::max<Sint32>(length, 0));
    sComposing = !event.bytes.empty();
    server.HandleInput(event);
}

void FlushCommit(DisplayServer& server)
{
    if (sCommit.bytes.empty())
        return;
    server.HandleInput(sCommit);
    sCommit.bytes.clear();
}

// Pointer positions arrive relative to a window; the server works in screen coordinates.
void ToScreen(DisplayServer& server, int32 window, float* x, float* y)
{
    int32 left, top, width, height;
    if (server.WindowFrame(window, &left, &top, &width, &height)) {
        *x += float(left);
        *y += float(top);
    }
}

void Translate(DisplayServer& server, const SDL_Event& sdl)
{
    using Kind = InputEvent::Kind;
    InputEvent event;
    switch (sdl.type) {
    case SDL_MOUSEMOTION:
        event.kind = Kind::MouseMoved;
        event.window = ServerId(sdl.motion.windowID);
        event.x = float(sdl.motion.x);
        event.y = float(sdl.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        event.kind = sdl.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp;
        event.window = ServerId(sdl.button.windowID);
        event.x = float(sdl.button.x);
        event.y = float(sdl.button.y);
        event.button = Button(sdl.button.button);
        event.clicks = sdl.button.clicks;
        if (event.button == 0)
            return;
        break;
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        event.kind = Kind::Wheel;
        event.window = ServerId(sdl.wheel.windowID);
        event.x = float(x);
        event.y = float(y);
        event.deltaX = float(sdl.wheel.x);
        event.deltaY = -float(sdl.wheel.y);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        sLastKey = int32(sdl.key.keysym.scancode);
        event.kind = sdl.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
        event.window = ServerId(sdl.key.windowID);
        event.modifiers = Modifiers(SDL_Keymod(sdl.key.keysym.mod));
        event.key = sLastKey;
        SDL_Keycode sym = sdl.key.keysym.sym;
        if (uint8 byte = KeyByte(sym)) {
            event.bytes = std::string(1, char(byte));
        } else if ((event.modifiers & B_COMMAND_KEY) || event.kind == Kind::KeyUp) {
            // Ctrl combinations type no text, so the key itself is the message.
            if (sym < 32 || sym > 126)
                return;
            event.bytes = std::string(1, char(sym));
        } else {
            return;
        }
        server.HandleInput(event);
        return;
    }
    case SDL_TEXTEDITING:
        SendPreedit(server, sdl.edit.windowID, sdl.edit.text, sdl.edit.start, sdl.edit.length);
        return;
    case SDL_TEXTEDITING_EXT:
        SendPreedit(server, sdl.editExt.windowID, sdl.editExt.text, sdl.editExt.start,
                    sdl.editExt.length);
        return;
    case SDL_TEXTINPUT: {
        const char* text = sdl.text.text;
        const size_t first = text[0] != '\0' ? CharacterLength(text) : 0;
        // Text that follows a preedit, or comes several characters at once, is an input
        // method's commit: one edit, never a row of typed keys.
        if (sComposing || !sCommit.bytes.empty() || text[first] != '\0') {
            sComposing = false;
            sCommit.kind = Kind::InputMethodCommit;
            sCommit.window = ServerId(sdl.text.windowID);
            sCommit.bytes += text;
            return;
        }
        uint32 modifiers = Modifiers(SDL_GetModState());
        if (modifiers & B_COMMAND_KEY)
            return;
        if (first == 0)
            return;
        // One typed character, its UTF-8 bytes together.
        InputEvent key;
        key.kind = Kind::KeyDown;
        key.window = ServerId(sdl.text.windowID);
        key.modifiers = modifiers;
        key.key = sLastKey;
        key.bytes.assign(text, first);
        server.HandleInput(key);
        return;
    }
    case SDL_WINDOWEVENT:
        event.window = ServerId(sdl.window.windowID);
        switch (sdl.window.event) {
        case SDL_WINDOWEVENT_LEAVE:
            event.kind = Kind::PointerLeft;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            event.kind = Kind::FocusGained;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            event.kind = Kind::FocusLost;
            break;
        case SDL_WINDOWEVENT_MOVED:
            event.kind = Kind::WindowMoved;
            event.x = float(sdl.window.data1);
            event.y = float(sdl.window.data2);
            server.HandleInput(event);
            return;
        case SDL_WINDOWEVENT_RESIZED:
            event.kind = Kind::WindowResized;
            event.width = sdl.window.data1;
            event.height = sdl.window.data2;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            event.kind = Kind::CloseRequested;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            event.kind = Kind::Exposed;
            break;
        default:
            return;
        }
        if (event.window == -1)
            return;
        server.HandleInput(event);
        return;
    default:
        return;
    }
    if (event.window != -1)
        ToScreen(server, event.window, &event.x, &event.y);
    server.HandleInput(event);
}

// A symbol of the X library that SDL has loaded, or null where SDL runs without X11: the
// display links SDL only, which opens the X library itself.
void* LoadedX11Symbol(const char* name)
{
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (x11 == nullptr)
        return nullptr;
    void* symbol = dlsym(x11, name);
    // SDL holds the library open, so the symbol stays valid after this handle goes.
    dlclose(x11);
    return symbol;
}

using X11ErrorHandler = int (*)(Display*, XErrorEvent*);
X11ErrorHandler sPreviousX11ErrorHandler = nullptr;

// A window can go away between a request that names it and the server's answer: a menu
// closed while SDL still raises or focuses it, a clipboard requestor gone. X clients take
// that in their stride, but the X library's default handler ends the whole program.
int PassOverVanishedWindows(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow || error->error_code == BadDrawable)
        return 0;
    return sPreviousX11ErrorHandler != nullptr ? sPreviousX11ErrorHandler(display, error) : 0;
}

void InstallX11ErrorHandler()
{
    using SetHandlerFunction = X11ErrorHandler (*)(X11ErrorHandler);
    auto setHandler = reinterpret_cast<SetHandlerFunction>(LoadedX11Symbol("XSetErrorHandler"));
    if (setHandler != nullptr)
        sPreviousX11ErrorHandler = setHandler(&PassOverVanishedWindows);
}

bool Open(int32, int32)
{
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Preedits and commits of any length, not cut at SDL's 32 bytes.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    // The windows' pixels go straight to the display's own framebuffer: an accelerated one
    // would make SDL destroy and recreate each window at its first present, under the
    // eyes of whoever holds its id (window managers, xdotool).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Only a desktop will do: where none answers, SDL would otherwise settle on its
    // offscreen driver and the program would run with windows nobody can see. The user's
    // own SDL_VIDEODRIVER still wins over this.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        // The program goes on without a window (the headless screen): whoever started it
        // must learn why nothing shows.
        std::fprintf(stderr, "%s: cannot open the display (%s); no window will show\n",
                     program_invocation_short_name, SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::string_view(driver) == "x11")
        InstallX11ErrorHandler();
    sWakeEvent = SDL_RegisterEvents(1);
    SDL_StartTextInput();
    return true;
}

void Close()
{
    if (sCursor != nullptr) {
        SDL_FreeCursor(sCursor);
        sCursor = nullptr;
    }
    sWindowIds.clear();
    // The connection to the desktop stays open until the process ends: SDL_Quit would
    // unload the X libraries SDL opened, and what they keep for the process would then
    // show as leaks of no known library. A later open reuses the connection.
}

void ScreenSize(int32* width, int32* height)
{
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) == 0) {
        *width = bounds.w;
        *height = bounds.h;
    }
}

bool CreateWindow(DisplayWindow& window)
{
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (window.shape.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (!window.shape.decorated)
        flags |= SDL_WINDOW_BORDERLESS;
    SDL_Window* sdl =
        SDL_CreateWindow(window.shape.title.c_str(), window.shape.left, window.shape.top,
                         window.shape.width, window.shape.height, flags);
    if (sdl == nullptr)
        return false;
    window.backendData = sdl;
    sWindowIds[SDL_GetWindowID(sdl)] = window.id;
    return true;
}

void DestroyWindow(DisplayWindow& window)
{
    SDL_Window* sdl = WindowOf(window);
    if (sdl == nullptr)
        return;
    sWindowIds.erase(SDL_GetWindowID(sdl));
    SDL_DestroyWindow(sdl);
    window.backendData = nullptr;
}

void SetTitle(DisplayWindow& window)
{
    if (SDL_Window* sdl = WindowOf(window))
        SDL_SetWindowTitle(sdl, window.shape.title.c_str());
}

void MoveWindow(DisplayWindow& window)
{
    if (SDL_Window* sdl = WindowOf(window))
        SDL_SetWindowPosition(sdl, window.shape.left, window.shape.top);
}

void ResizeWindow(DisplayWindow& window)
{
    if (SDL_Window* sdl = WindowOf(window))
        SDL_SetWindowSize(sdl, window.shape.width, window.shape.height);
}

void ShowWindow(DisplayWindow& window)
{
    if (SDL_Window* sdl = WindowOf(window)) {
        SDL_ShowWindow(sdl);
        // Some window managers place a window anew when it maps.
        SDL_SetWindowPosition(sdl, window.shape.left, window.shape.top);
    }
}

void HideWindow(DisplayWindow& window)
{
    if (SDL_Window* sdl = WindowOf(window))
        SDL_HideWindow(sdl);
}

void ActivateWindow(DisplayWindow& window)
{
    if (SDL_Window* sdl = WindowOf(window)) {
        SDL_RaiseWindow(sdl);
        SDL_SetWindowInputFocus(sdl);
    }
}

void Present(DisplayWindow& window, DisplaySurface& surface, int32 left, int32 top, int32 right,
             int32 bottom)
{
    SDL_Window* sdl = WindowOf(window);
    if (sdl == nullptr)
        return;
    SDL_Surface* target = SDL_GetWindowSurface(sdl);
    if (target == nullptr)
        return;
    SDL_Rect rect{left, top, right - left + 1, bottom - top + 1};
    {
        std::lock_guard lock(surface.Mutex());
        cairo_surface_flush(surface.Cairo());
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            cairo_image_surface_get_data(surface.Cairo()), surface.Width(), surface.Height(), 32,
            cairo_image_surface_get_stride(surface.Cairo()), SDL_PIXELFORMAT_RGB888);
        if (source == nullptr)
            return;
        SDL_Rect destination = rect;
        SDL_BlitSurface(source, &rect, target, &destination);
        SDL_FreeSurface(source);
    }
    SDL_UpdateWindowSurfaceRects(sdl, &rect, 1);
}

void WaitEvents(DisplayServer& server, int32 timeoutMs)
{
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, timeoutMs))
        return;
    do {
        if (event.type != SDL_TEXTINPUT)
            FlushCommit(server);
        if (event.type != sWakeEvent)
            Translate(server, event);
        if (event.type == SDL_TEXTEDITING_EXT)
            SDL_free(event.editExt.text);
    } while (SDL_PollEvent(&event));
    FlushCommit(server);
}

void Wake()
{
    SDL_Event event{};
    event.type = sWakeEvent;
    SDL_PushEvent(&event);
}

void SetCursor(const uint8* data)
{
    SDL_Cursor* cursor = nullptr;
    if (data != nullptr && data[0] == 16 && data[1] == 1)
        cursor = SDL_CreateCursor(data + 4, data + 36, 16, 16, data[3], data[2]);
    SDL_SetCursor(cursor != nullptr ? cursor : SDL_GetDefaultCursor());
    if (sCursor != nullptr)
        SDL_FreeCursor(sCursor);
    sCursor = cursor;
}

bool SetClipboard(const std::string& text)
{
    return SDL_SetClipboardText(text.c_str()) == 0;
}

bool GetClipboard(std::string* text)
{
    char* clipboard = SDL_GetClipboardText();
    if (clipboard == nullptr)
        return false;
    *text = clipboard;
    SDL_free(clipboard);
    return true;
}

// SDL has no bell; on X11 the X library that SDL has loaded rings it.
void Beep()
{
    if (sWindowIds.empty())
        return;
    SDL_Window* any = SDL_GetWindowFromID(sWindowIds.begin()->first);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (any == nullptr || !SDL_GetWindowWMInfo(any, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    using BellFunction = int (*)(Display*, int);
    using FlushFunction = int (*)(Display*);
    auto bell = reinterpret_cast<BellFunction>(LoadedX11Symbol("XBell"));
    auto flush = reinterpret_cast<FlushFunction>(LoadedX11Symbol("XFlush"));
    if (bell != nullptr && flush != nullptr) {
        bell(info.info.x11.display, 0);
        flush(info.info.x11.display);
    }
}

// SDL places the candidate window for the window with the keyboard focus.
void SetTextInputRect(DisplayWindow& window)
{
    SDL_Window* sdl = WindowOf(window);
    if (sdl == nullptr || SDL_GetKeyboardFocus() != sdl)
        return;
    const SDL_Rect rect{window.textInput.left, window.textInput.top, window.textInput.width,
                        window.textInput.height};
    SDL_SetTextInputRect(&rect);
}

} // namespace

const DisplayBackend kSdlBackend = {
    .name = "sdl",
    .open = Open,
    .close = Close,
    .screen_size = ScreenSize,
    .create_window = CreateWindow,
    .destroy_window = DestroyWindow,
    .set_title = SetTitle,
    .move_window = MoveWindow,
    .resize_window = ResizeWindow,
    .show_window = ShowWindow,
    .hide_window = HideWindow,
    .activate_window = ActivateWindow,
    .present = Present,
    .wait_events = WaitEvents,
    .wake = Wake,
    .set_cursor = SetCursor,
    .set_clipboard = SetClipboard,
    .get_clipboard = GetClipboard,
    .beep = Beep,
    .set_text_input_rect = SetTextInputRect,
};

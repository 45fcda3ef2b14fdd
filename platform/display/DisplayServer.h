#pragma once

#include "platform/display/DisplayBackend.h"
#include "platform/display/DisplaySurface.h"
#include "platform/kernel/Types.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class BMessage;

// Receives the messages the server makes for one window (input, activation, moves,
// resizes, close requests). Called in the server's thread; it must only post the message
// on, never wait for a lock.
using DisplayEventSink = std::function<void(BMessage& message)>;

enum class DisplayKind { Automatic, Headless, Sdl };

// Where a window stands on the screen, how large it is and how the desktop frames it.
struct DisplayWindowShape
{
    std::string title;
    int32 left = 0;
    int32 top = 0;
    int32 width = 1;
    int32 height = 1;
    bool resizable = true;
    bool decorated = true;
};

struct TextInputRect
{
    int32 left = 0;
    int32 top = 0;
    int32 width = 0;
    int32 height = 0;

    bool operator==(const TextInputRect&) const = default;
};

// What the server knows of one window. Backends keep their own handle in backendData.
struct DisplayWindow
{
    int32 id = -1;
    DisplayWindowShape shape;
    bool shown = false;
    // What was presented: the server shows these pixels, never the ones the window is
    // drawing into.
    std::shared_ptr<DisplaySurface> front;
    DisplayEventSink sink;
    // Where the window's text input stands (window coordinates), for the input method's
    // candidate window; empty (width 0) until the window tells.
    TextInputRect textInput;
    void* backendData = nullptr;
};

// One input event as a backend (or a test) reports it, before the server turns it into a
// message for a window. Positions are screen coordinates.
struct InputEvent
{
    enum class Kind {
        MouseMoved,
        MouseDown,
        MouseUp,
        Wheel,
        KeyDown,
        KeyUp,
        // The input method's preedit changed (an empty one is withdrawn), or it committed
        // text.
        InputMethodPreedit,
        InputMethodCommit,
        PointerLeft,
        FocusGained,
        FocusLost,
        WindowMoved,
        WindowResized,
        CloseRequested,
        Exposed,
    };

    Kind kind = Kind::MouseMoved;
    // The window the backend says the event belongs to; -1 lets the server find it (the
    // window under the pointer for mouse events, the active window for keys).
    int32 window = -1;
    float x = 0;
    float y = 0;
    // Mouse: the button that changed (MouseDown, MouseUp).
    uint32 button = 0;
    // Mouse: 0 lets the server count clicks itself.
    int32 clicks = 0;
    uint32 modifiers = 0;
    // Keys: the bytes of the message (UTF-8 or a key byte) and the backend's key code.
    // Input methods: the preedit or the committed text.
    std::string bytes;
    int32 key = 0;
    // Preedit: the method's selection in it, byte offsets into `bytes` (equal: its cursor).
    int32 selectionStart = 0;
    int32 selectionEnd = 0;
    // Wheel: lines; resize: the new size in pixels.
    float deltaX = 0;
    float deltaY = 0;
    int32 width = 0;
    int32 height = 0;
};

struct PointerState
{
    float x = 0;
    float y = 0;
    uint32 buttons = 0;
    uint32 modifiers = 0;
};

// The display server. One thread owns the display connection; every public function may
// be called from any thread and is carried out in that thread, in the order of the calls.
// Sections: start and stop, windows, screen, pointer and cursor, clipboard and bell, tests.
class DisplayServer
{
public:
    // The running server, started on first use with the backend chosen by Start's rules.
    static DisplayServer& Default();
    // The same, for keeping: the server runs on, even past Stop, until every holder has
    // let it go. Each window holds its server, so no window thread reaches a destroyed
    // one.
    static std::shared_ptr<DisplayServer> Shared();
    // Chooses the backend before anything else uses the display. Automatic: the
    // environment variable LUMORA_DISPLAY ("headless" or "sdl") when set, else SDL when
    // DISPLAY or WAYLAND_DISPLAY is set and SDL opens, else headless. The headless
    // screen has the given size (LUMORA_SCREEN_SIZE "WIDTHxHEIGHT" overrides it).
    // False when a server already runs with another backend.
    static bool Start(DisplayKind kind = DisplayKind::Automatic, int32 screenWidth = 1024,
                      int32 screenHeight = 768);
    // Lets go of the running server, which closes its windows and the connection once its
    // last holder lets go too; the next Default() starts afresh. Without a Stop the
    // server lives until the process ends, so threads still running at exit reach a live
    // one.
    static void Stop();

    const char* BackendName() const { return fBackend->name; }
    bool IsHeadless() const { return fBackend == &kHeadlessBackend; }

    // --- Windows. Ids are positive and never reused.
    int32 CreateWindow(const DisplayWindowShape& shape, DisplayEventSink sink);
    // After it returns the sink is never called again.
    void DestroyWindow(int32 id);
    void SetTitle(int32 id, const std::string& title);
    void MoveWindow(int32 id, int32 left, int32 top);
    void ResizeWindow(int32 id, int32 width, int32 height);
    void ShowWindow(int32 id);
    void HideWindow(int32 id);
    void ActivateWindow(int32 id);
    // Presents the pixels of the rectangle (inclusive edges, clipped to the surface):
    // copies them into the window's front surface before it returns, so the caller may
    // draw on at once, and puts them on the screen in the server's thread. The front
    // surface takes the size of `drawn`.
    void Present(int32 id, const DisplaySurface& drawn, int32 left, int32 top, int32 right,
                 int32 bottom);
    // The window's front surface, what has been presented; null for an unknown window
    // or one that has not presented yet.
    std::shared_ptr<DisplaySurface> PresentedSurface(int32 id);
    // The window's content rectangle on the screen as the server knows it.
    bool WindowFrame(int32 id, int32* left, int32* top, int32* width, int32* height);
    bool IsWindowShown(int32 id);
    int32 ActiveWindow();

    // --- Screen.
    void ScreenSize(int32* width, int32* height);

    // --- Pointer and cursor. The pointer is in screen coordinates.
    PointerState Pointer();
    // Cursor data (68 bytes) or null for the default; copied.
    void SetCursor(const uint8* data);
    // The cursor data last set; empty for the default cursor.
    std::vector<uint8> CurrentCursor();

    // --- Text input. Where the window's focused text field has its caret (window
    // coordinates), so that the input method puts its candidate window there; kept per
    // window and handed to the desktop whenever that window has the focus.
    void SetTextInputRect(int32 id, const TextInputRect& rect);
    TextInputRect TextInputRectOf(int32 id);

    // --- Clipboard and bell.
    void SetClipboardText(const std::string& text);
    std::string ClipboardText();
    void Beep();
    int32 BeepCount();

    // --- Input. Backends call HandleInput in the server's thread; Inject hands an event
    // to the same code from any thread, the way tests drive the display.
    void HandleInput(const InputEvent& event);
    void Inject(const InputEvent& event);
    // Returns once everything called or injected before has been carried out.
    void Sync();

    ~DisplayServer();

private:
    DisplayServer(const DisplayBackend* backend);

    void ThreadMain(int32 screenWidth, int32 screenHeight, std::promise<bool>* opened);
    void Enqueue(std::function<void()> command);
    void RunCommands();
    void Call(std::function<void()> command);

    DisplayWindow* Find(int32 id);
    int32 WindowAt(float x, float y);
    void Post(int32 id, BMessage& message);
    void PostMouse(int32 id, uint32 what, const InputEvent& event, uint32 transit);
    void SetHover(int32 id, const InputEvent& event);
    void SetActive(int32 id);
    void Raise(int32 id);
    int32 CountClicks(const InputEvent& event);
    // Hands the window's text input rectangle to the backend (it has the focus).
    void TellTextInputRect(int32 id);

    const DisplayBackend* fBackend;
    std::thread fThread;

    std::mutex fCommandMutex;
    std::condition_variable fCommandsWaiting;
    std::deque<std::function<void()>> fCommands;
    bool fStopping = false;

    // Owned by the server's thread, read by others under fStateMutex.
    std::mutex fStateMutex;
    std::map<int32, DisplayWindow> fWindows;
    std::vector<int32> fStacking; // bottom first
    int32 fNextId = 1;
    int32 fActive = -1;
    int32 fHover = -1;
    int32 fCapture = -1;
    PointerState fPointer;
    std::vector<uint8> fCursor;
    std::string fClipboard;
    int32 fBeeps = 0;
    int32 fScreenWidth = 0;
    int32 fScreenHeight = 0;

    // Click counting for backends that do not count.
    uint64 fLastClickTime = 0;
    float fLastClickX = 0;
    float fLastClickY = 0;
    uint32 fLastClickButton = 0;
    int32 fLastClicks = 0;
};

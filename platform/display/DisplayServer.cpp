/*
 * Runs the process's shared display: one thread drives the backend, and input events become
 * messages for the windows' sinks. Other threads reach the backend by queueing commands, which run
 * in the order they were queued; Call waits for its command, Enqueue does not. fStateMutex guards
 * what other threads may read, such as the windows, the pointer and the active window, while
 * fHover, fCapture and the click history are touched only in the server thread and take no lock.
 * Backend and injected events meet in HandleInput, which picks the target window. Shared starts
 * the server on first use.
 */
#include "platform/display/DisplayServer.h"

#include "platform/app/AppDefs.h"
#include "platform/app/Message.h"
#include "platform/display/InputDefs.h"
#include "platform/kernel/Time.h"
#include "platform/kernel/TypeConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Sections: choosing and starting a backend, the server thread, windows, queries,
// pointer and cursor, clipboard and bell, input to messages.

namespace {

// Guards sServer. Start holds it until the backend has opened or failed, so threads that start at
// the same time end up with one server.
std::mutex sServerMutex;
// Never destroyed: window threads may still draw while the process runs its exit
// handlers.
std::shared_ptr<DisplayServer>& sServer = *new std::shared_ptr<DisplayServer>;

// Two clicks count as one double click when they are this close in time and space.
constexpr bigtime_t kDoubleClickTime = 500000;
// Measured along each axis separately, so a second click 4 right and 4 down of the first still
// counts.
constexpr float kDoubleClickDistance = 4;

bool EnvironmentIs(const char* name, const char* value)
{
    const char* set = std::getenv(name);
    return set != nullptr && std::strcmp(set, value) == 0;
}

// A variable that is set but empty counts as no desktop.
bool HasDesktop()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

void AddPoint(BMessage& message, const char* name, float x, float y)
{
    const float point[2] = {x, y};
    message.AddData(name, B_POINT_TYPE, point, sizeof point);
}

} // namespace

// --- Choosing and starting a backend.

DisplayServer& DisplayServer::Default()
{
    return *Shared();
}

// The lock is dropped before Start, which takes the same mutex. Two threads may both get that far;
// the second then finds the server the first one made. The result is null if no backend could be
// opened.
std::shared_ptr<DisplayServer> DisplayServer::Shared()
{
    {
        std::lock_guard lock(sServerMutex);
        if (sServer)
            return sServer;
    }
    Start();
    std::lock_guard lock(sServerMutex);
    return sServer;
}

// True only when the running server uses the backend asked for. False does not mean there is no
// server: if SDL is wanted and cannot open but headless can, the headless server stays and the
// result is false.
bool DisplayServer::Start(DisplayKind kind, int32 screenWidth, int32 screenHeight)
{
    std::lock_guard lock(sServerMutex);
    // LUMORA_DISPLAY is read only for the automatic choice. "headless" wins even on a desktop,
    // "sdl" is tried even without one, and any other value leaves the choice to HasDesktop.
    if (kind == DisplayKind::Automatic) {
        if (EnvironmentIs("LUMORA_DISPLAY", "headless"))
            kind = DisplayKind::Headless;
        else if (EnvironmentIs("LUMORA_DISPLAY", "sdl") || HasDesktop())
            kind = DisplayKind::Sdl;
        else
            kind = DisplayKind::Headless;
    }
    const DisplayBackend* wanted = kind == DisplayKind::Sdl ? &kSdlBackend : &kHeadlessBackend;
    // A running server is never replaced here, and the sizes passed in are then ignored; Stop has
    // to come first.
    if (sServer)
        return sServer->fBackend == wanted;

    // The variable overrides the caller's size only when both numbers parse and are positive:
    // "1280x800" is taken, while "1280" or "0x800" leaves the arguments as they were.
    if (const char* size = std::getenv("LUMORA_SCREEN_SIZE")) {
        int width = 0, height = 0;
        if (std::sscanf(size, "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
            screenWidth = width;
            screenHeight = height;
        }
    }

    for (const DisplayBackend* backend : {wanted, &kHeadlessBackend}) {
        std::shared_ptr<DisplayServer> server(new DisplayServer(backend));
        // ThreadMain answers through this promise once the backend has opened or failed, so the
        // server is published only when it is ready for use.
        std::promise<bool> opened;
        std::future<bool> result = opened.get_future();
        server->fThread = std::thread(&DisplayServer::ThreadMain, server.get(), screenWidth,
                                      screenHeight, &opened);
        if (result.get()) {
            sServer = std::move(server);
            return sServer->fBackend == wanted;
        }
        // The thread has already given up, so this is a short wait. Joining here also makes the
        // destructor return early instead of waking a backend that never opened.
        server->fThread.join();
        // A desktop that cannot be reached leaves the headless screen.
    }
    return false;
}

// The pointer is moved out under the lock but released after it, so the destructor's join does not
// hold sServerMutex against a command that asks for the server. If someone else still holds a
// reference, the server runs on until that one goes; a later Shared starts a new server.
void DisplayServer::Stop()
{
    std::shared_ptr<DisplayServer> server;
    {
        std::lock_guard lock(sServerMutex);
        server = std::move(sServer);
    }
}

DisplayServer::DisplayServer(const DisplayBackend* backend) : fBackend(backend) {}

// Joins the server thread, so the last reference must not be dropped in that thread itself.
DisplayServer::~DisplayServer()
{
    if (!fThread.joinable())
        return;
    {
        // Set under the command mutex, so the thread cannot check the flag, miss the change and
        // then go to sleep.
        std::lock_guard lock(fCommandMutex);
        fStopping = true;
    }
    fCommandsWaiting.notify_all();
    if (fBackend->wake)
        fBackend->wake();
    fThread.join();
}

// --- The server thread.

void DisplayServer::ThreadMain(int32 screenWidth, int32 screenHeight, std::promise<bool>* opened)
{
    if (!fBackend->open(screenWidth, screenHeight)) {
        opened->set_value(false);
        return;
    }
    int32 width = screenWidth, height = screenHeight;
    if (fBackend->screen_size)
        fBackend->screen_size(&width, &height);
    {
        // The size is stored before the promise is fulfilled, so ScreenSize is right as soon as
        // Start returns.
        std::lock_guard lock(fStateMutex);
        fScreenWidth = width;
        fScreenHeight = height;
    }
    opened->set_value(true);

    // Each round empties the queue, then sleeps until there is more to do: on the condition
    // variable if the backend has no input to wait for, otherwise inside the backend.
    for (;;) {
        RunCommands();
        {
            std::unique_lock lock(fCommandMutex);
            if (fStopping)
                break;
            if (!fBackend->wait_events) {
                fCommandsWaiting.wait(lock, [this] { return fStopping || !fCommands.empty(); });
                continue;
            }
            // Catches a command queued after RunCommands found the queue empty, so that it does
            // not sit through a wait.
            if (!fCommands.empty())
                continue;
        }
        // Called with the command mutex released, or Enqueue would block for the whole wait. A
        // command that arrives just before the wait relies on the backend's wake, or at the latest
        // on the 50 ms timeout.
        fBackend->wait_events(*this, 50);
    }
    // Commands queued before the stop still run, while the windows and the backend are there for
    // them; a thread blocked in Call is let go this way.
    RunCommands();

    // The ids are copied first because Find takes fStateMutex itself and the backend hook is
    // called without it.
    std::vector<int32> ids;
    {
        std::lock_guard lock(fStateMutex);
        for (auto& [id, window] : fWindows)
            ids.push_back(id);
    }
    for (int32 id : ids) {
        DisplayWindow* window = Find(id);
        if (fBackend->destroy_window)
            fBackend->destroy_window(*window);
    }
    {
        std::lock_guard lock(fStateMutex);
        fWindows.clear();
    }
    if (fBackend->close)
        fBackend->close();
}

// May be called from any thread, the server's own included. The server may be asleep in either of
// two places, so both are signalled: the condition variable and the backend's own wait.
void DisplayServer::Enqueue(std::function<void()> command)
{
    {
        std::lock_guard lock(fCommandMutex);
        fCommands.push_back(std::move(command));
    }
    fCommandsWaiting.notify_all();
    if (fBackend->wake)
        fBackend->wake();
}

// Takes one command at a time and runs it with the mutex released, so a command may queue others;
// those run in this same pass, after the ones already waiting.
void DisplayServer::RunCommands()
{
    for (;;) {
        std::function<void()> command;
        {
            std::lock_guard lock(fCommandMutex);
            if (fCommands.empty())
                return;
            command = std::move(fCommands.front());
            fCommands.pop_front();
        }
        command();
    }
}

// Runs a command in the server thread and returns when it is done. The caller must not hold a lock
// that this command, or one queued before it, needs.
void DisplayServer::Call(std::function<void()> command)
{
    // Waiting here for its own queue would block the server thread for good, so the command runs
    // at once, ahead of any that are still queued.
    if (std::this_thread::get_id() == fThread.get_id()) {
        command();
        return;
    }
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    // Capturing by reference works because this frame stays alive until the promise is fulfilled.
    Enqueue([&] {
        command();
        done.set_value();
    });
    finished.wait();
}

// An empty command queued last: when it has run, so has everything queued before it. In the server
// thread it returns at once and flushes nothing.
void DisplayServer::Sync()
{
    Call([] {});
}

// --- Windows.

DisplayWindow* DisplayServer::Find(int32 id)
{
    // The pointer is used after the lock is gone. That holds in the server thread, because windows
    // are erased only there and so cannot vanish between Find and the use; other threads look
    // windows up and read them under the lock.
    std::lock_guard lock(fStateMutex);
    auto found = fWindows.find(id);
    return found == fWindows.end() ? nullptr : &found->second;
}

// The entry exists when this returns, so the id can be used at once, for queries or Present,
// although the backend makes its window later. Commands queued with this id afterwards run after
// that creation.
int32 DisplayServer::CreateWindow(const DisplayWindowShape& shape, DisplayEventSink sink)
{
    int32 id;
    {
        std::lock_guard lock(fStateMutex);
        id = fNextId++;
        DisplayWindow& window = fWindows[id];
        window.id = id;
        window.shape = shape;
        window.shape.width = std::max<int32>(shape.width, 1);
        window.shape.height = std::max<int32>(shape.height, 1);
        window.sink = std::move(sink);
        fStacking.push_back(id);
    }
    Enqueue([this, id] {
        DisplayWindow* window = Find(id);
        if (window && fBackend->create_window)
            fBackend->create_window(*window);
    });
    return id;
}

void DisplayServer::DestroyWindow(int32 id)
{
    // Waits, unlike the other window calls: sinks are called only in the server thread, so once
    // another thread returns from here the window's sink is not called again.
    Call([this, id] {
        DisplayWindow* window = Find(id);
        if (!window)
            return;
        if (fBackend->destroy_window)
            fBackend->destroy_window(*window);
        // Everything that names the window is cleared along with it, so no later event is aimed at
        // a dead id. The window gets no deactivation or exit message.
        std::lock_guard lock(fStateMutex);
        std::erase(fStacking, id);
        if (fActive == id)
            fActive = -1;
        if (fHover == id)
            fHover = -1;
        if (fCapture == id)
            fCapture = -1;
        fWindows.erase(id);
    });
}

void DisplayServer::SetTitle(int32 id, const std::string& title)
{
    // The title is captured by value, since the caller's string may be gone when the command runs.
    Enqueue([this, id, title] {
        DisplayWindow* window = Find(id);
        if (!window)
            return;
        {
            std::lock_guard lock(fStateMutex);
            window->shape.title = title;
        }
        if (fBackend->set_title)
            fBackend->set_title(*window);
    });
}

void DisplayServer::MoveWindow(int32 id, int32 left, int32 top)
{
    Enqueue([this, id, left, top] {
        DisplayWindow* window = Find(id);
        if (!window)
            return;
        {
            // The shape is updated before the backend is told, so if the backend reports the same
            // position back, HandleInput sees no change and posts no B_WINDOW_MOVED.
            std::lock_guard lock(fStateMutex);
            window->shape.left = left;
            window->shape.top = top;
        }
        if (fBackend->move_window)
            fBackend->move_window(*window);
    });
}

void DisplayServer::ResizeWindow(int32 id, int32 width, int32 height)
{
    Enqueue([this, id, width, height] {
        DisplayWindow* window = Find(id);
        if (!window)
            return;
        {
            std::lock_guard lock(fStateMutex);
            // Sizes below 1 are raised to 1, as in CreateWindow.
            window->shape.width = std::max<int32>(width, 1);
            window->shape.height = std::max<int32>(height, 1);
        }
        if (fBackend->resize_window)
            fBackend->resize_window(*window);
    });
}

void DisplayServer::ShowWindow(int32 id)
{
    Enqueue([this, id] {
        DisplayWindow* window = Find(id);
        if (!window || window->shown)
            return;
        {
            std::lock_guard lock(fStateMutex);
            window->shown = true;
        }
        if (fBackend->show_window)
            fBackend->show_window(*window);
        // Where no window manager hands out the focus, a window that shows takes it.
        if (!fBackend->activate_window) {
            Raise(id);
            SetActive(id);
        }
    });
}

void DisplayServer::HideWindow(int32 id)
{
    Enqueue([this, id] {
        DisplayWindow* window = Find(id);
        if (!window || !window->shown)
            return;
        {
            std::lock_guard lock(fStateMutex);
            window->shown = false;
        }
        if (fBackend->hide_window)
            fBackend->hide_window(*window);
        // A hidden window gets its B_EXITED_VIEW at the last known pointer position. While a
        // button is held the hover is left alone; the release sorts it out.
        if (fHover == id && fCapture == -1) {
            InputEvent event;
            event.x = fPointer.x;
            event.y = fPointer.y;
            SetHover(-1, event);
        }
        // No other window is made active in its place.
        if (fActive == id && !fBackend->activate_window)
            SetActive(-1);
    });
}

void DisplayServer::ActivateWindow(int32 id)
{
    Enqueue([this, id] {
        DisplayWindow* window = Find(id);
        if (!window)
            return;
        // Such a backend decides about the focus itself, so fActive is not touched here; it
        // changes when the backend reports FocusGained.
        if (fBackend->activate_window) {
            fBackend->activate_window(*window);
            return;
        }
        Raise(id);
        SetActive(id);
    });
}

// Copies the drawn part into the window's front surface in the caller's thread, then queues the
// backend's part. The caller may draw into its own surface again as soon as this returns.
void DisplayServer::Present(int32 id, const DisplaySurface& drawn, int32 left, int32 top,
                            int32 right, int32 bottom)
{
    // Only the window's own thread presents it, so nobody else replaces its front
    // surface meanwhile; the server's thread reads it under the surface's mutex.
    std::shared_ptr<DisplaySurface> front;
    {
        std::lock_guard lock(fStateMutex);
        auto found = fWindows.find(id);
        if (found == fWindows.end())
            return;
        front = found->second.front;
    }
    // A change of size gets a new surface instead of altering the old one, which queued present
    // commands may still hold and read.
    if (!front || front->Width() != drawn.Width() || front->Height() != drawn.Height()) {
        // A resized window keeps what it showed until it presents the rest.
        auto resized = std::make_shared<DisplaySurface>(drawn.Width(), drawn.Height());
        if (front)
            resized->CopyFrom(*front, 0, 0, resized->Width() - 1, resized->Height() - 1);
        front = std::move(resized);
        std::lock_guard lock(fStateMutex);
        auto found = fWindows.find(id);
        // The window may have been destroyed while the lock was released.
        if (found == fWindows.end())
            return;
        found->second.front = front;
    }
    // The edges are inclusive and are cut to the surface: on one 100 pixels wide, left -5 and
    // right 120 become 0 and 99. A part wholly outside leaves l > r or t > b and is skipped.
    int32 l = std::max<int32>(left, 0), t = std::max<int32>(top, 0);
    int32 r = std::min(right, front->Width() - 1);
    int32 b = std::min(bottom, front->Height() - 1);
    if (l > r || t > b)
        return;
    front->CopyFrom(drawn, l, t, r, b);
    if (!fBackend->present)
        return;
    // The command keeps its own reference to the surface, so a later resize cannot free it, and
    // looks the window up again because it may be gone by then.
    Enqueue([this, id, front = std::move(front), l, t, r, b] {
        if (DisplayWindow* window = Find(id))
            fBackend->present(*window, *front, l, t, r, b);
    });
}

// --- Queries.

std::shared_ptr<DisplaySurface> DisplayServer::PresentedSurface(int32 id)
{
    // Null both for an unknown window and for one that has not presented anything yet. The caller
    // shares the live surface, not a snapshot.
    std::lock_guard lock(fStateMutex);
    auto found = fWindows.find(id);
    return found == fWindows.end() ? nullptr : found->second.front;
}

bool DisplayServer::WindowFrame(int32 id, int32* left, int32* top, int32* width, int32* height)
{
    // The four results are left untouched when the window is unknown.
    std::lock_guard lock(fStateMutex);
    auto found = fWindows.find(id);
    if (found == fWindows.end())
        return false;
    const DisplayWindowShape& shape = found->second.shape;
    *left = shape.left;
    *top = shape.top;
    *width = shape.width;
    *height = shape.height;
    return true;
}

bool DisplayServer::IsWindowShown(int32 id)
{
    std::lock_guard lock(fStateMutex);
    auto found = fWindows.find(id);
    return found != fWindows.end() && found->second.shown;
}

int32 DisplayServer::ActiveWindow()
{
    std::lock_guard lock(fStateMutex);
    return fActive;
}

void DisplayServer::ScreenSize(int32* width, int32* height)
{
    std::lock_guard lock(fStateMutex);
    *width = fScreenWidth;
    *height = fScreenHeight;
}

// --- Pointer and cursor.

PointerState DisplayServer::Pointer()
{
    std::lock_guard lock(fStateMutex);
    return fPointer;
}

void DisplayServer::SetCursor(const uint8* data)
{
    // The 68 bytes are copied now because the command runs later; an empty vector stands for the
    // default cursor.
    std::vector<uint8> cursor;
    if (data != nullptr)
        cursor.assign(data, data + 68);
    Enqueue([this, cursor] {
        {
            std::lock_guard lock(fStateMutex);
            // Setting the cursor already in place ends here and does not reach the backend.
            if (fCursor == cursor)
                return;
            fCursor = cursor;
        }
        if (fBackend->set_cursor)
            fBackend->set_cursor(cursor.empty() ? nullptr : cursor.data());
    });
}

std::vector<uint8> DisplayServer::CurrentCursor()
{
    // Lets a SetCursor queued earlier take effect first, so a caller reads back what it has just
    // set.
    Sync();
    std::lock_guard lock(fStateMutex);
    return fCursor;
}

// --- Text input.

void DisplayServer::SetTextInputRect(int32 id, const TextInputRect& rect)
{
    Enqueue([this, id, rect] {
        DisplayWindow* window = Find(id);
        if (!window)
            return;
        {
            std::lock_guard lock(fStateMutex);
            if (window->textInput == rect)
                return;
            window->textInput = rect;
        }
        // For a window without the focus the rectangle is only stored; FocusGained passes it on
        // later.
        if (ActiveWindow() == id)
            TellTextInputRect(id);
    });
}

TextInputRect DisplayServer::TextInputRectOf(int32 id)
{
    Sync();
    std::lock_guard lock(fStateMutex);
    auto found = fWindows.find(id);
    return found == fWindows.end() ? TextInputRect{} : found->second.textInput;
}

void DisplayServer::TellTextInputRect(int32 id)
{
    // A rectangle without width counts as no text input, and the backend is not told.
    DisplayWindow* window = Find(id);
    if (window && window->textInput.width > 0 && fBackend->set_text_input_rect)
        fBackend->set_text_input_rect(*window);
}

// --- Clipboard and bell.

void DisplayServer::SetClipboardText(const std::string& text)
{
    // The server keeps the text itself when the backend has no clipboard or refuses the text. The
    // reference to it stays valid because Call waits.
    Call([this, &text] {
        if (fBackend->set_clipboard && fBackend->set_clipboard(text))
            return;
        std::lock_guard lock(fStateMutex);
        fClipboard = text;
    });
}

std::string DisplayServer::ClipboardText()
{
    std::string text;
    Call([this, &text] {
        if (fBackend->get_clipboard && fBackend->get_clipboard(&text))
            return;
        std::lock_guard lock(fStateMutex);
        text = fClipboard;
    });
    return text;
}

void DisplayServer::Beep()
{
    Enqueue([this] {
        {
            std::lock_guard lock(fStateMutex);
            // Counted even when the backend has no bell, so BeepCount reports requests, not
            // sounds.
            fBeeps++;
        }
        if (fBackend->beep)
            fBackend->beep();
    });
}

int32 DisplayServer::BeepCount()
{
    Sync();
    std::lock_guard lock(fStateMutex);
    return fBeeps;
}

// --- Input to messages.

void DisplayServer::Inject(const InputEvent& event)
{
    // Goes through the queue so that injected events are handled in the server thread, like the
    // backend's own.
    Enqueue([this, event] { HandleInput(event); });
}

int32 DisplayServer::WindowAt(float x, float y)
{
    std::lock_guard lock(fStateMutex);
    // Rounds to the nearest pixel, halves upwards. For a window at left 0 and 100 wide, x = -0.4
    // gives pixel 0 and hits, while 99.5 gives pixel 100 and misses.
    int32 px = int32(std::floor(x + 0.5f)), py = int32(std::floor(y + 0.5f));
    // The end of fStacking is the top of the stack, so the search runs backwards and the first
    // shown window that contains the point wins.
    for (auto id = fStacking.rbegin(); id != fStacking.rend(); ++id) {
        const DisplayWindow& window = fWindows.at(*id);
        const DisplayWindowShape& shape = window.shape;
        if (window.shown && px >= shape.left && px < shape.left + shape.width && py >= shape.top &&
            py < shape.top + shape.height)
            return *id;
    }
    return -1;
}

// The sink runs in the server thread with no server lock held here, so it may call the server's
// queries. A message for an unknown window is dropped.
void DisplayServer::Post(int32 id, BMessage& message)
{
    DisplayWindow* window = Find(id);
    if (window && window->sink)
        window->sink(message);
}

void DisplayServer::PostMouse(int32 id, uint32 what, const InputEvent& event, uint32 transit)
{
    DisplayWindow* window = Find(id);
    if (!window)
        return;
    float left, top;
    uint32 buttons, modifiers;
    {
        std::lock_guard lock(fStateMutex);
        left = float(window->shape.left);
        top = float(window->shape.top);
        // HandleInput has already applied the event to fPointer, so a B_MOUSE_UP no longer lists
        // the button that was released.
        buttons = fPointer.buttons;
        modifiers = fPointer.modifiers;
    }
    BMessage message(what);
    message.AddInt64("when", system_time());
    // "where" is relative to the window: with the window at (100, 50) and the pointer at (130, 60)
    // it is (30, 10), while "screen_where" stays (130, 60).
    AddPoint(message, "where", event.x - left, event.y - top);
    AddPoint(message, "screen_where", event.x, event.y);
    message.AddInt32("buttons", int32(buttons));
    message.AddInt32("modifiers", int32(modifiers));
    // CountClicks changes the click history, so it is called for presses only.
    if (what == B_MOUSE_DOWN)
        message.AddInt32("clicks", CountClicks(event));
    if (what == B_MOUSE_MOVED)
        message.AddInt32("be:transit", int32(transit));
    if (what == B_MOUSE_WHEEL_CHANGED) {
        message.AddFloat("be:wheel_delta_x", event.deltaX);
        message.AddFloat("be:wheel_delta_y", event.deltaY);
    }
    window->sink(message);
}

// A count from the backend is used as it is and leaves the history alone. Otherwise each press is
// compared with the one before it, not with the first: presses at 0, 300 and 700 ms on one spot
// count 1, 2 and 3, since no gap exceeds 500 ms.
int32 DisplayServer::CountClicks(const InputEvent& event)
{
    if (event.clicks > 0)
        return event.clicks;
    bigtime_t now = system_time();
    bool again = fLastClicks > 0 && event.button == fLastClickButton &&
                 bigtime_t(now - bigtime_t(fLastClickTime)) <= kDoubleClickTime &&
                 std::fabs(event.x - fLastClickX) <= kDoubleClickDistance &&
                 std::fabs(event.y - fLastClickY) <= kDoubleClickDistance;
    fLastClicks = again ? fLastClicks + 1 : 1;
    fLastClickTime = uint64(now);
    fLastClickX = event.x;
    fLastClickY = event.y;
    fLastClickButton = event.button;
    return fLastClicks;
}

// The old window hears that the pointer left before the new one hears that it entered; -1 on
// either side means no window and sends nothing.
void DisplayServer::SetHover(int32 id, const InputEvent& event)
{
    if (id == fHover)
        return;
    int32 old = fHover;
    fHover = id;
    if (old != -1)
        PostMouse(old, B_MOUSE_MOVED, event, B_EXITED_VIEW);
    if (id != -1)
        PostMouse(id, B_MOUSE_MOVED, event, B_ENTERED_VIEW);
}

void DisplayServer::SetActive(int32 id)
{
    int32 old;
    {
        // The change is made before either message goes out, so a sink that asks for the active
        // window gets the new one. The early return keeps a repeated activation from being
        // announced twice.
        std::lock_guard lock(fStateMutex);
        if (id == fActive)
            return;
        old = fActive;
        fActive = id;
    }
    if (old != -1) {
        BMessage message(B_WINDOW_ACTIVATED);
        message.AddBool("active", false);
        Post(old, message);
    }
    if (id != -1) {
        BMessage message(B_WINDOW_ACTIVATED);
        message.AddBool("active", true);
        Post(id, message);
    }
}

void DisplayServer::Raise(int32 id)
{
    std::lock_guard lock(fStateMutex);
    // An unknown id must not get into fStacking: WindowAt looks up the ids it finds there with at,
    // which throws for a missing one.
    if (!fWindows.count(id))
        return;
    std::erase(fStacking, id);
    fStacking.push_back(id);
}

void DisplayServer::HandleInput(const InputEvent& event)
{
    using Kind = InputEvent::Kind;
    switch (event.kind) {
    case Kind::MouseMoved:
    case Kind::MouseDown:
    case Kind::MouseUp:
    case Kind::Wheel: {
        // The buttons held before this event; zero marks a press as the first one, which starts
        // the capture.
        uint32 before;
        {
            std::lock_guard lock(fStateMutex);
            before = fPointer.buttons;
            fPointer.x = event.x;
            fPointer.y = event.y;
            fPointer.modifiers = event.modifiers;
            if (event.kind == Kind::MouseDown)
                fPointer.buttons |= event.button;
            else if (event.kind == Kind::MouseUp)
                fPointer.buttons &= ~event.button;
        }
        // While a button is held the window it went down in gets every mouse event, as
        // the pointer grab of a desktop does.
        int32 under = event.window != -1 ? event.window : WindowAt(event.x, event.y);
        // A backend may name the window even when the pointer is outside it, as in a drag. For a
        // 200 by 100 window at (0, 0), x = 250 leaves nothing under the pointer, though a captured
        // window still gets the event.
        if (event.window != -1) {
            int32 left, top, width, height;
            if (WindowFrame(event.window, &left, &top, &width, &height) &&
                (event.x < float(left) || event.y < float(top) || event.x >= float(left + width) ||
                 event.y >= float(top + height)))
                under = -1;
        }
        // A captured window that no longer exists must not go on swallowing mouse events.
        if (fCapture != -1 && !Find(fCapture))
            fCapture = -1;
        int32 target = fCapture != -1 ? fCapture : under;

        if (event.kind == Kind::MouseDown) {
            // Only the first press picks the window. A second button pressed during a drag goes to
            // the captured window, wherever the pointer is.
            if (before == 0)
                fCapture = target = under;
            if (target != -1) {
                Raise(target);
                if (!fBackend->activate_window)
                    SetActive(target);
            }
        }

        bool entered = false;
        if (fCapture == -1 || event.kind == Kind::MouseDown) {
            // Worked out before SetHover changes fHover. SetHover then posts a B_MOUSE_MOVED with
            // B_ENTERED_VIEW itself, and the flag stops the same move from being posted twice.
            entered = under != fHover && under != -1;
            SetHover(under, event);
        }
        if (target == -1)
            break;
        switch (event.kind) {
        case Kind::MouseMoved:
            if (!entered)
                PostMouse(target, B_MOUSE_MOVED, event,
                          target == under ? B_INSIDE_VIEW : B_OUTSIDE_VIEW);
            break;
        case Kind::MouseDown:
            PostMouse(target, B_MOUSE_DOWN, event, 0);
            break;
        case Kind::MouseUp: {
            PostMouse(target, B_MOUSE_UP, event, 0);
            uint32 buttons;
            {
                std::lock_guard lock(fStateMutex);
                buttons = fPointer.buttons;
            }
            // The capture ends with the last button: after two presses, the first release leaves
            // one bit set and the drag goes on. The hover, frozen during the drag, then catches up
            // with the window under the pointer.
            if (buttons == 0) {
                fCapture = -1;
                SetHover(under, event);
            }
            break;
        }
        default:
            PostMouse(target, B_MOUSE_WHEEL_CHANGED, event, 0);
            break;
        }
        break;
    }
    case Kind::PointerLeft:
        // During a drag the captured window keeps the hover until the release.
        if (fCapture == -1)
            SetHover(-1, event);
        break;
    case Kind::KeyDown:
    case Kind::KeyUp: {
        {
            std::lock_guard lock(fStateMutex);
            fPointer.modifiers = event.modifiers;
        }
        int32 target = event.window != -1 ? event.window : ActiveWindow();
        // The modifiers are already recorded, so a key without bytes still updates them although
        // no message is sent; the code below reads the first byte.
        if (target == -1 || event.bytes.empty())
            break;
        BMessage message(event.kind == Kind::KeyDown ? B_KEY_DOWN : B_KEY_UP);
        message.AddInt64("when", system_time());
        message.AddString("bytes", event.bytes.c_str());
        // The same first byte goes out signed as "byte" and unsigned as "raw_char": 0xC3 gives -61
        // and 195.
        const int8 first = int8(event.bytes[0]);
        message.AddData("byte", B_INT8_TYPE, &first, 1);
        message.AddInt32("key", event.key);
        message.AddInt32("raw_char", int32(uint8(event.bytes[0])));
        message.AddInt32("modifiers", int32(event.modifiers));
        Post(target, message);
        break;
    }
    case Kind::InputMethodPreedit:
    case Kind::InputMethodCommit: {
        int32 target = event.window != -1 ? event.window : ActiveWindow();
        if (target == -1)
            break;
        const bool confirmed = event.kind == Kind::InputMethodCommit;
        // An empty commit has nothing to insert and is dropped, but an empty preedit is still
        // posted, with both offsets 0.
        if (confirmed && event.bytes.empty())
            break;
        BMessage message(B_INPUT_METHOD_EVENT);
        message.AddInt64("when", system_time());
        message.AddString("be:string", event.bytes.c_str());
        message.AddBool("be:confirmed", confirmed);
        if (!confirmed) {
            // A backend's offsets may be off the string; the view gets sound ones.
            const int32 length = int32(event.bytes.size());
            // The end is clamped from the start, so it never comes before it. With 6 bytes,
            // offsets 8 and 3 become 6 and 6, and -1 and 4 become 0 and 4. The two values share
            // one name, start first.
            const int32 start = std::clamp(event.selectionStart, 0, length);
            message.AddInt32("be:selection", start);
            message.AddInt32("be:selection", std::clamp(event.selectionEnd, start, length));
        }
        Post(target, message);
        break;
    }
    case Kind::FocusGained:
        SetActive(event.window);
        // Passes on the rectangle that SetTextInputRect only stored while the window did not have
        // the focus.
        TellTextInputRect(event.window);
        break;
    case Kind::FocusLost:
        // If another window's FocusGained came first, this late loss must not take the active
        // state away from it.
        if (ActiveWindow() == event.window)
            SetActive(-1);
        break;
    case Kind::WindowMoved: {
        DisplayWindow* window = Find(event.window);
        if (!window)
            break;
        {
            std::lock_guard lock(fStateMutex);
            // No message for a position already known, such as the answer to the server's own
            // MoveWindow.
            if (window->shape.left == int32(event.x) && window->shape.top == int32(event.y))
                break;
            window->shape.left = int32(event.x);
            window->shape.top = int32(event.y);
        }
        BMessage message(B_WINDOW_MOVED);
        AddPoint(message, "where", event.x, event.y);
        Post(event.window, message);
        break;
    }
    case Kind::WindowResized: {
        DisplayWindow* window = Find(event.window);
        if (!window || event.width < 1 || event.height < 1)
            break;
        {
            std::lock_guard lock(fStateMutex);
            if (window->shape.width == event.width && window->shape.height == event.height)
                break;
            window->shape.width = event.width;
            window->shape.height = event.height;
        }
        BMessage message(B_WINDOW_RESIZED);
        // The message carries the distance from the first pixel to the last, not the pixel count:
        // a window 640 wide reports 639.
        message.AddFloat("width", float(event.width - 1));
        message.AddFloat("height", float(event.height - 1));
        Post(event.window, message);
        break;
    }
    case Kind::CloseRequested: {
        // Only asks: the window stays until DestroyWindow is called for it.
        BMessage message(B_QUIT_REQUESTED);
        Post(event.window, message);
        break;
    }
    case Kind::Exposed: {
        DisplayWindow* window = Find(event.window);
        // Repaints from the last presented surface, so the window's own thread does not have to
        // draw again. A window that has presented nothing yet is skipped.
        std::shared_ptr<DisplaySurface> front = PresentedSurface(event.window);
        if (window && front && fBackend->present)
            fBackend->present(*window, *front, 0, 0, front->Width() - 1, front->Height() - 1);
        break;
    }
    }
}

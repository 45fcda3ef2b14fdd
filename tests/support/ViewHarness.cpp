/*
 * Turns test calls into InputEvents injected into a headless DisplayServer, and reads back the
 * pixels the windows presented. Points in a view pass through ScreenPoint, which needs the
 * window's lock, while the on-screen forms inject without taking it. WaitUntilIdle belongs between
 * input and inspection, so that the loopers have worked off their messages before a pixel is read.
 * Construction replaces the running display; destruction stops the application, quits the
 * remaining windows and stops the display, in that order.
 */
#include "tests/support/ViewHarness.h"

#include "platform/app/Application.h"
#include "platform/app/LooperList.h"
#include "platform/app/Messenger.h"
#include "platform/display/DisplayServer.h"
#include "platform/interface/View.h"
#include "platform/interface/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// The predicate looks for a busy looper, so a null result means that none was found.
bool AllLoopersIdle()
{
    // Asked while no looper can be deleted.
    return LooperList::Default().FindLooper([](BLooper* live) { return !live->IsIdle(); }) ==
           nullptr;
}

InputEvent MouseEvent(InputEvent::Kind kind, BPoint where, uint32 button)
{
    InputEvent event;
    event.kind = kind;
    event.x = where.x;
    event.y = where.y;
    event.button = button;
    return event;
}

} // namespace

ViewHarness::ViewHarness(int32 screenWidth, int32 screenHeight)
{
    // A display left running from before is stopped first, so the new one has the size asked for
    // here.
    DisplayServer::Stop();
    EXPECT_TRUE(DisplayServer::Start(DisplayKind::Headless, screenWidth, screenHeight));
}

ViewHarness::~ViewHarness()
{
    StopApplication();
    QuitAll();
    DisplayServer::Stop();
}

// Call it again only after StopApplication: assigning to a std::thread that is still joinable ends
// the process.
BApplication* ViewHarness::StartApplication(const std::function<BApplication*()>& make)
{
    std::promise<BApplication*> made;
    std::future<BApplication*> application = made.get_future();
    fApplicationThread = std::thread([&made, make] {
        BApplication* app = make();
        made.set_value(app);
        app->Run();
    });
    // Blocks until `make` has returned in the new thread, so the caller gets a constructed
    // application, though Run may not have begun.
    fApplication = application.get();
    return fApplication;
}

void ViewHarness::StopApplication()
{
    // Null means that no application is running, so the destructor can call this after a test has
    // already done so.
    if (fApplication == nullptr)
        return;
    fApplication->Quit();
    // Run must have returned before the object is deleted, since the thread works on it until
    // then.
    fApplicationThread.join();
    delete fApplication;
    fApplication = nullptr;
}

void ViewHarness::WaitUntilIdle(double timeoutSeconds)
{
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(timeoutSeconds));
    // One idle round is not enough: a looper may have asked the display for more work after the
    // Sync, and that work may post new messages. A busy round sets the count back to 0, so idle,
    // busy, idle, idle returns after the fourth round. The deadline is looked at only in busy
    // rounds.
    int stableRounds = 0;
    while (stableRounds < 2) {
        DisplayServer::Default().Sync();
        if (AllLoopersIdle()) {
            stableRounds++;
            continue;
        }
        stableRounds = 0;
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the loopers did not become idle";
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

BPoint ViewHarness::ScreenPoint(BView* view, BPoint where)
{
    // If the looper cannot be locked, the test fails but the point comes back unconverted, and
    // callers still inject their event there.
    BPoint screen = where;
    if (view->LockLooper()) {
        screen = view->ConvertToScreen(where);
        view->UnlockLooper();
    } else {
        ADD_FAILURE() << "the view is in no window";
    }
    return screen;
}

void ViewHarness::MoveMouseOnScreen(BPoint where)
{
    DisplayServer::Default().Inject(MouseEvent(InputEvent::Kind::MouseMoved, where, 0));
}

void ViewHarness::MouseDownOnScreen(BPoint where, uint32 buttons)
{
    // The pointer is moved there first, so the press does not arrive with the pointer still at an
    // earlier place.
    DisplayServer::Default().Inject(MouseEvent(InputEvent::Kind::MouseMoved, where, 0));
    DisplayServer::Default().Inject(MouseEvent(InputEvent::Kind::MouseDown, where, buttons));
}

void ViewHarness::MouseUpOnScreen(BPoint where, uint32 buttons)
{
    DisplayServer::Default().Inject(MouseEvent(InputEvent::Kind::MouseMoved, where, 0));
    DisplayServer::Default().Inject(MouseEvent(InputEvent::Kind::MouseUp, where, buttons));
}

void ViewHarness::MoveMouse(BView* view, BPoint where)
{
    MoveMouseOnScreen(ScreenPoint(view, where));
}

void ViewHarness::MouseDown(BView* view, BPoint where, uint32 buttons)
{
    MouseDownOnScreen(ScreenPoint(view, where), buttons);
}

void ViewHarness::MouseUp(BView* view, BPoint where, uint32 buttons)
{
    MouseUpOnScreen(ScreenPoint(view, where), buttons);
}

void ViewHarness::Click(BView* view, BPoint where)
{
    // Converted once, before the press: a window that polls the mouse while the button is down
    // holds its lock, and converting again for the release would wait on it.
    BPoint screen = ScreenPoint(view, where);
    MouseDownOnScreen(screen);
    MouseUpOnScreen(screen);
}

void ViewHarness::PressKey(const std::string& bytes, uint32 modifiers)
{
    InputEvent event;
    event.kind = InputEvent::Kind::KeyDown;
    event.bytes = bytes;
    event.modifiers = modifiers;
    DisplayServer::Default().Inject(event);
    // The same event is sent again, so the release carries the bytes and modifiers of the press.
    event.kind = InputEvent::Kind::KeyUp;
    DisplayServer::Default().Inject(event);
}

void ViewHarness::PressKey(uint8 keyByte, uint32 modifiers)
{
    // The length is given explicitly, so a key byte of 0 still makes a string of one byte.
    PressKey(std::string(1, char(keyByte)), modifiers);
}

void ViewHarness::Type(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        size_t length = 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. For "ä", C3 A4, the second byte
        // masked with C0 gives 80, so length becomes 2 and both bytes go out as one key.
        while (i + length < text.size() && (uint8(text[i + length]) & 0xC0) == 0x80)
            length++;
        PressKey(text.substr(i, length));
        i += length;
    }
}

void ViewHarness::Preedit(const std::string& text, int32 selectionStart, int32 selectionEnd)
{
    InputEvent event;
    event.kind = InputEvent::Kind::InputMethodPreedit;
    event.bytes = text;
    event.selectionStart = selectionStart;
    event.selectionEnd = selectionEnd;
    DisplayServer::Default().Inject(event);
}

void ViewHarness::CommitText(const std::string& text)
{
    InputEvent event;
    event.kind = InputEvent::Kind::InputMethodCommit;
    event.bytes = text;
    DisplayServer::Default().Inject(event);
}

BView* ViewHarness::FindView(BWindow* window, const char* name)
{
    BView* view = nullptr;
    // The lock covers only the search. The pointer returned is good for as long as the view stays
    // in existence, and null if the window could not be locked.
    if (window->Lock()) {
        view = window->FindView(name);
        window->Unlock();
    }
    return view;
}

rgb_color ViewHarness::ColorAt(BWindow* window, int32 x, int32 y)
{
    std::shared_ptr<DisplaySurface> surface =
        DisplayServer::Default().PresentedSurface(window->DisplayId());
    // Without a presented surface the answer is black with alpha 0, so it can be told from an
    // opaque black pixel.
    if (!surface)
        return make_color(0, 0, 0, 0);
    uint32 pixel = surface->PixelAt(x, y);
    // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x00FFFFDC gives 255, 255,
    // 220. The top byte is ignored.
    return make_color(uint8(pixel >> 16), uint8(pixel >> 8), uint8(pixel));
}

rgb_color ViewHarness::ColorAt(BView* view, BPoint where)
{
    BPoint inWindow = where;
    BWindow* window = nullptr;
    if (view->LockLooper()) {
        inWindow = view->ConvertToWindow(where);
        window = view->Window();
        view->UnlockLooper();
    }
    if (window == nullptr)
        return make_color(0, 0, 0, 0);
    // Rounds to the nearest pixel, halves upwards: 12.4 gives 12 and 12.5 gives 13.
    return ColorAt(window, int32(std::floor(inWindow.x + 0.5f)),
                   int32(std::floor(inWindow.y + 0.5f)));
}

BRect ViewHarness::TextInputRect(BWindow* window)
{
    const ::TextInputRect rect = DisplayServer::Default().TextInputRectOf(window->DisplayId());
    // A BRect includes its right and bottom edges, hence the - 1: left 10 and width 5 give right
    // 14.
    return BRect(float(rect.left), float(rect.top), float(rect.left + rect.width - 1),
                 float(rect.top + rect.height - 1));
}

bool ViewHarness::SavePng(BWindow* window, const std::string& path)
{
    std::shared_ptr<DisplaySurface> surface =
        DisplayServer::Default().PresentedSurface(window->DisplayId());
    return surface && surface->WritePng(path.c_str());
}

void ViewHarness::QuitAll()
{
    // Only windows are locked: the application may be waiting on one of them.
    std::vector<BLooper*> windows;
    // Returning false keeps the search going, so it visits the whole list. The windows are only
    // collected here and quit afterwards, because quitting one during the walk would change the
    // list being walked.
    LooperList::Default().FindLooper([&](BLooper* live) {
        if (dynamic_cast<BWindow*>(live) != nullptr)
            windows.push_back(live);
        return false;
    });
    for (BLooper* looper : windows) {
        // Through a messenger: the window may be gone by now.
        const BMessenger messenger(nullptr, looper);
        if (!messenger.LockTarget())
            continue;
        BLooper* live = nullptr;
        messenger.Target(&live);
        // The type is checked again on the locked target. A window is quit with its lock held and
        // not unlocked here; another kind of looper just gets its lock back.
        if (auto* window = dynamic_cast<BWindow*>(live))
            window->Quit();
        else if (live != nullptr)
            live->Unlock();
    }
}

// Fontconfig keeps a few blocks of its configuration for the life of the process without
// a pointer LeakSanitizer can see; they are not leaks of ours.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    // The sanitizer runtime finds this hook by its plain C name, and `used` keeps it although
    // nothing here calls it.
    return "leak:libfontconfig.so\n";
}

// Pango loads the fontconfig configuration in a thread of its own and hands it over with
// synchronisation that ThreadSanitizer cannot see into; the font libraries' own threads
// are theirs. The interface kit serialises its own use of them (TextEngine::Lock).
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libfontconfig.so\n"
           "race:libglib-2.0.so\n"
           "race:libcairo.so\n"
           "race:libpango-1.0.so\n"
           "race:libpangoft2-1.0.so\n";
}

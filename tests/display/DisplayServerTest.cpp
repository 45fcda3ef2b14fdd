/*
 * Drives the display server with injected input and checks the messages that its windows receive.
 * A Recorder hands each window a sink that stores messages as plain records, and Take waits for
 * the server before returning what has arrived. Mouse events are routed by position or capture,
 * keys and input methods by the active window, and desktop events by the window id they carry.
 * Further tests cover the fallback to the headless screen, the clipboard, cursor and bell, and the
 * surface that holds presented pixels.
 */
#include "platform/display/DisplayServer.h"
#include "platform/app/AppDefs.h"
#include "platform/app/Message.h"
#include "platform/display/InputDefs.h"
#include "tests/support/ScopedVariable.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

// One message with the fields the tests look at. A field missing from the message keeps its
// default, so a transit of -1 means that none was sent, and an empty selection that there were no
// offsets.
struct Received
{
    uint32 what = 0;
    float x = 0, y = 0;
    int32 transit = -1;
    int32 buttons = 0;
    int32 clicks = 0;
    std::string bytes;
    int32 modifiers = 0;
    bool active = false;
    // Input methods.
    std::string string;
    bool confirmed = false;
    std::vector<int32> selection;
};

class Recorder
{
public:
    DisplayEventSink Sink()
    {
        // The sink holds a pointer to this recorder, so the recorder has to exist for as long as
        // messages can be delivered to it.
        return [this](BMessage& message) {
            Received received;
            received.what = message.what;
            const void* data;
            ssize_t size;
            // A point is read as two floats of four bytes each. Any other size is ignored and
            // leaves x and y at 0.
            if (message.FindData("where", B_POINT_TYPE, &data, &size) == B_OK && size == 8) {
                received.x = static_cast<const float*>(data)[0];
                received.y = static_cast<const float*>(data)[1];
            }
            message.FindInt32("be:transit", &received.transit);
            message.FindInt32("buttons", &received.buttons);
            message.FindInt32("clicks", &received.clicks);
            message.FindInt32("modifiers", &received.modifiers);
            message.FindString("bytes", &received.bytes);
            message.FindBool("active", &received.active);
            message.FindString("be:string", &received.string);
            message.FindBool("be:confirmed", &received.confirmed);
            // The selection is several values under one name, read by index until the first index
            // that is missing.
            for (int32 i = 0, at = 0; message.FindInt32("be:selection", i, &at) == B_OK; i++)
                received.selection.push_back(at);
            // Locked only for the append. The same mutex guards Take, which the test calls while
            // the server may be delivering.
            std::lock_guard lock(fMutex);
            fMessages.push_back(received);
        };
    }

    // Everything but activation messages, which come between mouse messages.
    std::vector<Received> TakeMouse()
    {
        std::vector<Received> mouse;
        for (Received& message : Take())
            if (message.what != B_WINDOW_ACTIVATED)
                mouse.push_back(message);
        return mouse;
    }

    std::vector<Received> Take()
    {
        // Sync comes before the lock: it waits for deliveries, and a sink needs fMutex to finish
        // one. Taking the lock first could leave both waiting for each other.
        DisplayServer::Default().Sync();
        std::lock_guard lock(fMutex);
        // Hands over the stored messages and leaves the list empty, so each Take returns only what
        // came since the one before.
        return std::exchange(fMessages, {});
    }

private:
    std::mutex fMutex;
    std::vector<Received> fMessages;
};

// Positions are in screen coordinates; the server converts them for the window. A plain move needs
// no button.
InputEvent Mouse(InputEvent::Kind kind, float x, float y, uint32 button = 0)
{
    InputEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    event.button = button;
    return event;
}

class DisplayServerTest : public testing::Test
{
protected:
    // Each test gets a server of its own, so windows, focus and clipboard do not carry over to the
    // next one.
    void SetUp() override { ASSERT_TRUE(DisplayServer::Start(DisplayKind::Headless, 800, 600)); }
    void TearDown() override { DisplayServer::Stop(); }

    // Makes a window and shows it. Showing also activates it, which sends messages, so tests that
    // count messages call Take once before they inject anything.
    int32 MakeWindow(Recorder& recorder, int32 left, int32 top, int32 width, int32 height)
    {
        DisplayWindowShape shape;
        shape.title = "test";
        shape.left = left;
        shape.top = top;
        shape.width = width;
        shape.height = height;
        int32 id = Server().CreateWindow(shape, recorder.Sink());
        Server().ShowWindow(id);
        return id;
    }

    DisplayServer& Server() { return DisplayServer::Default(); }
};

} // namespace

TEST(DisplayChoiceTest, ADisplayThatCannotBeReachedLeavesTheHeadlessScreenAndSaysSo)
{
    // No X server answers on this display, and no other desktop is named.
    const ScopedVariable display("DISPLAY", ":987");
    const ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
    const ScopedVariable driver("SDL_VIDEODRIVER", nullptr);
    // The capture ends before the first check on the text, so that text can be printed with a
    // failure.
    testing::internal::CaptureStderr();
    // False means only that the chosen display was not opened. A server runs all the same, which
    // is why the test ends with Stop.
    EXPECT_FALSE(DisplayServer::Start(DisplayKind::Sdl, 320, 200));
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find(": cannot open the display ("), std::string::npos) << told;
    EXPECT_NE(told.find("no window will show"), std::string::npos) << told;
    // What runs instead is the headless screen, windows and all.
    int32 width = 0, height = 0;
    DisplayServer::Default().ScreenSize(&width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    DisplayServer::Stop();
}

TEST_F(DisplayServerTest, HeadlessScreenHasTheChosenSize)
{
    int32 width = 0, height = 0;
    Server().ScreenSize(&width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_STREQ(Server().BackendName(), "headless");
}

TEST_F(DisplayServerTest, MouseEventsReachTheWindowUnderThePointerInWindowCoordinates)
{
    Recorder a, b;
    int32 first = MakeWindow(a, 10, 10, 100, 100);
    MakeWindow(b, 200, 10, 100, 100);
    // Drops the messages from showing the windows, since the counts below are exact.
    a.Take();
    b.Take();

    using Kind = InputEvent::Kind;
    // The first window starts at (10, 10), so (20, 30) on the screen arrives as (10, 20). The move
    // to (250, 50) gives two messages: an exit for the first window and an entry for the second at
    // x = 250 - 200 = 50.
    Server().Inject(Mouse(Kind::MouseMoved, 20, 30));
    Server().Inject(Mouse(Kind::MouseMoved, 25, 30));
    Server().Inject(Mouse(Kind::MouseMoved, 250, 50));
    auto inA = a.Take();
    auto inB = b.Take();
    ASSERT_EQ(inA.size(), 3u);
    EXPECT_EQ(inA[0].transit, int32(B_ENTERED_VIEW));
    EXPECT_FLOAT_EQ(inA[0].x, 10);
    EXPECT_FLOAT_EQ(inA[0].y, 20);
    EXPECT_EQ(inA[1].transit, int32(B_INSIDE_VIEW));
    EXPECT_EQ(inA[2].transit, int32(B_EXITED_VIEW));
    ASSERT_EQ(inB.size(), 1u);
    EXPECT_EQ(inB[0].transit, int32(B_ENTERED_VIEW));
    EXPECT_FLOAT_EQ(inB[0].x, 50);

    // A press captures the pointer: the window it went down in sees the drag outside it
    // and the release, with the buttons that are held.
    Server().Inject(Mouse(Kind::MouseDown, 60, 60, B_PRIMARY_MOUSE_BUTTON));
    // x = 400 lies past the right edge of both windows. The captured drag still goes to the first
    // one, as 400 - 10 = 390.
    Server().Inject(Mouse(Kind::MouseMoved, 400, 60));
    Server().Inject(Mouse(Kind::MouseUp, 400, 60, B_PRIMARY_MOUSE_BUTTON));
    // The press activates the window, and TakeMouse removes that message so that the indexes below
    // hold.
    inA = a.TakeMouse();
    inB = b.Take();
    ASSERT_GE(inA.size(), 4u);
    EXPECT_EQ(inA[0].transit, int32(B_ENTERED_VIEW));
    EXPECT_EQ(inA[1].what, B_MOUSE_DOWN);
    EXPECT_EQ(inA[1].buttons, int32(B_PRIMARY_MOUSE_BUTTON));
    EXPECT_EQ(inA[1].clicks, 1);
    EXPECT_EQ(inA[2].what, B_MOUSE_MOVED);
    EXPECT_EQ(inA[2].transit, int32(B_OUTSIDE_VIEW));
    EXPECT_FLOAT_EQ(inA[2].x, 390);
    EXPECT_EQ(inA[2].buttons, int32(B_PRIMARY_MOUSE_BUTTON));
    EXPECT_EQ(inA[3].what, B_MOUSE_UP);
    // The buttons in a message are those held after the event, so a release of the only button
    // shows 0.
    EXPECT_EQ(inA[3].buttons, 0);
    // Released outside every window: the window the pointer left hears of it.
    EXPECT_EQ(inA.back().transit, int32(B_EXITED_VIEW));
    EXPECT_EQ(Server().ActiveWindow(), first) << "a click activates its window";

    // The server's own pointer state stays in screen coordinates: 400 here, against 390 in the
    // message.
    PointerState pointer = Server().Pointer();
    EXPECT_FLOAT_EQ(pointer.x, 400);
    EXPECT_EQ(pointer.buttons, 0u);
}

TEST_F(DisplayServerTest, ClicksAreCountedAndTopWindowWins)
{
    Recorder lower, upper;
    MakeWindow(lower, 0, 0, 100, 100);
    // Made last, so it lies on top. The two windows share the area from 50 to 100, and the clicks
    // at (60, 60) fall inside both.
    int32 top = MakeWindow(upper, 50, 50, 100, 100);
    using Kind = InputEvent::Kind;
    // Both presses come at the same place with no pause between them, so the second counts as
    // click 2.
    for (int i = 0; i < 2; i++) {
        Server().Inject(Mouse(Kind::MouseDown, 60, 60, B_PRIMARY_MOUSE_BUTTON));
        Server().Inject(Mouse(Kind::MouseUp, 60, 60, B_PRIMARY_MOUSE_BUTTON));
    }
    std::vector<int32> clicks;
    for (const Received& message : upper.Take())
        if (message.what == B_MOUSE_DOWN)
            clicks.push_back(message.clicks);
    EXPECT_EQ(clicks, (std::vector<int32>{1, 2}));
    for (const Received& message : lower.Take())
        EXPECT_NE(message.what, B_MOUSE_DOWN) << "the window below got the click";
    EXPECT_EQ(Server().ActiveWindow(), top);
}

TEST_F(DisplayServerTest, KeysGoToTheActiveWindow)
{
    Recorder a, b;
    int32 first = MakeWindow(a, 0, 0, 100, 100);
    int32 second = MakeWindow(b, 200, 0, 100, 100);
    Server().Sync();
    EXPECT_EQ(Server().ActiveWindow(), second) << "a window that shows takes the focus";
    Server().ActivateWindow(first);
    a.Take();
    auto deactivated = b.Take();
    // Checked before back() is used, which has no meaning on an empty list.
    ASSERT_FALSE(deactivated.empty());
    EXPECT_EQ(deactivated.back().what, B_WINDOW_ACTIVATED);
    EXPECT_FALSE(deactivated.back().active);

    InputEvent key;
    key.kind = InputEvent::Kind::KeyDown;
    // The key is sent as text: a string of one byte that holds the key's code.
    key.bytes = std::string(1, char(B_PAGE_DOWN));
    key.modifiers = B_SHIFT_KEY;
    Server().Inject(key);
    auto keys = a.Take();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].what, B_KEY_DOWN);
    EXPECT_EQ(keys[0].bytes, std::string(1, char(B_PAGE_DOWN)));
    EXPECT_EQ(keys[0].modifiers, int32(B_SHIFT_KEY));
    // The second window was on show and active earlier, yet a key pressed after the switch must
    // not reach it.
    EXPECT_TRUE(b.Take().empty());
}

// A preedit reaches the active window with its selection kept inside the string, whatever
// the backend reports; a commit of nothing is no message. The text input rectangle is
// kept per window.
TEST_F(DisplayServerTest, InputMethodsReachTheActiveWindowWithSoundOffsets)
{
    Recorder a, b;
    const int32 first = MakeWindow(a, 0, 0, 100, 100);
    const int32 second = MakeWindow(b, 200, 0, 100, 100);
    Server().Sync();
    a.Take();
    b.Take();

    struct Case
    {
        InputEvent::Kind kind;
        std::string text;
        int32 start, end;
        bool delivered;
        std::vector<int32> selection;
    };
    using Kind = InputEvent::Kind;
    // "kana" has four bytes, so -2 to 9 is cut to 0 to 4. An end before the start is raised to it:
    // 3 to 1 becomes 3 to 3. Commits carry no selection, hence the empty lists.
    const std::vector<Case> cases = {
        {Kind::InputMethodPreedit, "kana", 1, 3, true, {1, 3}},
        {Kind::InputMethodPreedit, "kana", -2, 9, true, {0, 4}},
        {Kind::InputMethodPreedit, "kana", 3, 1, true, {3, 3}},
        {Kind::InputMethodPreedit, "", 0, 0, true, {0, 0}},
        {Kind::InputMethodCommit, "kana", 0, 0, true, {}},
        {Kind::InputMethodCommit, "", 0, 0, false, {}},
    };
    for (size_t i = 0; i < cases.size(); i++) {
        const Case& c = cases[i];
        InputEvent event;
        event.kind = c.kind;
        event.bytes = c.text;
        event.selectionStart = c.start;
        event.selectionEnd = c.end;
        Server().Inject(event);
        const auto received = b.Take();
        // Stops the test on a wrong count, since the lines below read the first message.
        ASSERT_EQ(received.size(), c.delivered ? 1u : 0u) << "case " << i;
        if (!c.delivered)
            continue;
        EXPECT_EQ(received[0].what, B_INPUT_METHOD_EVENT);
        EXPECT_EQ(received[0].string, c.text);
        EXPECT_EQ(received[0].confirmed, c.kind == Kind::InputMethodCommit) << "case " << i;
        EXPECT_EQ(received[0].selection, c.selection) << "case " << i;
    }
    EXPECT_TRUE(a.Take().empty()) << "only the active window gets them";

    TextInputRect rect{10, 20, 1, 15};
    Server().SetTextInputRect(first, rect);
    EXPECT_EQ(Server().TextInputRectOf(first), rect);
    // A window whose rectangle was never set gives the default one, so the value for the first
    // window did not spill over.
    EXPECT_EQ(Server().TextInputRectOf(second), TextInputRect{});
}

TEST_F(DisplayServerTest, WindowChangesFromTheDesktopBecomeMessages)
{
    Recorder recorder;
    int32 id = MakeWindow(recorder, 0, 0, 100, 80);
    recorder.Take();
    InputEvent resize;
    resize.kind = InputEvent::Kind::WindowResized;
    // Desktop events name their window, unlike mouse and key events, which the server routes by
    // itself.
    resize.window = id;
    resize.width = 300;
    resize.height = 200;
    Server().Inject(resize);
    Server().Inject(resize); // the same size again changes nothing
    InputEvent close;
    close.kind = InputEvent::Kind::CloseRequested;
    close.window = id;
    Server().Inject(close);
    auto messages = recorder.Take();
    // Three events give two messages, because the repeated resize is dropped.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].what, B_WINDOW_RESIZED);
    EXPECT_EQ(messages[1].what, B_QUIT_REQUESTED);
    int32 left, top, width, height;
    ASSERT_TRUE(Server().WindowFrame(id, &left, &top, &width, &height));
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 200);

    Server().DestroyWindow(id);
    // An event can still come for a window that is gone; its id then finds nothing and no sink is
    // called.
    Server().Inject(close);
    EXPECT_TRUE(recorder.Take().empty()) << "a destroyed window hears nothing more";
    EXPECT_FALSE(Server().WindowFrame(id, &left, &top, &width, &height));
}

TEST_F(DisplayServerTest, ClipboardCursorAndBellWithoutABackendHook)
{
    Server().SetClipboardText("Grüße");
    EXPECT_EQ(Server().ClipboardText(), "Grüße");

    EXPECT_TRUE(Server().CurrentCursor().empty());
    // SetCursor gets a pointer without a length, so the array must hold the full 68 bytes that
    // CurrentCursor later returns.
    uint8 cursor[68] = {16, 1, 7, 7};
    cursor[10] = 0xff;
    Server().SetCursor(cursor);
    std::vector<uint8> current = Server().CurrentCursor();
    ASSERT_EQ(current.size(), 68u);
    EXPECT_EQ(current[10], 0xff);
    Server().SetCursor(nullptr);
    EXPECT_TRUE(Server().CurrentCursor().empty());

    // The count is compared with its value just before, so the test does not depend on earlier
    // beeps.
    int32 before = Server().BeepCount();
    Server().Beep();
    EXPECT_EQ(Server().BeepCount(), before + 1);
}

TEST_F(DisplayServerTest, TheFrontSurfaceHoldsOnlyWhatWasPresented)
{
    Recorder recorder;
    int32 id = MakeWindow(recorder, 10, 10, 40, 30);
    EXPECT_EQ(Server().PresentedSurface(id), nullptr) << "nothing presented yet";

    DisplaySurface drawn(40, 30);
    // Paints the whole surface by writing its memory directly. Cairo needs the flush before such
    // access and the dirty mark after it, or it may work with stale pixels. The stride is in
    // bytes, and dividing by 4 turns it into pixels.
    auto fill = [&](uint32 pixel) {
        std::lock_guard lock(drawn.Mutex());
        cairo_surface_flush(drawn.Cairo());
        auto* data = reinterpret_cast<uint32*>(cairo_image_surface_get_data(drawn.Cairo()));
        const int stride = cairo_image_surface_get_stride(drawn.Cairo()) / 4;
        for (int32 y = 0; y < drawn.Height(); y++)
            for (int32 x = 0; x < drawn.Width(); x++)
                data[y * stride + x] = pixel;
        cairo_surface_mark_dirty(drawn.Cairo());
    };
    fill(0xff0000);
    // The last two numbers are the right and bottom edges, not a size: columns 5 to 14 and rows 5
    // to 9 are copied.
    Server().Present(id, drawn, 5, 5, 14, 9);
    std::shared_ptr<DisplaySurface> front = Server().PresentedSurface(id);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->Width(), 40);
    EXPECT_EQ(front->Height(), 30);
    // Only the rectangle presented, edges included.
    EXPECT_EQ(front->PixelAt(5, 5), 0xff0000u);
    EXPECT_EQ(front->PixelAt(14, 9), 0xff0000u);
    EXPECT_EQ(front->PixelAt(15, 9), 0u);
    EXPECT_EQ(front->PixelAt(14, 10), 0u);
    EXPECT_EQ(front->PixelAt(4, 5), 0u);

    // Drawing on without presenting leaves the front as it was.
    fill(0x0000ff);
    EXPECT_EQ(front->PixelAt(5, 5), 0xff0000u);
    // The whole drawing is blue by now, but only the corner up to (2, 2) is presented, so (5, 5)
    // stays red. The front fetched earlier shows the change, so it is the same surface, updated in
    // place.
    Server().Present(id, drawn, 0, 0, 2, 2);
    EXPECT_EQ(front->PixelAt(1, 1), 0x0000ffu);
    EXPECT_EQ(front->PixelAt(5, 5), 0xff0000u);

    // A larger surface presented gives a larger front that keeps the old pixels.
    DisplaySurface larger(60, 30);
    // Only columns 50 to 59 of row 0 are presented, well away from the pixels checked below, so
    // their colours can only come from the old front.
    Server().Present(id, larger, 50, 0, 59, 0);
    // Fetched again because the larger front need not be the surface that front points to.
    std::shared_ptr<DisplaySurface> grown = Server().PresentedSurface(id);
    EXPECT_EQ(grown->Width(), 60);
    EXPECT_EQ(grown->PixelAt(5, 5), 0xff0000u);
    EXPECT_EQ(grown->PixelAt(1, 1), 0x0000ffu);
    Server().DestroyWindow(id);
    EXPECT_EQ(Server().PresentedSurface(id), nullptr);
}

// SDL, and the session bus library it asks for its input-method and screen-saver helpers,
// keep a few blocks from an initialisation that found no display; they are not ours.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    // LeakSanitizer calls this function by name, which is why it has C linkage and is kept and
    // exported. Each line of the string is one rule: a leak is ignored when its stack matches the
    // text after the colon.
    return "leak:libSDL2-2.0.so\nleak:libdbus-1.so\n";
}

/*
 * Drives windows with simulated mouse and keyboard input and checks which view gets each event, in
 * whose coordinates and in what order. Views record what they receive in their window's thread, so
 * a test sends input through the ViewHarness, waits until it is idle and locks the window before
 * reading the records. PollingView and TrackingView instead stay inside MouseDown until the button
 * is released; during that time their tests watch an atomic lastX rather than wait for idle.
 */
#include "platform/app/Message.h"
#include "platform/kernel/Time.h"
#include "platform/interface/Window.h"
#include "tests/interface/TestViews.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Two views side by side in a window whose top left is at (100, 50) on the screen: fLeft covers x
// 0 to 99 and fRight x 100 to 299. fInner sits at (50, 50) inside fRight, which is (150, 50) in
// the window and (250, 100) on the screen. The expected points in the tests follow from these
// numbers.
class InputTest : public testing::Test {
protected:
    void SetUp() override
    {
        fWindow = new BWindow(BRect(100, 50, 399, 249), "input", B_TITLED_WINDOW, 0);
        fLeft = new ScriptedView(BRect(0, 0, 99, 199), "left", B_FOLLOW_LEFT | B_FOLLOW_TOP,
                                 B_WILL_DRAW | B_NAVIGABLE);
        fRight = new ScriptedView(BRect(100, 0, 299, 199), "right",
                                  B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
        fInner = new ScriptedView(BRect(50, 50, 89, 89), "inner");
        fRight->AddChild(fInner);
        fWindow->AddChild(fLeft);
        fWindow->AddChild(fRight);
        fWindow->Show();
        fHarness.WaitUntilIdle();
    }

    // As a member, the harness exists before SetUp creates the window and stays until the test
    // body is done.
    ViewHarness fHarness;
    BWindow* fWindow = nullptr;
    ScriptedView* fLeft = nullptr;
    ScriptedView* fRight = nullptr;
    ScriptedView* fInner = nullptr;
};

} // namespace

TEST_F(InputTest, ClicksReachTheViewUnderThePointerInItsCoordinates)
{
    // Each point is the window's screen origin plus a point in the window, written out by hand so
    // that the test does not depend on the harness to convert it.
    fHarness.MouseDownOnScreen(BPoint(100 + 10, 50 + 20));
    fHarness.MouseUpOnScreen(BPoint(100 + 12, 50 + 21));
    // Window point (160, 60) less fRight's left edge of 100 and fInner's offset of (50, 50) gives
    // (10, 10).
    fHarness.MouseDownOnScreen(BPoint(100 + 160, 50 + 60)); // inside "inner"
    fHarness.MouseUpOnScreen(BPoint(100 + 160, 50 + 60));
    fHarness.MouseDownOnScreen(BPoint(100 + 250, 50 + 150));
    fHarness.MouseUpOnScreen(BPoint(100 + 250, 50 + 150));
    fHarness.WaitUntilIdle();

    ASSERT_TRUE(fWindow->Lock());
    ASSERT_EQ(fLeft->downs.size(), 1u);
    EXPECT_EQ(fLeft->downs[0], BPoint(10, 20));
    ASSERT_EQ(fLeft->ups.size(), 1u);
    EXPECT_EQ(fLeft->ups[0], BPoint(12, 21));
    ASSERT_EQ(fInner->downs.size(), 1u);
    EXPECT_EQ(fInner->downs[0], BPoint(10, 10)) << "a child's own coordinates";
    // Exactly one: the click on fInner must not be reported to its parent as well.
    ASSERT_EQ(fRight->downs.size(), 1u);
    EXPECT_EQ(fRight->downs[0], BPoint(150, 150));
    fWindow->Unlock();

    // A scrolled view gets points in its scrolled coordinates.
    ASSERT_TRUE(fWindow->Lock());
    // The view's top left corner now shows (0, 300), so (5, 305) is the spot 5 pixels right of and
    // below that corner.
    fLeft->ScrollTo(BPoint(0, 300));
    fWindow->Unlock();
    fHarness.Click(fLeft, BPoint(5, 305));
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    ASSERT_EQ(fLeft->downs.size(), 2u);
    EXPECT_EQ(fLeft->downs[1], BPoint(5, 305));
    fWindow->Unlock();
}

TEST_F(InputTest, TheButtonReleaseGoesToTheViewItWentDownIn)
{
    fHarness.MouseDown(fLeft, BPoint(50, 50));
    fHarness.MoveMouse(fRight, BPoint(20, 20));
    fHarness.MouseUp(fRight, BPoint(20, 20));
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    ASSERT_EQ(fLeft->ups.size(), 1u);
    // The release at (20, 20) in fRight is (120, 20) in the window. fLeft starts at the window's
    // origin, so it gets that same point, although x lies outside its own 0 to 99.
    EXPECT_EQ(fLeft->ups[0], BPoint(120, 20));
    EXPECT_TRUE(fRight->ups.empty());
    fWindow->Unlock();
}

TEST_F(InputTest, TransitCodesFollowThePointerAcrossViews)
{
    fHarness.MoveMouse(fLeft, BPoint(10, 10));
    fHarness.MoveMouse(fLeft, BPoint(20, 10));
    fHarness.MoveMouse(fRight, BPoint(10, 10));
    // The window ends at (399, 249) on the screen, so this move can only cause an exit.
    fHarness.MoveMouseOnScreen(BPoint(900, 700)); // off the window
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    std::vector<uint32> left, right;
    for (auto& move : fLeft->moves)
        left.push_back(move.second);
    for (auto& move : fRight->moves)
        right.push_back(move.second);
    // Four moves make five records, because the third is reported twice: as an exit to fLeft and
    // as an entry to fRight.
    EXPECT_EQ(left, (std::vector<uint32>{B_ENTERED_VIEW, B_INSIDE_VIEW, B_EXITED_VIEW}));
    EXPECT_EQ(right, (std::vector<uint32>{B_ENTERED_VIEW, B_EXITED_VIEW}));
    ASSERT_FALSE(fLeft->moves.empty());
    EXPECT_EQ(fLeft->moves[1].first, BPoint(20, 10));
    fWindow->Unlock();
}

TEST_F(InputTest, KeysReachTheFocusViewAndTabMovesTheFocus)
{
    ASSERT_TRUE(fWindow->Lock());
    fLeft->MakeFocus(true);
    EXPECT_TRUE(fLeft->IsFocus());
    EXPECT_EQ(fWindow->CurrentFocus(), fLeft);
    fWindow->Unlock();

    // Tab is not in this list because it would move the focus and send the remaining keys to
    // another view.
    const uint8 keys[] = {B_ENTER, B_LEFT_ARROW, B_RIGHT_ARROW, B_UP_ARROW, B_DOWN_ARROW,
                          B_PAGE_UP, B_PAGE_DOWN, B_HOME, B_END, B_BACKSPACE, B_ESCAPE};
    for (uint8 key : keys)
        fHarness.PressKey(key);
    fHarness.Type("aü");
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    // The two extra entries are "a" and "ü", so the eleven keys make 13 records and "ü" has index
    // 12, although it is two bytes long.
    ASSERT_EQ(fLeft->keys.size(), std::size(keys) + 2);
    for (size_t i = 0; i < std::size(keys); i++)
        EXPECT_EQ(fLeft->keys[i], std::string(1, char(keys[i]))) << i;
    EXPECT_EQ(fLeft->keys[std::size(keys) + 1], "ü") << "a character's bytes come together";
    fWindow->Unlock();

    fHarness.PressKey(B_TAB);
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fWindow->CurrentFocus(), fRight) << "Tab goes on to the next navigable view";
    EXPECT_FALSE(fLeft->IsFocus());
    fWindow->Unlock();
    // Pressed while fRight has the focus. The focus has to be back in fLeft before 'x' is handled,
    // which the last recorded key confirms.
    fHarness.PressKey(B_TAB, B_SHIFT_KEY);
    fHarness.PressKey('x');
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fWindow->CurrentFocus(), fLeft) << "Shift+Tab goes back";
    EXPECT_EQ(fLeft->keys.back(), "x");
    // This one Tab is the Shift+Tab; the first Tab was pressed while fLeft still had the focus.
    EXPECT_EQ(fRight->keys, (std::vector<std::string>{"\t"}));
    fWindow->Unlock();
}

namespace {

class ShortcutWindow : public BWindow {
public:
    ShortcutWindow() : BWindow(BRect(0, 0, 99, 99), "shortcuts", B_TITLED_WINDOW, 0) {}
    std::vector<uint32> received;
    void MessageReceived(BMessage* message) override
    {
        // Takes only the shortcut's message and leaves the rest to BWindow, so the window's normal
        // message handling keeps working.
        if (message->what == FourCC("SAVE"))
            received.push_back(message->what);
        else
            BWindow::MessageReceived(message);
    }
};

} // namespace

TEST(ShortcutTest, CommandKeysGoToShortcutsBeforeTheFocusView)
{
    ViewHarness harness;
    auto* window = new ShortcutWindow;
    auto* view = new ScriptedView(window->Bounds(), "view");
    window->AddChild(view);
    // No modifier is given, yet the shortcut answers to Command: that key is implied. The test
    // presses a small 's', so the match must not depend on case.
    window->AddShortcut('S', 0, new BMessage(FourCC("SAVE")));
    view->MakeFocus(true);
    window->Show();
    harness.WaitUntilIdle();
    // Three cases in a row: a claimed Command key goes to the window, an unclaimed one to the
    // view, and a plain 's' to the view because it lacks Command.
    harness.PressKey('s', B_COMMAND_KEY);
    harness.PressKey('d', B_COMMAND_KEY);
    harness.PressKey('s');
    harness.WaitUntilIdle();
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(window->received, (std::vector<uint32>{FourCC("SAVE")}));
    EXPECT_EQ(view->keys, (std::vector<std::string>{"d", "s"}))
        << "a Command key no shortcut claims reaches the focus view";
    window->Unlock();
}

namespace {

// Polls the mouse inside MouseDown while the button is held, as a drag loop does.
class PollingView : public BView {
public:
    PollingView(BRect frame) : BView(frame, "poller", B_FOLLOW_ALL_SIDES, B_WILL_DRAW) {}

    // Atomic because the test's thread reads it while MouseDown is still looping. The other fields
    // are read only after the loop has ended, with the window locked.
    std::atomic<float> lastX{-1};
    std::vector<BPoint> polled;
    BPoint released;
    int32 rounds = 0;
    int32 drawsWhileHeld = 0;
    bool held = false;

    void Draw(BRect update) override
    {
        // Draw can run in the middle of MouseDown, when the loop's own invalidation is handled;
        // held tells those redraws from the ordinary ones.
        if (held)
            drawsWhileHeld++;
        SetHighColor(255, 255, 255);
        FillRect(update);
    }

    void MouseDown(BPoint where) override
    {
        BPoint point = where;
        uint32 buttons = 0;
        held = true;
        // The condition comes last so that the poll reporting the release is still drawn and
        // recorded, and point keeps the release position afterwards.
        do {
            // A drag loop erases the line it drew before by invalidating it.
            Invalidate(BRect(point.x, 0, point.x, 20));
            SetHighColor(0, 0, 0);
            // Pauses for 2000 microseconds so that the loop does not take a whole processor while
            // the button is held.
            snooze(2000);
            GetMouse(&point, &buttons, true);
            StrokeLine(BPoint(point.x, 0), BPoint(point.x, 20));
            polled.push_back(point);
            // Stored after the line is drawn and the point recorded, so a test that reads 80 knows
            // both have happened for x = 80.
            lastX = point.x;
            rounds++;
        } while (buttons != 0);
        held = false;
        released = point;
    }
};

} // namespace

TEST(GetMouseTest, PollingFollowsThePointerUntilTheButtonIsReleased)
{
    ViewHarness harness;
    auto* window = new BWindow(BRect(40, 30, 239, 129), "poll", B_TITLED_WINDOW, 0);
    auto* view = new PollingView(window->Bounds());
    window->AddChild(view);
    window->Show();
    harness.WaitUntilIdle();

    // The screen points are worked out before the button goes down, because from then on the
    // window's thread stays inside MouseDown.
    const BPoint down = harness.ScreenPoint(view, BPoint(10, 10));
    const BPoint drag = harness.ScreenPoint(view, BPoint(80, 12));
    const BPoint release = harness.ScreenPoint(view, BPoint(150, 90));
    harness.MouseDownOnScreen(down);
    harness.MoveMouseOnScreen(drag);
    // The window is busy in its loop now; wait until the loop has seen the pointer move.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The deadline turns a loop that misses the move into a failed check instead of a hanging
    // test.
    while (view->lastX.load() != 80 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FLOAT_EQ(view->lastX.load(), 80);
    harness.MoveMouseOnScreen(release);
    harness.MouseUpOnScreen(release);
    harness.WaitUntilIdle();

    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(view->released, BPoint(150, 90)) << "the last poll sees where the button came up";
    // One round saw x = 80 with the button down and a later one saw the release, so there are at
    // least two.
    EXPECT_GT(view->rounds, 1);
    EXPECT_GT(view->drawsWhileHeld, 0) << "what the loop invalidated was redrawn during it";
    window->Unlock();
    // The line drawn at the last position shows; the one at the first position was erased.
    EXPECT_EQ(harness.ColorAt(view, BPoint(150, 10)), make_color(0, 0, 0));
    EXPECT_EQ(harness.ColorAt(view, BPoint(80, 10)), make_color(255, 255, 255));
    ASSERT_TRUE(window->Lock());
    window->Unlock();
}

namespace {

// Tracks a rectangle while the button is held, as a column drag does.
class TrackingView : public BView {
public:
    TrackingView(BRect frame) : BView(frame, "tracker", B_FOLLOW_ALL_SIDES, B_WILL_DRAW) {}

    std::atomic<float> lastX{-1};
    BRect tracked;

    void Draw(BRect update) override
    {
        SetHighColor(255, 255, 255);
        FillRect(update);
    }

    void MouseDown(BPoint where) override
    {
        // The pointer holds the top left corner of a rectangle reaching 20 right and 10 down: a
        // press at (10, 10) starts with (10, 10, 30, 20), and moving to (80, 12) gives (80, 12,
        // 100, 22).
        BeginRectTracking(BRect(where.x, where.y, where.x + 20, where.y + 10));
        BPoint point;
        uint32 buttons = 0;
        do {
            snooze(2000);
            GetMouse(&point, &buttons, true);
            // Read after GetMouse, so that the rectangle belongs to the same poll as lastX, and
            // stored first, so that it is current once lastX changes.
            tracked = TrackingRect();
            lastX = point.x;
        } while (buttons != 0);
        EndRectTracking();
    }
};

} // namespace

TEST(RectTrackingTest, TheOutlineFollowsThePointerAndGoesAgain)
{
    ViewHarness harness;
    auto* window = new BWindow(BRect(40, 30, 239, 129), "track", B_TITLED_WINDOW, 0);
    auto* view = new TrackingView(window->Bounds());
    window->AddChild(view);
    window->Show();
    harness.WaitUntilIdle();

    const BPoint down = harness.ScreenPoint(view, BPoint(10, 10));
    const BPoint drag = harness.ScreenPoint(view, BPoint(80, 12));
    harness.MouseDownOnScreen(down);
    harness.MoveMouseOnScreen(drag);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (view->lastX.load() != 80 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FLOAT_EQ(view->lastX.load(), 80);
    // The window is in its loop: look at the screen only.
    const rgb_color black = make_color(0, 0, 0), white = make_color(255, 255, 255);
    // The points are the top left corner, the bottom right corner, the middle of the top edge, the
    // inside and the corner where the tracking began.
    EXPECT_EQ(harness.ColorAt(window, 80, 12), black) << "the outline moved with the pointer";
    EXPECT_EQ(harness.ColorAt(window, 100, 22), black);
    EXPECT_EQ(harness.ColorAt(window, 90, 12), black);
    EXPECT_EQ(harness.ColorAt(window, 90, 17), white) << "inside the outline";
    EXPECT_EQ(harness.ColorAt(window, 10, 10), white) << "the outline left its first place";
    harness.MouseUpOnScreen(drag);
    harness.WaitUntilIdle();

    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(view->tracked, BRect(80, 12, 100, 22));
    EXPECT_FALSE(view->IsRectTracking());
    window->Unlock();
    EXPECT_EQ(harness.ColorAt(window, 80, 12), white) << "ending the tracking puts the pixels back";
    EXPECT_EQ(harness.ColorAt(window, 100, 22), white);
}

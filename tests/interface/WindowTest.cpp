/*
 * Runs windows against a display server and compares both sides: the frames, views and recorded
 * hook calls the window holds, and the frame, visibility and pixels the server holds. Each test
 * builds a ViewHarness first, then creates its window with new and shows it. After Show or an
 * injected event it calls WaitUntilIdle, because the work is done outside the test's own thread.
 * Hook records and view frames of a shown window are read between Lock and Unlock.
 */
#include "platform/interface/Window.h"
#include "platform/display/DisplayServer.h"
#include "tests/interface/TestViews.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class RecordingWindow : public BWindow
{
public:
    RecordingWindow(BRect frame, uint32 flags = 0)
        : BWindow(frame, "temp", B_DOCUMENT_WINDOW, flags)
    {
    }
    std::vector<std::pair<float, float>> resizes;
    std::vector<BPoint> moves;
    std::vector<bool> activations;
    // The answer given to a close request. Set it before Show or under the window's lock, as the
    // hook reads it while the window runs.
    bool allowQuit = true;
    void FrameResized(float width, float height) override { resizes.push_back({width, height}); }
    void FrameMoved(BPoint where) override { moves.push_back(where); }
    void WindowActivated(bool active) override { activations.push_back(active); }
    bool QuitRequested() override { return allowQuit; }
};

} // namespace

TEST(WindowTest, FrameBoundsTitleAndTheDisplay)
{
    ViewHarness harness(1024, 768);
    auto* window = new RecordingWindow(BRect(20, 30, 509, 305));
    // Edges are inclusive and bounds start at the origin: 509 - 20 = 489 wide and 305 - 30 = 275
    // high.
    EXPECT_EQ(window->Bounds(), BRect(0, 0, 489, 275));
    EXPECT_TRUE(window->IsHidden());
    window->SetTitle("Lumora Editor");
    EXPECT_STREQ(window->Title(), "Lumora Editor");

    // The editor's layout: the screen inset by 100, then moved 50 in.
    BRect inset(0, 0, 1023, 767);
    // Leaves (100, 100, 923, 667). The right and bottom edges are passed on as the new size, so
    // the window becomes 923 wide, not the inset's own 823.
    inset.InsetBy(100, 100);
    window->ResizeTo(inset.right, inset.bottom);
    window->MoveTo(50, 50);
    EXPECT_EQ(window->Frame(), BRect(50, 50, 50 + 923, 50 + 667));
    window->Show();
    harness.WaitUntilIdle();

    int32 left, top, width, height;
    ASSERT_TRUE(
        DisplayServer::Default().WindowFrame(window->DisplayId(), &left, &top, &width, &height));
    EXPECT_EQ(left, 50);
    EXPECT_EQ(top, 50);
    // The server counts pixels where BRect holds the distance between edges, so 923 becomes 924
    // and 667 becomes 668.
    EXPECT_EQ(width, 924);
    EXPECT_EQ(height, 668);
    EXPECT_TRUE(DisplayServer::Default().IsWindowShown(window->DisplayId()));

    ASSERT_TRUE(window->Lock());
    // Only the last size and position are compared, which leaves the number of earlier notices
    // open. The activations, in contrast, must be exactly one.
    EXPECT_EQ(window->resizes.back(), std::make_pair(923.0f, 667.0f));
    EXPECT_EQ(window->moves.back(), BPoint(50, 50));
    EXPECT_EQ(window->activations, (std::vector<bool>{true})) << "a window that shows is active";
    // Two calls to Hide need two calls to Show: after the first Show one Hide is still
    // outstanding.
    window->Hide();
    window->Hide();
    window->Show();
    EXPECT_TRUE(window->IsHidden()) << "Hide and Show nest";
    window->Show();
    EXPECT_FALSE(window->IsHidden());
    window->Unlock();
}

TEST(WindowTest, ViewTreeQueries)
{
    ViewHarness harness;
    auto* window = new BWindow(BRect(0, 0, 199, 99), "tree", B_TITLED_WINDOW, B_NOT_RESIZABLE);
    auto* backdrop = new ScriptedView(window->Bounds(), "backdrop");
    auto* header = new ScriptedView(BRect(10, 0, 199, 20), "Header");
    auto* sider = new ScriptedView(BRect(0, 21, 9, 99), "Sider");
    window->AddChild(backdrop);
    backdrop->AddChild(header);
    backdrop->AddChild(sider);
    EXPECT_EQ(window->CountChildren(), 1);
    EXPECT_EQ(window->ChildAt(0), backdrop);
    EXPECT_EQ(window->ChildAt(1), nullptr);
    // The search by name goes below the window's direct children, since backdrop is the only one
    // of those.
    EXPECT_EQ(window->FindView("Sider"), sider);
    EXPECT_EQ(window->FindView("Header"), header);
    EXPECT_EQ(window->FindView("Entries"), nullptr);
    EXPECT_EQ(backdrop->CountChildren(), 2);
    EXPECT_EQ(backdrop->ChildAt(1), sider);
    EXPECT_EQ(header->NextSibling(), sider);
    EXPECT_EQ(sider->Parent(), backdrop);
    EXPECT_EQ(header->Window(), window);
    // The point lies in backdrop as well as in sider, which spans 0 to 9 across and 21 to 99 down;
    // the deepest view wins.
    EXPECT_EQ(window->FindView(BPoint(5, 50)), sider);
    EXPECT_EQ(sider->ConvertToScreen(BPoint(0, 0)), BPoint(0, 21));

    // Removal cuts both links, to parent and to window, and hands the view back to the test, which
    // must delete it. A second call has no parent to leave and returns false.
    EXPECT_TRUE(sider->RemoveSelf());
    EXPECT_EQ(sider->Window(), nullptr);
    EXPECT_EQ(sider->Parent(), nullptr);
    EXPECT_EQ(window->FindView("Sider"), nullptr);
    EXPECT_FALSE(sider->RemoveSelf());
    delete sider;
    window->Show();
    harness.WaitUntilIdle();
}

TEST(WindowTest, ResizingModesAfterTheWindowResizes)
{
    // A resizing mode with the frame it must lead to. An edge that follows right or bottom shifts
    // by the full growth, 49 + 100 = 149; a centred view shifts by half, 10 + 50 = 60 across and
    // 10 + 25 = 35 down.
    struct Case
    {
        uint32 mode;
        BRect after;
    };
    // Every view starts as (10, 10, 49, 29) in a window 200 × 100 that grows by 100 × 50.
    const Case cases[] = {
        {B_FOLLOW_LEFT | B_FOLLOW_TOP, {10, 10, 49, 29}},
        {B_FOLLOW_RIGHT | B_FOLLOW_TOP, {110, 10, 149, 29}},
        {B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, {10, 10, 149, 29}},
        {B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, {60, 35, 99, 54}},
        {B_FOLLOW_LEFT | B_FOLLOW_BOTTOM, {10, 60, 49, 79}},
        {B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, {10, 10, 49, 79}},
        {B_FOLLOW_ALL_SIDES, {10, 10, 149, 79}},
        {B_FOLLOW_NONE, {10, 10, 49, 29}},
    };
    // The same table must hold whether the program resizes the window or the display reports a new
    // size.
    for (bool fromDesktop : {false, true}) {
        ViewHarness harness;
        auto* window = new BWindow(BRect(0, 0, 199, 99), "modes", B_DOCUMENT_WINDOW, 0);
        std::vector<ScriptedView*> views;
        for (const Case& test : cases) {
            // The views share one name and one frame, so only their order in the vector ties each
            // to its case.
            auto* view = new ScriptedView(BRect(10, 10, 49, 29), "v", test.mode,
                                          B_WILL_DRAW | B_FRAME_EVENTS);
            window->AddChild(view);
            views.push_back(view);
        }
        // A child of a view that follows all sides follows its own parent in turn.
        auto* outer = new ScriptedView(window->Bounds(), "outer", B_FOLLOW_ALL_SIDES);
        // Its frame is in outer's coordinates. Outer grows by 100 × 50, so (0, 0, 9, 9) ends at
        // (100, 50, 109, 59).
        auto* nested =
            new ScriptedView(BRect(0, 0, 9, 9), "nested", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
        outer->AddChild(nested);
        window->AddChild(outer);
        window->Show();
        harness.WaitUntilIdle();

        if (fromDesktop) {
            InputEvent resize;
            resize.kind = InputEvent::Kind::WindowResized;
            resize.window = window->DisplayId();
            // The event carries pixel counts: 300 × 150 gives bounds of 299 × 149, the same as
            // ResizeBy(100, 50) from 199 × 99.
            resize.width = 300;
            resize.height = 150;
            DisplayServer::Default().Inject(resize);
            harness.WaitUntilIdle();
            ASSERT_TRUE(window->Lock());
        } else {
            ASSERT_TRUE(window->Lock());
            window->ResizeBy(100, 50);
        }
        EXPECT_EQ(window->Bounds(), BRect(0, 0, 299, 149));
        for (size_t i = 0; i < std::size(cases); i++) {
            EXPECT_EQ(views[i]->Frame(), cases[i].after) << "mode " << std::hex << cases[i].mode;
            // The starting size is 39 × 19. A view that only moves, such as (110, 10, 149, 29),
            // keeps it and must get no resize notice; the others get exactly one.
            bool sizeChanged = cases[i].after.Width() != 39 || cases[i].after.Height() != 19;
            EXPECT_EQ(views[i]->resizes.size(), sizeChanged ? 1u : 0u);
        }
        EXPECT_EQ(nested->Frame(), BRect(100, 50, 109, 59));
        window->Unlock();
    }
}

TEST(WindowTest, CloseRequestAsksQuitRequested)
{
    ViewHarness harness;
    auto* window = new RecordingWindow(BRect(0, 0, 99, 99));
    window->allowQuit = false;
    window->Show();
    harness.WaitUntilIdle();
    InputEvent close;
    close.kind = InputEvent::Kind::CloseRequested;
    close.window = window->DisplayId();
    DisplayServer::Default().Inject(close);
    harness.WaitUntilIdle();
    ASSERT_TRUE(window->Lock()) << "a window that refuses stays";
    // Kept aside because the window object must not be touched once it has agreed to close; the
    // server is then asked by id alone.
    int32 id = window->DisplayId();
    window->allowQuit = true;
    window->Unlock();
    DisplayServer::Default().Inject(close);
    harness.WaitUntilIdle();
    int32 left, top, width, height;
    EXPECT_FALSE(DisplayServer::Default().WindowFrame(id, &left, &top, &width, &height))
        << "a window that agrees is gone from the display";
}

TEST(WindowTest, AWindowKeepsItsDisplayServerUntilItsThreadIsGone)
{
    ViewHarness harness(1024, 768);
    auto* window = new BWindow(BRect(20, 30, 119, 79), "kept", B_TITLED_WINDOW, 0);
    auto* view = new BView(window->Bounds(), "canvas", B_FOLLOW_ALL, B_WILL_DRAW);
    window->AddChild(view);
    window->Show();
    harness.WaitUntilIdle();
    // A weak pointer lets the test see the server's end without prolonging its life.
    std::weak_ptr<DisplayServer> first = DisplayServer::Shared();

    // Stopped while the window lives, the server still takes what the window presents.
    DisplayServer::Stop();
    ASSERT_TRUE(window->Lock());
    view->SetHighColor(255, 0, 0);
    view->FillRect(BRect(0, 0, 9, 9));
    // Comes before the surface is read, so that the fill has been presented by then.
    window->Sync();
    window->Unlock();
    {
        // The block limits this strong reference. Held any longer, it would keep the server alive
        // and the wait below could not succeed.
        std::shared_ptr<DisplayServer> server = first.lock();
        ASSERT_NE(server, nullptr);
        std::shared_ptr<DisplaySurface> front = server->PresentedSurface(window->DisplayId());
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(front->PixelAt(5, 5), 0xff0000u);
    }

    // Once the window's thread has let go, nothing holds the server.
    ASSERT_TRUE(window->Lock());
    // Quit is called with the lock held and ends the window, so no Unlock follows.
    window->Quit();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The window's thread ends in its own time, so the test polls; the deadline turns a server
    // that is still held into a failure instead of a hang.
    while (!first.expired() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(first.expired());
}

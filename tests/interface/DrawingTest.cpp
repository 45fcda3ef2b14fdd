/*
 * Checks which pixels view drawing reaches: edges, rounding, clipping, scrolling, updates, child
 * views, patterns and bitmaps. Most tests hand Open a function that the ScriptedView runs when it
 * draws, then compare chosen window pixels with the colours expected there. The function stays
 * with the view and runs again on later updates, which the scrolling and invalidation tests depend
 * on.
 */
#include "platform/interface/Bitmap.h"
#include "platform/interface/Window.h"
#include "tests/interface/TestViews.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr rgb_color kWhite = {255, 255, 255, 255};
constexpr rgb_color kBlack = {0, 0, 0, 255};
constexpr rgb_color kRed = {255, 0, 0, 255};

// Leaves alpha out, so the comparisons made through it look at red, green and blue only, and a
// failure prints readable numbers.
std::string Describe(rgb_color color)
{
    return std::to_string(color.red) + "," + std::to_string(color.green) + "," +
           std::to_string(color.blue);
}

// A window with one view filling it, drawn by the test's function.
class DrawingTest : public testing::Test {
protected:
    // The first update is over when this returns, so pixels can be read at once. The default frame
    // is 100 by 80 pixels, which gives the view bounds from (0, 0) to (99, 79).
    ScriptedView* Open(std::function<void(ScriptedView*, BRect)> draw,
                       BRect frame = BRect(100, 100, 199, 179))
    {
        fWindow = new BWindow(frame, "drawing", B_TITLED_WINDOW, 0);
        auto* view = new ScriptedView(fWindow->Bounds(), "canvas");
        view->SetViewColor(kWhite);
        // Must be set before Show, as the window's thread may draw at any time after it.
        view->onDraw = std::move(draw);
        fWindow->AddChild(view);
        fWindow->Show();
        fHarness.WaitUntilIdle();
        return view;
    }

    // Takes window coordinates. They equal the view's own as long as the view fills the window and
    // is not scrolled.
    rgb_color At(int32 x, int32 y) { return fHarness.ColorAt(fWindow, x, y); }

    struct PixelCheck {
        int32 x, y;
        rgb_color color;
    };
    // Goes on after a mismatch and names the point, since all the checks share one source line.
    void ExpectPixels(const std::vector<PixelCheck>& checks)
    {
        for (const PixelCheck& check : checks)
            EXPECT_EQ(Describe(At(check.x, check.y)), Describe(check.color))
                << "at " << check.x << "," << check.y;
    }

    ViewHarness fHarness;
    BWindow* fWindow = nullptr;
};

} // namespace

TEST_F(DrawingTest, LinesAndRectanglesCoverTheirEdgePixels)
{
    // Coordinates name pixels and both ends count: the line from 0 to 10 covers eleven pixels, so
    // (10, 0) is black and (11, 0) white.
    Open([](ScriptedView* view, BRect) {
        view->SetHighColor(kBlack);
        view->StrokeLine(BPoint(0, 0), BPoint(10, 0));
        view->StrokeLine(BPoint(0, 2), BPoint(0, 12));
        view->SetHighColor(kRed);
        view->FillRect(BRect(20, 20, 40, 40));
        view->SetHighColor(0, 0, 255);
        view->StrokeRect(BRect(50, 5, 60, 10));
        // A line whose end is given before its start covers the same pixels.
        view->SetHighColor(0, 128, 0);
        view->StrokeLine(BPoint(80, 30), BPoint(70, 30));
    });
    const rgb_color blue = {0, 0, 255, 255}, green = {0, 128, 0, 255};
    // Points on both sides of an edge pin its place: (40, 40) is red and (41, 40) white. (55, 7)
    // shows that StrokeRect leaves its inside alone.
    ExpectPixels({
        {0, 0, kBlack}, {10, 0, kBlack}, {11, 0, kWhite}, {5, 1, kWhite},
        {0, 2, kBlack}, {0, 12, kBlack}, {0, 13, kWhite}, {1, 7, kWhite},
        {20, 20, kRed}, {40, 40, kRed}, {41, 40, kWhite}, {40, 41, kWhite}, {19, 30, kWhite},
        {50, 5, blue}, {60, 10, blue}, {55, 5, blue}, {50, 8, blue}, {55, 7, kWhite},
        {61, 10, kWhite}, {60, 11, kWhite},
        {69, 30, kWhite}, {70, 30, green}, {80, 30, green}, {81, 30, kWhite},
    });
}

TEST_F(DrawingTest, FractionalCoordinatesGoToTheNearestPixel)
{
    Open([](ScriptedView* view, BRect) {
        view->SetHighColor(kBlack);
        // Each edge is rounded by itself, a half going up: 10.4 to 10, 12.6 to 13, 10.5 to 11 and
        // 12.4 to 12. That makes columns 10 to 13 and rows 11 to 12.
        view->FillRect(BRect(10.4f, 10.5f, 12.6f, 12.4f));
    });
    ExpectPixels({
        {9, 11, kWhite}, {10, 11, kBlack}, {13, 11, kBlack}, {14, 11, kWhite},
        {11, 10, kWhite}, {11, 11, kBlack}, {11, 12, kBlack}, {11, 13, kWhite},
    });
}

TEST_F(DrawingTest, ColoursArriveExactly)
{
    const rgb_color colours[] = {{1, 2, 3, 255}, {230, 230, 255, 255}, {179, 179, 179, 255},
                                 {128, 128, 128, 255}, {254, 0, 127, 255}};
    Open([&](ScriptedView* view, BRect) {
        float x = 0;
        for (rgb_color colour : colours) {
            view->SetHighColor(colour);
            // With inclusive edges x to x + 9 is ten pixels, so the squares meet without
            // overlapping and x = i * 10 + 5 falls inside square i.
            view->FillRect(BRect(x, 0, x + 9, 9));
            x += 10;
        }
    });
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(Describe(At(i * 10 + 5, 5)), Describe(colours[i]));
}

TEST_F(DrawingTest, ClippingRegionLimitsDrawingUntilTheUpdateEnds)
{
    // Filled by the window's thread during the update and read after Open has waited for it.
    BRegion reported;
    ScriptedView* view = Open([&](ScriptedView* view, BRect) {
        BRegion clip;
        clip.Include(BRect(0, 0, 9, 9));
        clip.Include(BRect(30, 0, 39, 9));
        view->ConstrainClippingRegion(&clip);
        view->GetClippingRegion(&reported);
        view->SetHighColor(kBlack);
        // Spans both clip squares and the gap between them, so the white at x = 10 and x = 29 is
        // the work of the clip.
        view->FillRect(BRect(0, 0, 60, 20));
    });
    ExpectPixels({{0, 0, kBlack}, {9, 9, kBlack}, {10, 5, kWhite}, {29, 5, kWhite},
                  {30, 0, kBlack}, {39, 9, kBlack}, {40, 5, kWhite}, {5, 10, kWhite}});
    // Two squares of 10 by 10 pixels, 100 + 100.
    EXPECT_EQ(reported.Area(), 200);
    EXPECT_TRUE(reported.Contains(BPoint(35, 5)));

    // Drawing outside an update is clipped to the view only.
    ASSERT_TRUE(fWindow->Lock());
    BRegion afterwards;
    view->GetClippingRegion(&afterwards);
    view->SetHighColor(kRed);
    // Drawn directly and not by the view's function, so a later update of this area would not
    // paint it again.
    view->FillRect(BRect(50, 50, 52, 52));
    fWindow->Unlock();
    fHarness.WaitUntilIdle();
    EXPECT_EQ(afterwards.Frame(), view->Bounds());
    EXPECT_EQ(Describe(At(51, 51)), Describe(kRed));
}

TEST_F(DrawingTest, ScrolledBoundsMoveTheDrawing)
{
    ScriptedView* view = Open([](ScriptedView* view, BRect) {
        view->SetHighColor(kBlack);
        view->FillRect(BRect(40, 30, 41, 31));
    });
    EXPECT_EQ(Describe(At(40, 30)), Describe(kBlack));
    ASSERT_TRUE(fWindow->Lock());
    // Scrolling moves the view's coordinates, not its place: a window point is the view point less
    // the top left of the bounds, here (40, 30) - (30, 20) = (10, 10). The drawing function keeps
    // its numbers and its square appears there.
    view->ScrollTo(BPoint(30, 20));
    EXPECT_EQ(view->Bounds(), BRect(30, 20, 129, 99));
    EXPECT_EQ(view->Frame(), BRect(0, 0, 99, 79)) << "scrolling leaves the frame";
    EXPECT_EQ(view->ConvertToWindow(BPoint(40, 30)), BPoint(10, 10));
    fWindow->Unlock();
    fHarness.WaitUntilIdle();
    ExpectPixels({{10, 10, kBlack}, {11, 11, kBlack}, {40, 30, kWhite}, {12, 10, kWhite}});
}

TEST_F(DrawingTest, UpdatesDrawOnlyWhatWasInvalidated)
{
    // Fills just the rectangle it is given, so the red on the screen shows how far an update
    // reached.
    ScriptedView* view = Open([](ScriptedView* view, BRect update) {
        view->SetHighColor(kRed);
        view->FillRect(update);
    });
    ASSERT_FALSE(view->updates.empty());
    EXPECT_EQ(view->updates.back(), view->Bounds()) << "showing draws the whole view";

    ASSERT_TRUE(fWindow->Lock());
    // Done under the lock, as the window's thread adds to this list when it draws.
    view->updates.clear();
    // Paint the view white behind the update's back; only the invalidated part comes back.
    view->SetHighColor(kWhite);
    view->FillRect(view->Bounds());
    view->Invalidate(BRect(10, 10, 19, 14));
    // Both calls fall under one lock, so the window's thread cannot draw between them.
    view->Invalidate(BRect(15, 12, 30, 20));
    fWindow->Unlock();
    fHarness.WaitUntilIdle();
    ASSERT_EQ(view->updates.size(), 1u) << "invalidations are collected into one update";
    EXPECT_EQ(view->updates[0], BRect(10, 10, 30, 20));
    // The reported rectangle encloses both invalidated parts, but drawing is clipped to the parts
    // themselves: (20, 10) lies inside the enclosing rectangle and in neither part, so it stays
    // white.
    ExpectPixels({{10, 10, kRed}, {19, 14, kRed}, {30, 20, kRed}, {20, 10, kWhite},
                  {10, 15, kWhite}, {9, 10, kWhite}});
}

TEST_F(DrawingTest, ViewColourFillsAndChildrenCoverTheirParent)
{
    fWindow = new BWindow(BRect(0, 0, 99, 99), "tree", B_TITLED_WINDOW, 0);
    auto* parent = new ScriptedView(fWindow->Bounds(), "parent");
    parent->SetViewColor(179, 179, 179);
    parent->onDraw = [](ScriptedView* view, BRect) {
        view->SetHighColor(kBlack);
        // Fills the area under the children too, so the blue at (10, 10) shows that a child wins
        // over its parent's drawing.
        view->FillRect(view->Bounds());
    };
    auto* child = new ScriptedView(BRect(10, 10, 29, 29), "child", B_FOLLOW_LEFT | B_FOLLOW_TOP, 0);
    child->SetViewColor(0, 0, 255);
    parent->AddChild(child);
    auto* backdrop = new ScriptedView(BRect(50, 50, 70, 70), "backdrop", B_FOLLOW_NONE, 0);
    backdrop->SetViewColor(200, 200, 200);
    fWindow->AddChild(parent);
    // Added after the parent, which it overlaps as a sibling, so it stands in front and (50, 50)
    // shows its grey.
    fWindow->AddChild(backdrop);
    fWindow->Show();
    fHarness.WaitUntilIdle();
    ExpectPixels({{5, 5, kBlack}, {10, 10, {0, 0, 255, 255}}, {29, 29, {0, 0, 255, 255}},
                  {30, 30, kBlack}, {50, 50, {200, 200, 200, 255}}, {70, 70, {200, 200, 200, 255}}});
    EXPECT_TRUE(child->updates.empty()) << "a view without B_WILL_DRAW is only filled";
}

TEST_F(DrawingTest, PatternsAndDrawingModes)
{
    Open([](ScriptedView* view, BRect) {
        view->SetHighColor(kBlack);
        view->SetLowColor(kRed);
        view->FillRect(BRect(0, 0, 7, 7), B_MIXED_COLORS);
        view->SetDrawingMode(B_OP_OVER);
        // B_OP_OVER draws the high pixels of a pattern and leaves the rest as it was: (11, 0)
        // stays white where the copy mode made (1, 0) red. B_SOLID_LOW has no high pixels, so in
        // this mode the next fill changes nothing.
        view->FillRect(BRect(10, 0, 17, 7), B_MIXED_COLORS);
        view->FillRect(BRect(20, 0, 27, 7), B_SOLID_LOW);
        view->SetDrawingMode(B_OP_COPY);
        view->FillRect(BRect(30, 0, 37, 7), B_SOLID_LOW);
    });
    // B_MIXED_COLORS starts with a high pixel at the window's (0, 0) and alternates.
    ExpectPixels({{0, 0, kBlack}, {1, 0, kRed}, {0, 1, kRed}, {1, 1, kBlack},
                  {10, 0, kBlack}, {11, 0, kWhite}, {20, 0, kWhite}, {30, 0, kRed}});
}

TEST_F(DrawingTest, BitmapsDrawAtTheirPointAndOverSkipsTransparentPixels)
{
    BBitmap bitmap(BRect(0, 0, 3, 1), B_CMAP8);
    ASSERT_EQ(bitmap.InitCheck(), B_OK);
    // The eight bytes below are two rows of four only if the rows carry no padding.
    ASSERT_EQ(bitmap.BytesPerRow(), 4);
    const uint8 bits[8] = {0, 215, 5, B_TRANSPARENT_MAGIC_CMAP8, 180, 180, 180, 180};
    bitmap.SetBits(bits, 8, 0, B_CMAP8);
    Open([&](ScriptedView* view, BRect) {
        // Runs in the default copy mode, which also writes the transparent pixel: (13, 10) gets
        // B_TRANSPARENT_COLOR, while (13, 20), drawn in the over mode, keeps the white behind it.
        view->DrawBitmap(&bitmap, BPoint(10, 10));
        view->SetDrawingMode(B_OP_OVER);
        view->DrawBitmap(&bitmap, BPoint(10, 20));
    });
    // Asked of the bitmap, so the test does not repeat the colour map's value for index 180.
    const rgb_color b180 = bitmap.ColorAt(0, 1);
    ExpectPixels({
        {10, 10, kBlack}, {11, 10, kWhite}, {12, 10, {0, 0, 255, 255}},
        {13, 10, {B_TRANSPARENT_COLOR.red, B_TRANSPARENT_COLOR.green, B_TRANSPARENT_COLOR.blue, 255}},
        {10, 11, b180}, {13, 11, b180}, {14, 10, kWhite}, {10, 12, kWhite},
        {13, 20, kWhite}, {12, 20, {0, 0, 255, 255}},
    });
}

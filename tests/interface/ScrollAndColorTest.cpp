/*
 * Sends real input to a scroll view with two bars and to a colour control, both in one shown
 * window, and checks the effect at the far end: the origin of the target's bounds for scrolling,
 * the value and the recorded messages for colours. The tests read geometry with the window locked,
 * unlock it before sending input, wait until the harness is idle, and only then read the result.
 * The scroll positions in the long test build on each other, so its steps cannot be reordered.
 */
#include "platform/app/Message.h"
#include "platform/display/DisplayServer.h"
#include "platform/interface/ColorControl.h"
#include "platform/interface/Screen.h"
#include "platform/interface/ScrollBar.h"
#include "platform/interface/ScrollView.h"
#include "platform/interface/Window.h"
#include "tests/interface/RecorderFixture.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr uint32 kHighlight = FourCC("HILI");

class ScrollAndColorTest : public RecorderFixture
{
protected:
    void SetUp() override
    {
        fWindow = new BWindow(BRect(50, 50, 449, 349), "scroll", B_TITLED_WINDOW, 0);
        // The grid's place in the editor window: 14 units left for the bars.
        fTarget = new BView(BRect(75, 20, 385, 285), "Entries", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
        // With both bars and no border the scroll view starts where the target was and reaches 14
        // units further: 385 + 14 = 399 and 285 + 14 = 299, the far edges of the window's own
        // bounds.
        fScrollView =
            new BScrollView("ScrollView", fTarget, B_FOLLOW_ALL_SIDES, 0, true, true, B_NO_BORDER);
        fWindow->AddChild(fScrollView);
        fColors = new BColorControl(BPoint(5, 5), B_CELLS_16x16, 4, "highlight",
                                    new BMessage(kHighlight));
        fColors->SetTarget(fRecorder);
        fWindow->AddChild(fColors);
        fWindow->Show();
        fHarness.WaitUntilIdle();
    }

    // Scrolling shows as a shift of the target's bounds, so their left top is the scroll position.
    // The lock is taken here, which lets callers ask right after unlocking.
    BPoint Origin()
    {
        EXPECT_TRUE(fWindow->Lock());
        BPoint origin = fTarget->Bounds().LeftTop();
        fWindow->Unlock();
        return origin;
    }

    BWindow* fWindow = nullptr;
    BView* fTarget = nullptr;
    BScrollView* fScrollView = nullptr;
    BColorControl* fColors = nullptr;
};

// Rounds down to whole coordinates: a span from 0 to 13 has its middle at 6.5 and gives 6.
BPoint Centre(BRect rect)
{
    return BPoint(std::floor(rect.left + rect.Width() / 2),
                  std::floor(rect.top + rect.Height() / 2));
}

} // namespace

TEST_F(ScrollAndColorTest, TheBarsFillTheFourteenUnitsBesideTheTarget)
{
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fScrollView->Frame(), BRect(75, 20, 399, 299));
    // The target now lies in the scroll view's coordinates, so its frame starts at 0 while its
    // size is unchanged.
    EXPECT_EQ(fTarget->Frame(), BRect(0, 0, 310, 265));
    BScrollBar* vertical = fScrollView->ScrollBar(B_VERTICAL);
    BScrollBar* horizontal = fScrollView->ScrollBar(B_HORIZONTAL);
    ASSERT_NE(vertical, nullptr);
    ASSERT_NE(horizontal, nullptr);
    // Edges are inclusive, so the bar begins one unit after the target's 310 and 311 to 324 makes
    // 14 units.
    EXPECT_EQ(vertical->Frame(), BRect(311, 0, 324, 265));
    EXPECT_EQ(horizontal->Frame(), BRect(0, 266, 310, 279));
    EXPECT_EQ(vertical->Target(), fTarget);
    // They follow a resized window.
    fWindow->ResizeBy(40, 20);
    // The bar moves right by the 40 the window grew in width and gets longer by the 20 it grew in
    // height.
    EXPECT_EQ(vertical->Frame(), BRect(351, 0, 364, 285));
    EXPECT_EQ(horizontal->Frame(), BRect(0, 286, 350, 299));
    fWindow->Unlock();
}

TEST_F(ScrollAndColorTest, TheValueScrollsTheTargetFromCodeArrowsTrackThumbAndWheel)
{
    ASSERT_TRUE(fWindow->Lock());
    BScrollBar* bar = fScrollView->ScrollBar(B_VERTICAL);
    bar->SetRange(0, 500);
    // The small step, 10, serves the arrows and the wheel, the big step, 100, the track. From 50
    // the clicks below lead to 60, then 40, then 140.
    bar->SetSteps(10, 100);
    bar->SetProportion(0.3f);
    bar->SetValue(50);
    EXPECT_EQ(bar->Value(), 50);
    BRect down = bar->IncrementArrow();
    BRect up = bar->DecrementArrow();
    fWindow->Unlock();
    EXPECT_EQ(Origin(), BPoint(0, 50));

    fHarness.Click(bar, Centre(down));
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Origin(), BPoint(0, 60));
    fHarness.Click(bar, Centre(up));
    fHarness.Click(bar, Centre(up));
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Origin(), BPoint(0, 40));

    // The track beside the thumb: a big step.
    ASSERT_TRUE(fWindow->Lock());
    // The thumb moves with the value, so its frame is asked for again before each use; x = 7 below
    // is about the middle of the 14-unit bar.
    BRect thumb = bar->Thumb();
    fWindow->Unlock();
    fHarness.Click(bar, BPoint(7, thumb.bottom + 10));
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Origin(), BPoint(0, 140));

    // Drag the thumb past the end: the value stops at the range's end.
    ASSERT_TRUE(fWindow->Lock());
    thumb = bar->Thumb();
    fWindow->Unlock();
    BPoint grab = fHarness.ScreenPoint(bar, Centre(thumb));
    fHarness.MouseDownOnScreen(grab);
    fHarness.MoveMouseOnScreen(grab + BPoint(0, 120));
    // The bar is 266 units tall, so this point lies below it, and the drag has to go on following
    // the mouse there.
    fHarness.MoveMouseOnScreen(grab + BPoint(0, 300));
    fHarness.MouseUpOnScreen(grab + BPoint(0, 300));
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Origin(), BPoint(0, 500));

    // The wheel over the target scrolls it through its bar: three small steps a line.
    BPoint overTarget = fHarness.ScreenPoint(fTarget, Origin() + BPoint(100, 100));
    InputEvent wheel;
    wheel.kind = InputEvent::Kind::Wheel;
    wheel.x = overTarget.x;
    wheel.y = overTarget.y;
    // Two lines up at three steps of 10 each is 60, which takes the value from 500 to 440.
    wheel.deltaY = -2;
    fHarness.MoveMouseOnScreen(overTarget);
    DisplayServer::Default().Inject(wheel);
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Origin(), BPoint(0, 440));

    ASSERT_TRUE(fWindow->Lock());
    // The value was 440. No wait follows, so the target has to be scrolled by the time this call's
    // lock is released.
    bar->SetRange(0, 100);
    fWindow->Unlock();
    EXPECT_EQ(Origin(), BPoint(0, 100)) << "a shorter range moves the value in";
}

TEST_F(ScrollAndColorTest, AColourControlTakesItsValueAndPicksACellWithAClick)
{
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fColors->Frame(), BRect(5, 5, 5 + 16 * 4 + 1, 5 + 16 * 4 + 1));
    // Red, green and blue sit in the top three bytes, in that order. The shifts are done unsigned
    // because 255 << 24 does not fit a signed int.
    fColors->SetValue(int32((255u << 24) | (255u << 16) | (70u << 8)));
    EXPECT_EQ(fColors->ValueAsColor(), make_color(255, 255, 70));
    BRect cell = fColors->CellFrame(37);
    fWindow->Unlock();
    // A cell's number is also its index in the screen's palette, so the expected colour comes from
    // there.
    rgb_color palette37 = BScreen(B_MAIN_SCREEN_ID).ColorForIndex(37);
    EXPECT_EQ(fHarness.ColorAt(fColors, Centre(cell)), palette37);

    fHarness.Click(fColors, Centre(cell));
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fColors->ValueAsColor(), palette37);
    fWindow->Unlock();
    fHarness.PressKey(B_RIGHT_ARROW);
    fHarness.WaitUntilIdle();
    // One message for the click and one for the arrow key; setting the value from code earlier
    // must not have sent any.
    ASSERT_EQ(fRecorder->WaitFor(2), 2u);
    EXPECT_EQ(fRecorder->Whats(), (std::vector<uint32>{kHighlight, kHighlight}));
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fColors->ValueAsColor(), BScreen(B_MAIN_SCREEN_ID).ColorForIndex(38));
    fWindow->Unlock();
}

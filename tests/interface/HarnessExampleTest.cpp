/*
 * Shows the smallest complete view test: build a window, wait until it has drawn, read pixels,
 * click, wait again and compare. The state changes in MouseDown, but the color changes only when
 * Draw runs again.
 */
#include "platform/interface/View.h"
#include "platform/interface/Window.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

// The example of the README's "Testing views": a view that turns red when clicked.

namespace {

class Lamp : public BView {
public:
    Lamp(BRect frame) : BView(frame, "lamp", B_FOLLOW_ALL_SIDES, B_WILL_DRAW) {}

    void Draw(BRect) override
    {
        SetHighColor(fOn ? make_color(255, 0, 0) : make_color(0, 0, 0));
        // In the test's 100 by 60 view this fills (10, 10) to (89, 49) inclusive, so (9, 10) is
        // still background and (89, 49) is the last red pixel.
        FillRect(Bounds().InsetByCopy(10, 10));
    }

    void MouseDown(BPoint) override
    {
        fOn = !fOn;
        // Without this the view would keep its old pixels, since nothing else asks for a redraw
        // after the click.
        Invalidate();
    }

private:
    bool fOn = false;
};

} // namespace

TEST(HarnessExampleTest, ClickTurnsTheLampRed)
{
    ViewHarness harness;
    auto* window = new BWindow(BRect(100, 100, 199, 159), "Lamp", B_TITLED_WINDOW, 0);
    window->AddChild(new Lamp(window->Bounds()));
    window->Show();
    harness.WaitUntilIdle();

    BView* lamp = harness.FindView(window, "lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(harness.ColorAt(lamp, BPoint(10, 10)), make_color(0, 0, 0));
    EXPECT_EQ(harness.ColorAt(lamp, BPoint(9, 10)), make_color(255, 255, 255));

    harness.Click(lamp, BPoint(50, 30));
    harness.WaitUntilIdle();
    EXPECT_EQ(harness.ColorAt(lamp, BPoint(10, 10)), make_color(255, 0, 0));
    EXPECT_EQ(harness.ColorAt(lamp, BPoint(89, 49)), make_color(255, 0, 0));
    std::filesystem::create_directories(LUMORA_TEST_TMPDIR);
    EXPECT_TRUE(harness.SavePng(window, std::string(LUMORA_TEST_TMPDIR) + "/lamp.png"));
}

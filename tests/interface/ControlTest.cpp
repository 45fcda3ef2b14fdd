/*
 * Drives a button, a check box, two radio buttons and a label with mouse and key events, and
 * checks what they send, hold and draw. Input enters through the harness, the window's thread
 * handles it, and the messages end in fRecorder, while the look is read back as pixels. Once the
 * window is up, a test locks it to change a view and unlocks it before waiting, because the
 * window's thread needs the lock to react.
 */
#include "platform/app/Message.h"
#include "platform/interface/Button.h"
#include "platform/interface/CheckBox.h"
#include "platform/interface/RadioButton.h"
#include "platform/interface/StringView.h"
#include "platform/interface/Window.h"
#include "tests/interface/RecorderFixture.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32 kFind = FourCC("DOFD");
constexpr uint32 kDecimal = FourCC(" DEC");
constexpr uint32 kHex = FourCC(" HEX");
constexpr uint32 kNotify = FourCC("NOTI");

// A settings-like window: a grey backdrop with a button, a check box, two radio buttons
// and a label, all aimed at a recorder standing in for the application.
class ControlTest : public RecorderFixture
{
protected:
    // The views are built and wired before Show starts the window's thread, so this needs no lock.
    void SetUp() override
    {
        fWindow = new BWindow(BRect(100, 100, 399, 249), "controls", B_TITLED_WINDOW, 0);
        auto* backdrop = new BView(BRect(0, 0, 299, 149), "backdrop", B_FOLLOW_ALL, B_WILL_DRAW);
        backdrop->SetViewColor(224, 224, 224);
        fWindow->AddChild(backdrop);
        fButton = new BButton(BRect(220, 73, 280, 87), "findbutton", "Find", new BMessage(kFind));
        fCheckBox =
            new BCheckBox(BRect(10, 120, 290, 135), "notify", "Notify", new BMessage(kNotify));
        fDecimal =
            new BRadioButton(BRect(25, 20, 110, 30), "decimal", "Decimal", new BMessage(kDecimal));
        fHex = new BRadioButton(BRect(25, 35, 110, 45), "hex", "Hexadecimal", new BMessage(kHex));
        fLabel = new BStringView(BRect(10, 50, 200, 67), "label", "Lumora");
        // The order of this list is also the Tab order that the radio button test relies on:
        // button, check box, "decimal", "hex".
        for (BControl* control :
             std::initializer_list<BControl*>{fButton, fCheckBox, fDecimal, fHex}) {
            // A control without a target of its own sends to its window, and the recorder would
            // get nothing.
            control->SetTarget(fRecorder);
            backdrop->AddChild(control);
        }
        backdrop->AddChild(fLabel);
        // Setting a value from code sends no message, so the recorder is still empty when a test
        // begins.
        fDecimal->SetValue(B_CONTROL_ON);
        fWindow->Show();
        fHarness.WaitUntilIdle();
    }

    BWindow* fWindow = nullptr;
    BButton* fButton = nullptr;
    BCheckBox* fCheckBox = nullptr;
    BRadioButton* fDecimal = nullptr;
    BRadioButton* fHex = nullptr;
    BStringView* fLabel = nullptr;
};

} // namespace

TEST_F(ControlTest, AButtonSendsItsMessageOnAClickAndOnSpaceOrEnterWithTheFocus)
{
    fHarness.SavePng(fWindow, std::string(::testing::TempDir()) + "/controls.png");
    fHarness.Click(fButton, BPoint(30, 7));
    fHarness.WaitUntilIdle();
    ASSERT_EQ(fRecorder->Count(), 1u);
    EXPECT_EQ(fRecorder->At(0).what, kFind);

    // Pressed inside but released outside: no press.
    fHarness.MouseDown(fButton, BPoint(30, 7));
    // The button is 61 pixels wide, from 0 to 60 in its own coordinates, so x = 100 is well
    // outside.
    fHarness.MoveMouse(fButton, BPoint(100, 7));
    fHarness.MouseUp(fButton, BPoint(100, 7));
    fHarness.WaitUntilIdle();
    EXPECT_EQ(fRecorder->Count(), 1u);

    ASSERT_TRUE(fWindow->Lock());
    fButton->MakeFocus(true);
    fWindow->Unlock();
    fHarness.PressKey(B_SPACE);
    fHarness.PressKey(B_ENTER);
    fHarness.PressKey("x");
    fHarness.WaitUntilIdle();
    // One message each from the click, Space and Enter; the cancelled press and the "x" add none.
    EXPECT_EQ(fRecorder->Whats(), (std::vector<uint32>{kFind, kFind, kFind}));
}

TEST_F(ControlTest, ADisabledControlTakesNoClickNoKeyAndNoFocus)
{
    ASSERT_TRUE(fWindow->Lock());
    fButton->SetEnabled(false);
    fCheckBox->SetEnabled(false);
    // A disabled control refuses the focus, so the Space below does not reach the button.
    fButton->MakeFocus(true);
    EXPECT_FALSE(fButton->IsFocus());
    fWindow->Unlock();
    fHarness.Click(fButton, BPoint(30, 7));
    fHarness.Click(fCheckBox, BPoint(5, 7));
    fHarness.PressKey(B_SPACE);
    fHarness.WaitUntilIdle();
    EXPECT_EQ(fRecorder->Count(), 0u);
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fCheckBox->Value(), B_CONTROL_OFF);
    fWindow->Unlock();
}

TEST_F(ControlTest, ACheckBoxTurnsOnAndOffAndSendsEachChange)
{
    fHarness.Click(fCheckBox, BPoint(5, 7));
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fCheckBox->Value(), B_CONTROL_ON);
    fCheckBox->MakeFocus(true);
    fWindow->Unlock();
    fHarness.PressKey(B_SPACE);
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fCheckBox->Value(), B_CONTROL_OFF);
    fWindow->Unlock();
    // Both messages must have arrived before they are read by index, hence an assertion that ends
    // the test.
    ASSERT_EQ(fRecorder->WaitFor(2), 2u);
    EXPECT_EQ(fRecorder->At(0).what, kNotify);
    int32 value = -1;
    // The message carries the value from the moment it was sent, so the first still says "on"
    // although the box is off by now.
    EXPECT_EQ(fRecorder->At(0).FindInt32("be:value", &value), B_OK);
    EXPECT_EQ(value, B_CONTROL_ON);
    EXPECT_EQ(fRecorder->At(1).FindInt32("be:value", &value), B_OK);
    EXPECT_EQ(value, B_CONTROL_OFF);

    // The tick shows in the box: a dark pixel inside it when on, none when off.
    auto darkPixels = [&] {
        // Covers columns 2 to 11 and rows 2 to 12 of the check box, as y runs from 1 to 11 and one
        // is added. Each comparison counts as 0 or 1. The box's outline must lie outside this
        // area, or the count for "off" would not be 0.
        int32 dark = 0;
        for (int32 y = 1; y < 12; y++)
            for (int32 x = 2; x < 12; x++)
                dark += fHarness.ColorAt(fCheckBox, BPoint(x, y + 1)).red < 100;
        return dark;
    };
    EXPECT_EQ(darkPixels(), 0);
    fHarness.Click(fCheckBox, BPoint(5, 7));
    fHarness.WaitUntilIdle();
    // A lower bound leaves the exact shape of the tick open.
    EXPECT_GT(darkPixels(), 6);
}

TEST_F(ControlTest, RadioButtonsOfOneParentExcludeEachOther)
{
    // SetUp turned fDecimal on, so this click has to turn one button on and the other off.
    fHarness.Click(fHex, BPoint(5, 5));
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fHex->Value(), B_CONTROL_ON);
    EXPECT_EQ(fDecimal->Value(), B_CONTROL_OFF);
    fWindow->Unlock();
    // The dot shows in the middle of the chosen one's mark only.
    EXPECT_EQ(fHarness.ColorAt(fHex, BPoint(6, 5)), make_color(0, 0, 0));
    EXPECT_EQ(fHarness.ColorAt(fDecimal, BPoint(6, 5)), make_color(245, 245, 245));
    // Choosing the one already on sends nothing.
    fHarness.Click(fHex, BPoint(5, 5));
    fHarness.WaitUntilIdle();
    // A single message also shows that fDecimal sends nothing when its neighbour turns it off.
    EXPECT_EQ(fRecorder->Whats(), std::vector<uint32>{kHex});

    // With the keyboard: Tab moves the focus through the navigable controls in order.
    ASSERT_TRUE(fWindow->Lock());
    fButton->MakeFocus(true);
    fWindow->Unlock();
    fHarness.PressKey(B_TAB); // to the check box
    fHarness.PressKey(B_TAB); // to "decimal"
    // Tab only moves the focus; the choice changes with Space.
    fHarness.PressKey(B_SPACE);
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fWindow->CurrentFocus(), fDecimal);
    EXPECT_EQ(fDecimal->Value(), B_CONTROL_ON);
    EXPECT_EQ(fHex->Value(), B_CONTROL_OFF);
    fWindow->Unlock();
    EXPECT_EQ(fRecorder->Whats(), (std::vector<uint32>{kHex, kDecimal}));
}

TEST_F(ControlTest, EveryControlActsOnlyWhenThePressIsReleasedOverIt)
{
    // Off the control and back on before the release is still a press; off at the
    // release is none. The button shows the press only while the pointer is over it.
    struct Case
    {
        BControl* control;
        BPoint inside;
        uint32 what;
    };
    // The radio case takes fHex because fDecimal is already on, and pressing it again would send
    // nothing.
    for (const Case& one :
         {Case{fButton, BPoint(30, 7), kFind}, Case{fCheckBox, BPoint(5, 7), kNotify},
          Case{fHex, BPoint(5, 5), kHex}}) {
        SCOPED_TRACE(one.control->Name());
        // The recorder is not cleared between the cases, so the old count serves as the base and
        // also as the index of the next message.
        size_t before = fRecorder->Count();
        // For the button this is 60 + 20 = 80. For the check box it is 280 + 20 = 300, beyond the
        // window's own edge, so the press must be followed there too.
        BPoint outside(one.control->Bounds().right + 20, one.inside.y);
        fHarness.MouseDown(one.control, one.inside);
        fHarness.MoveMouse(one.control, outside);
        fHarness.MouseUp(one.control, outside);
        // No message is expected, so there is nothing to wait for by count; without the wait for
        // idle the check could pass before a wrong message arrived.
        fHarness.WaitUntilIdle();
        EXPECT_EQ(fRecorder->Count(), before);

        fHarness.MouseDown(one.control, one.inside);
        fHarness.MoveMouse(one.control, outside);
        fHarness.MoveMouse(one.control, one.inside);
        fHarness.MouseUp(one.control, one.inside);
        ASSERT_EQ(fRecorder->WaitFor(before + 1), before + 1);
        EXPECT_EQ(fRecorder->At(before).what, one.what);
    }

    const rgb_color face = make_color(245, 245, 245);
    const rgb_color pressed = make_color(200, 210, 225);
    // Close to the corner and clear of the label, so the pixel shows the plain face colour.
    const BPoint facePoint(3, 3);
    fHarness.MouseDown(fButton, BPoint(30, 7));
    fHarness.WaitUntilIdle();
    EXPECT_EQ(fHarness.ColorAt(fButton, facePoint), pressed);
    fHarness.MoveMouse(fButton, BPoint(100, 7));
    fHarness.WaitUntilIdle();
    EXPECT_EQ(fHarness.ColorAt(fButton, facePoint), face);
    fHarness.MoveMouse(fButton, BPoint(30, 7));
    fHarness.WaitUntilIdle();
    EXPECT_EQ(fHarness.ColorAt(fButton, facePoint), pressed);
    // The pointer was last seen over the button, so the release itself has to bring back the
    // normal face.
    fHarness.MouseUp(fButton, BPoint(100, 7));
    fHarness.WaitUntilIdle();
    EXPECT_EQ(fHarness.ColorAt(fButton, facePoint), face);
}

TEST_F(ControlTest, AStringViewDrawsItsTextInTheHighColourOnItsParentsColour)
{
    ASSERT_TRUE(fWindow->Lock());
    fLabel->SetHighColor(255, 0, 0);
    fLabel->SetText("Lumora Editor");
    EXPECT_STREQ(fLabel->Text(), "Lumora Editor");
    fWindow->Unlock();
    fHarness.WaitUntilIdle();
    int32 red = 0;
    for (int32 y = 0; y < 18; y++)
        for (int32 x = 0; x < 80; x++) {
            rgb_color color = fHarness.ColorAt(fLabel, BPoint(x, y));
            // Red text blended into the grey backdrop can lose green but not red, so a pixel with
            // more green than red would be some other colour.
            EXPECT_TRUE(color.red >= color.green) << x << "," << y;
            // Counts nearly full ink: the backdrop's green is 224, so a value below 60 needs about
            // three quarters of red in the blend.
            red += color.red > 200 && color.green < 60;
        }
    EXPECT_GT(red, 20) << "the text shows in red";
    // The label is 191 pixels wide and its text ends well before x = 189, so the parent's grey
    // must show there.
    EXPECT_EQ(fHarness.ColorAt(fLabel, BPoint(189, 1)), make_color(224, 224, 224));
}

TEST_F(ControlTest, ARightToLeftLabelMirrorsItsAlignment)
{
    // Aligned left, a Hebrew label stands at the right of its box and a Latin one at the
    // left; aligned right, the other way round.
    auto inkRange = [&] {
        // The new text is drawn by the window's thread, so the caller must have released the lock
        // by now.
        fHarness.WaitUntilIdle();
        // Starting values outside the label let the first dark pixel set both; a label without ink
        // gives 1000 and -1.
        int32 left = 1000, right = -1;
        for (int32 y = 0; y < 18; y++)
            for (int32 x = 0; x < 191; x++)
                if (fHarness.ColorAt(fLabel, BPoint(x, y)).red < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::make_pair(left, right);
    };
    const char* hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
    ASSERT_TRUE(fWindow->Lock());
    fLabel->SetText(hebrew);
    fWindow->Unlock();
    auto [left, right] = inkRange();
    // The columns run from 0 to 190, so 185 means the text ends at the right edge. The left bound
    // is loose because the text's width depends on the font.
    EXPECT_GT(left, 120);
    EXPECT_GE(right, 185);
    ASSERT_TRUE(fWindow->Lock());
    fLabel->SetAlignment(B_ALIGN_RIGHT);
    fWindow->Unlock();
    std::tie(left, right) = inkRange();
    EXPECT_LE(left, 2);
    EXPECT_LT(right, 60);
    ASSERT_TRUE(fWindow->Lock());
    fLabel->SetText("Lumora");
    fWindow->Unlock();
    std::tie(left, right) = inkRange();
    EXPECT_GT(left, 120);

    // Digits before the first Hebrew letter leave the paragraph right to left.
    ASSERT_TRUE(fWindow->Lock());
    fLabel->SetAlignment(B_ALIGN_LEFT);
    fLabel->SetText((std::string("2026 ") + hebrew).c_str());
    fWindow->Unlock();
    std::tie(left, right) = inkRange();
    // The digits and the space widen the text, so its left bound drops from 120 to 90 while the
    // right edge stays.
    EXPECT_GT(left, 90);
    EXPECT_GE(right, 185);
}

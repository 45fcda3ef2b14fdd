// The editor's settings window on the headless display: what it shows, what its controls
// tell the application, and its texts in another language.

#include "editor/app/EditorCommands.h"
#include "editor/app/PrefWindow.h"
#include "platform/interface/ColorControl.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/RadioButton.h"
#include "platform/interface/TextView.h"
#include "tests/editor/app/EditorWindowFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using PrefWindowTest = EditorWindowFixture;

constexpr BRect kFrame(200, 150, 550, 550);
constexpr rgb_color kHighlight = {255, 255, 70, 0};
constexpr rgb_color kSelection = {255, 255, 220, 0};

// Values of the two radio buttons, read under one lock so that they belong to the same moment.
struct Choice {
    int32 decimal;
    int32 hex;
};

Choice ChoiceOf(BWindow* window)
{
    window->Lock();
    auto* decimal = dynamic_cast<BRadioButton*>(window->FindView("decimal"));
    auto* hex = dynamic_cast<BRadioButton*>(window->FindView("hex"));
    // A missing button gives -1, which is neither B_CONTROL_OFF nor B_CONTROL_ON, so it fails
    // either expectation.
    Choice choice{decimal != nullptr ? decimal->Value() : -1, hex != nullptr ? hex->Value() : -1};
    window->Unlock();
    return choice;
}

// Reads the colour through the control's own value, not from pixels on the screen. If the view is
// missing or of another type, the result is all zeros.
rgb_color ColorOf(BWindow* window, const char* name)
{
    window->Lock();
    auto* control = dynamic_cast<BColorControl*>(window->FindView(name));
    rgb_color color = control != nullptr ? control->ValueAsColor() : rgb_color{};
    window->Unlock();
    return color;
}

TEST_F(PrefWindowTest, ShowsTheSettingsItWasGiven)
{
    // The format argument 1 selects hexadecimal, and 0 selects decimal. The window is allocated
    // with new and not deleted here because a BWindow deletes itself when it quits. The test never
    // calls Show, so the IsHidden check below also pins that the window shows itself.
    auto* window = new PrefWindow(kFrame, 1, kHighlight, kSelection, Dictionary());
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Title(window), "Lumora Editor Settings");
    window->Lock();
    EXPECT_EQ(window->Frame(), kFrame);
    EXPECT_FALSE(window->IsHidden());
    window->Unlock();
    EXPECT_EQ(TextOf(window, "formatlabel"), "Entry ID Format:");
    EXPECT_EQ(TextOf(window, "decimal"), "Decimal");
    EXPECT_EQ(TextOf(window, "hex"), "Hexadecimal");
    EXPECT_EQ(TextOf(window, "highlightlabel"), "Highlight Color:");
    EXPECT_EQ(TextOf(window, "selectionlabel"), "Selection Color:");
    Choice choice = ChoiceOf(window);
    EXPECT_EQ(choice.decimal, B_CONTROL_OFF);
    EXPECT_EQ(choice.hex, B_CONTROL_ON);
    EXPECT_EQ(ColorOf(window, "highlight"), make_color(255, 255, 70));
    EXPECT_EQ(ColorOf(window, "selection"), make_color(255, 255, 220));
    // FrameOf is compared with positions inside the window, not on the screen, so kFrame's own
    // offset of 200, 150 plays no part.
    EXPECT_EQ(FrameOf(window, "highlight").LeftTop(), BPoint(25, 75));
    EXPECT_EQ(FrameOf(window, "selection").LeftTop(), BPoint(25, 235));
    // Everything fits the window: the lower colour control ends above its bottom.
    EXPECT_LE(FrameOf(window, "selection").bottom, kFrame.Height());
    // The labels lie on the backdrop's grey.
    EXPECT_EQ(fHarness.ColorAt(window, 95, 18), make_color(224, 224, 224));
    SavePng(window, "pref-window.png");
}

TEST_F(PrefWindowTest, AFormatThatIsNeitherTurnsNeitherButtonOn)
{
    // 5 is neither of the two known formats. The window must still open, and must not fall back to
    // one of the buttons.
    auto* window = new PrefWindow(kFrame, 5, kHighlight, kSelection, Dictionary());
    fHarness.WaitUntilIdle();
    Choice choice = ChoiceOf(window);
    EXPECT_EQ(choice.decimal, B_CONTROL_OFF);
    EXPECT_EQ(choice.hex, B_CONTROL_OFF);
}

TEST_F(PrefWindowTest, EveryControlTellsTheApplicationAndClosingAsksForAWrite)
{
    // Starts on decimal so that the click on hex is a real change, and the later click on decimal
    // is another one. Both starting colours differ from black for the same reason.
    auto* window = new PrefWindow(kFrame, 0, kHighlight, kSelection, Dictionary());
    fHarness.WaitUntilIdle();
    fHarness.Click(fHarness.FindView(window, "hex"), BPoint(5, 5));
    // The hex choice has to be handled and checked before the next click replaces it.
    fHarness.WaitUntilIdle();
    EXPECT_EQ(ChoiceOf(window).hex, B_CONTROL_ON);
    fHarness.Click(fHarness.FindView(window, "decimal"), BPoint(5, 5));
    // The first cell of each control is the palette's first colour, black.
    fHarness.Click(fHarness.FindView(window, "highlight"), BPoint(3, 3));
    fHarness.Click(fHarness.FindView(window, "selection"), BPoint(3, 3));
    fHarness.WaitUntilIdle();
    EXPECT_EQ(ChoiceOf(window).decimal, B_CONTROL_ON);
    EXPECT_EQ(ColorOf(window, "highlight"), make_color(0, 0, 0));
    EXPECT_EQ(ColorOf(window, "selection"), make_color(0, 0, 0));

    // Closing goes through the message queue like a user's request. A window that agrees to quit
    // deletes itself, so from here on only fApp is read and the window pointer is left alone.
    window->PostMessage(B_QUIT_REQUESTED);
    fHarness.WaitUntilIdle();
    // The whole list is compared, so order and number both matter: one command for each of the
    // four clicks, then the write request from closing. As the first is kHexadecimal, building the
    // window with its initial settings must send no command.
    std::vector<uint32> expected = {EditorCommand::kHexadecimal, EditorCommand::kDecimal,
                                    EditorCommand::kHighlightColor,
                                    EditorCommand::kSelectionColor,
                                    EditorCommand::kWritePreferences};
    EXPECT_EQ(fApp->Whats(), expected);
}

// In every language the editor ships, each label stays on one line inside its view.
TEST_F(PrefWindowTest, RelabelsAndEveryLabelFits)
{
    auto* window = new PrefWindow(kFrame, 0, kHighlight, kSelection, Dictionary());
    fHarness.WaitUntilIdle();
    // Changes the texts of the open window in place, so the choice and colours have to survive it.
    window->UpdateLanguage(kGerman);
    EXPECT_EQ(Title(window), "Lumora-Editor-Einstellungen");
    EXPECT_EQ(TextOf(window, "formatlabel"), "ID-Format:");
    EXPECT_EQ(TextOf(window, "decimal"), "Dezimal");
    EXPECT_EQ(TextOf(window, "hex"), "Hexadezimal");
    EXPECT_EQ(TextOf(window, "highlightlabel"), "Markierfarbe:");
    EXPECT_EQ(TextOf(window, "selectionlabel"), "Auswahlfarbe:");
    // The choice stays what it was.
    EXPECT_EQ(ChoiceOf(window).decimal, B_CONTROL_ON);

    // The trace adds the language to a failure message, since the same checks run for each one.
    for (int32 language : {kEnglish, kGerman, kFrench}) {
        SCOPED_TRACE(language);
        window->UpdateLanguage(language);
        window->Lock();
        for (const char* name : {"formatlabel", "highlightlabel", "selectionlabel"}) {
            auto* label = dynamic_cast<BTextView*>(window->FindView(name));
            ASSERT_NE(label, nullptr);
            // A label too wide for its view would wrap, which shows as a second line.
            EXPECT_EQ(label->CountLines(), 1) << name << ": " << label->Text();
        }
        for (const char* name : {"decimal", "hex"}) {
            auto* button = dynamic_cast<BRadioButton*>(window->FindView(name));
            ASSERT_NE(button, nullptr);
            // The label starts right of the round mark.
            float left = ControlLook::MarkBox(button).right + 5;
            // The right edge is inclusive, hence the + 1. With bounds ending at 99 the button is
            // 100 wide, so a label starting at 20 may take up to 80.
            EXPECT_LE(left + button->StringWidth(button->Label()), button->Bounds().right + 1)
                << name << ": " << button->Label();
        }
        window->Unlock();
    }
    // Sets the language again so that the picture is French whatever order the loop uses.
    window->UpdateLanguage(kFrench);
    fHarness.WaitUntilIdle();
    SavePng(window, "pref-window-fr.png");
}

} // namespace

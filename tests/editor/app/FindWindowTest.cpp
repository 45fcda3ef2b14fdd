// The find window on the headless display: its look, typing the text, its button, and
// its texts in another language.

#include "editor/app/EditorCommands.h"
#include "editor/app/FindWindow.h"
#include "tests/editor/app/EditorWindowFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using FindWindowTest = EditorWindowFixture;

std::string TextToFind(FindWindow* window)
{
    // The text is copied into a string while the lock is held, since the window's thread may
    // change it afterwards.
    window->Lock();
    std::string text = window->FindText();
    window->Unlock();
    return text;
}

TEST_F(FindWindowTest, TypedTextIsWhatTheButtonAsksToFind)
{
    auto* window = new FindWindow(Dictionary());
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Title(window), "Find…");
    EXPECT_EQ(TextOf(window, "findbutton"), "Find…");
    window->Lock();
    EXPECT_EQ(window->Frame(), BRect(200, 400, 500, 550));
    // The text field has the focus from the start, which is why the typing below needs no click
    // first.
    EXPECT_EQ(window->CurrentFocus(), window->FindView("findtext"));
    window->Unlock();
    EXPECT_EQ(FrameOf(window, "box"), BRect(2, 2, 201, 148));
    // The field's frame is relative to the box: 2 + 1 = 3 and 2 + 198 = 200 across, so it lies one
    // pixel inside the box's edges at 2 and 201.
    EXPECT_EQ(FrameOf(window, "findtext"), BRect(1, 1, 198, 145));
    EXPECT_EQ(FrameOf(window, "findbutton"), BRect(220, 73, 280, 87));
    // The black box frames the text field by one pixel; the backdrop is pale blue.
    EXPECT_EQ(fHarness.ColorAt(window, 2, 2), make_color(0, 0, 0));
    EXPECT_EQ(fHarness.ColorAt(window, 201, 148), make_color(0, 0, 0));
    // The point (210, 20) is right of the box, which ends at 201, and above the button, which
    // starts at 73.
    EXPECT_EQ(fHarness.ColorAt(window, 210, 20), make_color(200, 200, 240));

    fHarness.Type("Spei ß");
    fHarness.WaitUntilIdle();
    EXPECT_EQ(TextToFind(window), "Spei ß");
    fHarness.Click(fHarness.FindView(window, "findbutton"), BPoint(10, 5));
    fHarness.WaitUntilIdle();
    // The whole list is compared, so a second command from the one click, or another message sent
    // earlier, would fail the test too.
    EXPECT_EQ(fApp->Whats(), std::vector<uint32>{EditorCommand::kDoFind});
    SavePng(window, "find-window.png");
}

TEST_F(FindWindowTest, RelabelKeepsTheTextBeingLookedFor)
{
    auto* window = new FindWindow(Dictionary());
    fHarness.WaitUntilIdle();
    fHarness.Type("Save");
    fHarness.WaitUntilIdle();
    window->UpdateLanguage(kGerman);
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Title(window), "Suchen…");
    EXPECT_EQ(TextOf(window, "findbutton"), "Suchen…");
    // The new language must change the labels and leave alone what the user typed.
    EXPECT_EQ(TextToFind(window), "Save");
    window->UpdateLanguage(kFrench);
    EXPECT_EQ(Title(window), "Rechercher…");
}

} // namespace

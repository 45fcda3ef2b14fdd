/*
 * Drives menu bars, pop-up fields and their items with simulated mouse and keyboard input, and
 * checks which windows open, which messages arrive and, for the pop-up field, which pixels are
 * drawn. Most tests share one window built in SetUp; its File and language items report to a
 * recorder looper, while its Size items have no target and are counted by the window itself.
 * Windows run on their own threads, so a test sends input, waits until the harness is idle, and
 * locks the window before it reads or changes most view state. The last test builds its own small
 * screen and a separate recorder.
 */
#include "platform/app/Message.h"
#include "platform/display/DisplayServer.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuField.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/PopUpMenu.h"
#include "platform/interface/Window.h"
#include "tests/interface/RecorderFixture.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace {

constexpr uint32 kNew = FourCC(" NEW");
constexpr uint32 kClose = FourCC("CLOS");
constexpr uint32 kQuit = FourCC("QUIT");
constexpr uint32 kSize = FourCC("FSIZ");
constexpr uint32 kLanguage = FourCC("LULC");

// A window that counts the Size messages its menu items send it.
class MenuTestWindow : public BWindow
{
public:
    MenuTestWindow() : BWindow(BRect(100, 100, 499, 299), "menus", B_TITLED_WINDOW, 0) {}
    void MessageReceived(BMessage* message) override
    {
        // Only the size message is counted. Everything else goes to the base class, so the
        // window's normal handling still works.
        if (message->what == kSize)
            sizes++;
        else
            BWindow::MessageReceived(message);
    }
    // Atomic because the window's thread increments it while the test thread reads it without
    // taking the window's lock.
    std::atomic<int32> sizes{0};
};

// Builds an item whose message carries the language code, so a test can tell from the recorded
// message which entry was picked, independently of its label. The item takes ownership of the
// message.
BMenuItem* LanguageItem(const char* label, int32 language)
{
    auto* message = new BMessage(kLanguage);
    message->AddInt32("langid", language);
    return new BMenuItem(label, message);
}

// An editor-like window: a menu bar with File and Size, and a language field.
class MenuViewTest : public RecorderFixture
{
protected:
    // Assembles the whole view tree before Show, while no window thread is running yet; that is
    // why nothing here is locked, whereas the tests lock the window for later changes. The final
    // wait makes sure the window has settled before a test sends its first input.
    void SetUp() override
    {
        fWindow = new MenuTestWindow();
        auto* backdrop = new BView(fWindow->Bounds(), "backdrop", B_FOLLOW_ALL, B_WILL_DRAW);
        backdrop->SetViewColor(224, 224, 224);
        fWindow->AddChild(backdrop);

        fBar = new BMenuBar(BRect(0, 0, 20, 20), "menubar");
        fFile = new BMenu("File", B_ITEMS_IN_COLUMN);
        fFile->AddItem(new BMenuItem("New", new BMessage(kNew), 'N'));
        fFile->AddItem(new BMenuItem("Close", new BMessage(kClose), 'W'));
        fFile->AddSeparatorItem();
        fFile->AddItem(new BMenuItem("Quit", new BMessage(kQuit), 'Q'));
        // The separator counts as an item too, so the indices are New 0, Close 1, separator 2,
        // Quit 3. The tests rely on these positions.
        for (int32 i = 0; i < fFile->CountItems(); i++)
            fFile->ItemAt(i)->SetTarget(fRecorder);
        fBar->AddItem(fFile);
        fSizes = new BMenu("Size", B_ITEMS_IN_COLUMN);
        // These items get no target on purpose, so their messages go to the window, which counts
        // them. Index 0 is 9, index 1 is 10 and index 2 is 12.
        for (int32 size : {9, 10, 12}) {
            auto* message = new BMessage(kSize);
            message->AddInt32("fontsize", size);
            fSizes->AddItem(new BMenuItem(std::to_string(size).c_str(), message));
        }
        fBar->AddItem(fSizes);
        // Close starts out disabled; the click, keyboard and shortcut tests all depend on it.
        fFile->ItemAt(1)->SetEnabled(false);
        backdrop->AddChild(fBar);

        fPopUp = new BPopUpMenu("");
        fPopUp->AddItem(LanguageItem("English", 0x656E6700));
        fPopUp->AddItem(LanguageItem("Deutsch", 0x64657500));
        // The literal is split because a hex escape takes every hex digit that follows: unsplit,
        // the "a" of "ais" would be read as part of \xA7.
        fPopUp->AddItem(LanguageItem("Fran\xC3\xA7"
                                     "ais",
                                     0x66726100));
        for (int32 i = 0; i < fPopUp->CountItems(); i++)
            fPopUp->ItemAt(i)->SetTarget(fRecorder);
        // The field's box shows the marked item's label, so every test starts with "English".
        fPopUp->ItemAt(0)->SetMarked(true);
        fField = new BMenuField(BRect(10, 90, 200, 105), "languages", "temp", fPopUp);
        backdrop->AddChild(fField);
        fWindow->Show();
        fHarness.WaitUntilIdle();
    }

    // The window an open menu shows in, null while it is closed.
    BWindow* MenuWindowOf(BMenu* menu)
    {
        // Input is handled on other threads, so a menu may still be opening or closing when this
        // is called. Waiting first makes the answer reflect all input sent so far, and callers use
        // that as their synchronisation point.
        fHarness.WaitUntilIdle();
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(fWindow->Lock());
        BWindow* window = menu->Window();
        fWindow->Unlock();
        return window;
    }

    // The result is in the menu's own coordinates, which is what Click takes along with the view.
    // For raw screen events it must go through ScreenPoint first. A frame from 20 to 60 across
    // gives x = 20 + 40 / 2 = 40.
    BPoint ItemCentre(BMenu* menu, int32 index)
    {
        BRect frame = menu->ItemFrame(index);
        return BPoint(frame.left + frame.Width() / 2, frame.top + frame.Height() / 2);
    }

    // Reads the text the closed field shows: the box is a menu bar whose item 0 carries the label
    // of the current choice.
    std::string FieldLabel()
    {
        EXPECT_TRUE(fWindow->Lock());
        std::string label = fField->MenuBar()->ItemAt(0)->Label();
        fWindow->Unlock();
        return label;
    }

    // Borrowed pointers: the views belong to the window and the menus to what holds them. None of
    // them may be used once the window has quit.
    MenuTestWindow* fWindow = nullptr;
    BMenuBar* fBar = nullptr;
    BMenu* fFile = nullptr;
    BMenu* fSizes = nullptr;
    BPopUpMenu* fPopUp = nullptr;
    BMenuField* fField = nullptr;
};

} // namespace

TEST_F(MenuViewTest, TheBarFitsItsItemsAndAClickOnATitleOpensItsMenuBelowIt)
{
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fBar->Bounds().Width(), fWindow->Bounds().Width()) << "the parent's width";
    EXPECT_GT(fBar->Bounds().Height(), 10);
    EXPECT_LT(fBar->Bounds().Height(), 30);
    // A bar not yet in a window already has its height, as the editor reads it then.
    BMenuBar loose(BRect(0, 0, 20, 20), "loose");
    loose.AddItem(new BMenu("File"));
    EXPECT_EQ(loose.Bounds().Height(), fBar->Bounds().Height());
    BPoint title = ItemCentre(fBar, 0);
    // The expected top left corner of the opened menu: the left edge of the title, one pixel row
    // under the bar's last row.
    BPoint below =
        fBar->ConvertToScreen(BPoint(fBar->ItemFrame(0).left, fBar->Bounds().bottom + 1));
    fWindow->Unlock();
    EXPECT_EQ(MenuWindowOf(fFile), nullptr);

    fHarness.Click(fBar, title);
    BWindow* menuWindow = MenuWindowOf(fFile);
    ASSERT_NE(menuWindow, nullptr);
    ASSERT_TRUE(menuWindow->Lock());
    EXPECT_EQ(menuWindow->Frame().LeftTop(), below);
    EXPECT_TRUE(fBar->IsOpen());
    menuWindow->Unlock();
    fHarness.SavePng(menuWindow, std::string(::testing::TempDir()) + "/file-menu.png");

    // A disabled item does nothing and leaves the menu open; an enabled one is chosen.
    fHarness.Click(fFile, ItemCentre(fFile, 1));
    EXPECT_EQ(MenuWindowOf(fFile), menuWindow);
    fHarness.Click(fFile, ItemCentre(fFile, 0));
    EXPECT_EQ(MenuWindowOf(fFile), nullptr);
    // WaitFor returns the total received, so this also fails if more than one message has come by
    // then.
    ASSERT_EQ(fRecorder->WaitFor(1), 1u);
    EXPECT_EQ(fRecorder->Whats(), std::vector<uint32>{kNew});

    // A second click on the title closes the menu again.
    fHarness.Click(fBar, title);
    ASSERT_NE(MenuWindowOf(fFile), nullptr);
    fHarness.Click(fBar, title);
    EXPECT_EQ(MenuWindowOf(fFile), nullptr);
    // Still the one message from New: opening and closing through the title sends nothing.
    EXPECT_EQ(fRecorder->Count(), 1u);
}

TEST_F(MenuViewTest, HoldingTheButtonAndReleasingOverAnItemChoosesIt)
{
    ASSERT_TRUE(fWindow->Lock());
    BPoint title = fHarness.ScreenPoint(fBar, ItemCentre(fBar, 1));
    fWindow->Unlock();
    // The button stays down from here until the release over the item, so this is one drag rather
    // than two clicks. The menu must already be open while the button is held, because the item's
    // screen position can only be found then.
    fHarness.MouseDownOnScreen(title);
    ASSERT_NE(MenuWindowOf(fSizes), nullptr);
    BPoint twelve = fHarness.ScreenPoint(fSizes, ItemCentre(fSizes, 2));
    fHarness.MoveMouseOnScreen(twelve);
    fHarness.MouseUpOnScreen(twelve);
    EXPECT_EQ(MenuWindowOf(fSizes), nullptr);
    // The MenuWindowOf call just above has waited for idle, so the window has had its chance to
    // count the message.
    EXPECT_EQ(fWindow->sizes.load(), 1) << "an item without a target goes to the window";
}

TEST_F(MenuViewTest, TheKeyboardMovesThroughAnOpenMenuAndEscapeClosesIt)
{
    // Alt with a title's first letter opens its menu; a letter no title has does nothing.
    fHarness.PressKey("q", B_OPTION_KEY);
    EXPECT_EQ(MenuWindowOf(fFile), nullptr);
    EXPECT_EQ(MenuWindowOf(fSizes), nullptr);
    fHarness.PressKey("f", B_OPTION_KEY);
    ASSERT_NE(MenuWindowOf(fFile), nullptr);
    fHarness.PressKey(B_ESCAPE);
    EXPECT_EQ(MenuWindowOf(fFile), nullptr);

    ASSERT_TRUE(fWindow->Lock());
    fBar->OpenMenu(0, true);
    fWindow->Unlock();
    ASSERT_NE(MenuWindowOf(fFile), nullptr);
    fHarness.PressKey(B_RIGHT_ARROW); // to the Size menu
    ASSERT_NE(MenuWindowOf(fSizes), nullptr);
    EXPECT_EQ(MenuWindowOf(fFile), nullptr);
    fHarness.PressKey(B_DOWN_ARROW); // from 9 to 10
    fHarness.PressKey(B_ENTER);
    EXPECT_EQ(MenuWindowOf(fSizes), nullptr);
    EXPECT_EQ(fWindow->sizes.load(), 1);

    // Up from the first item wraps round past the separator to Quit; Enter on the
    // disabled Close item does nothing.
    ASSERT_TRUE(fWindow->Lock());
    fBar->OpenMenu(0, true);
    fWindow->Unlock();
    // New is selected when the menu opens. The first Down reaches Close at index 1, where Enter
    // sends nothing and leaves the menu open; the second Down skips the separator at index 2 and
    // reaches Quit at index 3.
    fHarness.PressKey(B_DOWN_ARROW);
    fHarness.PressKey(B_ENTER);
    ASSERT_NE(MenuWindowOf(fFile), nullptr);
    fHarness.PressKey(B_DOWN_ARROW);
    fHarness.PressKey(B_ENTER);
    EXPECT_EQ(MenuWindowOf(fFile), nullptr);
    ASSERT_EQ(fRecorder->WaitFor(1), 1u);
    EXPECT_EQ(fRecorder->Whats(), std::vector<uint32>{kQuit});
}

TEST_F(MenuViewTest, ShortcutsFireFromTheWindowWithCtrlUnlessTheItemIsDisabled)
{
    fHarness.PressKey("n", B_COMMAND_KEY);
    fHarness.PressKey("w", B_COMMAND_KEY);               // Close is disabled
    fHarness.PressKey("n");                              // without Ctrl: no shortcut
    fHarness.PressKey("N", B_COMMAND_KEY | B_SHIFT_KEY); // Shift is not part of it
    // Three of the four key presses matter by not sending a message, and there is no count to wait
    // for that would show it. Waiting for idle gives a wrong message time to appear before the
    // list is compared.
    fHarness.WaitUntilIdle();
    EXPECT_EQ(fRecorder->Whats(), std::vector<uint32>{kNew});
    ASSERT_TRUE(fWindow->Lock());
    // Enabling the item is enough to make its shortcut work; nothing is registered again.
    fFile->ItemAt(1)->SetEnabled(true);
    fWindow->Unlock();
    fHarness.PressKey("w", B_COMMAND_KEY);
    fHarness.WaitUntilIdle();
    EXPECT_EQ(fRecorder->Whats(), (std::vector<uint32>{kNew, kClose}));
}

TEST_F(MenuViewTest, APopUpFieldPicksByMouseAndByKeyboardAndItsLabelFollowsTheMark)
{
    EXPECT_EQ(FieldLabel(), "English");
    // Relabel the field as the settings window does.
    ASSERT_TRUE(fWindow->Lock());
    fField->SetLabel("Language:");
    fField->SetDivider(fField->StringWidth("Language:") + 10);
    // Leaves 10 units free right of the box. With a divider at 60 and a box 50 wide, the field
    // becomes 120 wide while the box ends at 110.
    fField->ResizeTo(fField->MenuBar()->Frame().Width() + fField->Divider() + 10,
                     fField->Bounds().Height());
    EXPECT_EQ(fField->MenuBar()->Frame().left, fField->Divider());
    float englishWidth = fField->MenuBar()->Frame().Width();
    fWindow->Unlock();

    fHarness.Click(fField->MenuBar(), BPoint(5, 5));
    ASSERT_NE(MenuWindowOf(fPopUp), nullptr);
    fHarness.Click(fPopUp, ItemCentre(fPopUp, 2));
    EXPECT_EQ(MenuWindowOf(fPopUp), nullptr);
    EXPECT_EQ(FieldLabel(), "Fran\xC3\xA7"
                            "ais");
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_NE(fField->MenuBar()->Frame().Width(), englishWidth) << "the box fits its label";
    EXPECT_TRUE(fPopUp->ItemAt(2)->IsMarked());
    EXPECT_FALSE(fPopUp->ItemAt(0)->IsMarked());
    // The keys below go to the focused view, so without this Space would not reach the field.
    fField->MakeFocus(true);
    fWindow->Unlock();

    // By keyboard: the menu opens on the marked item; up moves to Deutsch.
    fHarness.PressKey(B_SPACE);
    ASSERT_NE(MenuWindowOf(fPopUp), nullptr);
    fHarness.PressKey(B_UP_ARROW);
    fHarness.PressKey(B_ENTER);
    EXPECT_EQ(MenuWindowOf(fPopUp), nullptr);
    EXPECT_EQ(FieldLabel(), "Deutsch");

    // Both choices have to be recorded before At is used, as At returns an empty message for an
    // index not yet filled. The order is that of the picks: first the mouse, then the keyboard.
    ASSERT_EQ(fRecorder->WaitFor(2), 2u);
    int32 language = 0;
    EXPECT_EQ(fRecorder->At(0).what, kLanguage);
    EXPECT_EQ(fRecorder->At(0).FindInt32("langid", &language), B_OK);
    EXPECT_EQ(language, 0x66726100);
    EXPECT_EQ(fRecorder->At(1).FindInt32("langid", &language), B_OK);
    EXPECT_EQ(language, 0x64657500);
    // The keyboard focus came back to the field's window.
    fHarness.PressKey(B_DOWN_ARROW);
    EXPECT_NE(MenuWindowOf(fPopUp), nullptr);
    fHarness.PressKey(B_ESCAPE);
    EXPECT_EQ(MenuWindowOf(fPopUp), nullptr);
    EXPECT_EQ(fRecorder->Count(), 2u) << "Escape chooses nothing";
}

TEST_F(MenuViewTest, APopUpFieldGrowsAndShrinksWithTheLabelItsBoxShows)
{
    // Sized to its box as the settings window sizes it, then given a choice with a longer
    // name: the whole box, border and arrow, still shows, and the field keeps the room it
    // had right of the box; a shorter name gives that width back.
    ASSERT_TRUE(fWindow->Lock());
    // Added after SetUp has finished, so it needs the lock and its own SetTarget; the loop there
    // covered only the first three items. It becomes index 3.
    fPopUp->AddItem(LanguageItem("Bahasa Indonesia (Indonesia)", 0x696E6400));
    fPopUp->ItemAt(3)->SetTarget(fRecorder);
    fField->SetLabel("Language:");
    fField->SetDivider(fField->StringWidth("Language:") + 10);
    fField->ResizeTo(fField->MenuBar()->Frame().Width() + fField->Divider() + 10,
                     fField->Bounds().Height());
    // The width of the whole field, not of the box alone; the last check expects exactly this
    // value back.
    const float englishWidth = fField->Bounds().Width();
    fWindow->Unlock();

    // Run after each change of label. It compares geometry under the lock, then samples pixels
    // along one row. An ASSERT in here leaves only the lambda, so the test itself carries on after
    // a failure.
    auto expectWholeBox = [&] {
        fHarness.WaitUntilIdle();
        ASSERT_TRUE(fWindow->Lock());
        BMenuBar* box = fField->MenuBar();
        BRect bounds = box->Bounds();
        EXPECT_EQ(fField->Bounds().right, box->Frame().right + 10);
        fWindow->Unlock();
        // Rounded down to hit a whole pixel row: a height of 17 gives 8.5 and so row 8.
        float middle = std::floor(bounds.Height() / 2);
        rgb_color border = fHarness.ColorAt(box, BPoint(0, middle));
        EXPECT_NE(border, make_color(224, 224, 224));
        // The right edge must have the same colour as the left one. If the field were too narrow
        // for its box, this edge would be cut off and the colours would differ.
        EXPECT_EQ(fHarness.ColorAt(box, BPoint(bounds.right, middle)), border);
        EXPECT_EQ(fHarness.ColorAt(box, BPoint(bounds.right - 8, middle + 1)), make_color(0, 0, 0))
            << "the arrow shows";
        // Halfway into the 10 units of room beside the box, where the backdrop's grey must show.
        EXPECT_EQ(fHarness.ColorAt(fField, BPoint(box->Frame().right + 5, middle)),
                  make_color(224, 224, 224));
    };
    expectWholeBox();

    fHarness.Click(fField->MenuBar(), BPoint(5, 5));
    ASSERT_NE(MenuWindowOf(fPopUp), nullptr);
    fHarness.Click(fPopUp, ItemCentre(fPopUp, 3));
    EXPECT_EQ(MenuWindowOf(fPopUp), nullptr);
    expectWholeBox();

    fHarness.Click(fField->MenuBar(), BPoint(5, 5));
    ASSERT_NE(MenuWindowOf(fPopUp), nullptr);
    fHarness.Click(fPopUp, ItemCentre(fPopUp, 0));
    EXPECT_EQ(MenuWindowOf(fPopUp), nullptr);
    expectWholeBox();
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fField->Bounds().Width(), englishWidth);
    fWindow->Unlock();
}

TEST_F(MenuViewTest, AClickInAnotherWindowClosesTheMenuAndLeavesThatWindowActive)
{
    // Starts at x = 600, clear of the fixture's window, which ends at 499, so the click lands in
    // this window alone.
    auto* other = new BWindow(BRect(600, 100, 799, 299), "other", B_TITLED_WINDOW, 0);
    auto* inside = new BView(other->Bounds(), "inside", B_FOLLOW_ALL, B_WILL_DRAW);
    other->AddChild(inside);
    other->Show();
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    BPoint title = ItemCentre(fBar, 0);
    fWindow->Unlock();
    fHarness.Click(fBar, title);
    ASSERT_NE(MenuWindowOf(fFile), nullptr);
    fHarness.Click(inside, BPoint(50, 50));
    EXPECT_EQ(MenuWindowOf(fFile), nullptr);
    fHarness.WaitUntilIdle();
    // The click must do both things: close the menu and activate the window it hit, without the
    // closing menu handing activation back to its owner.
    EXPECT_EQ(DisplayServer::Default().ActiveWindow(), other->DisplayId());
    EXPECT_EQ(fRecorder->Count(), 0u);
}

TEST_F(MenuViewTest, ClosingTheWindowWithAMenuOpenTakesTheMenuWindowAlong)
{
    ASSERT_TRUE(fWindow->Lock());
    fBar->OpenMenu(1, false);
    fWindow->Unlock();
    ASSERT_NE(MenuWindowOf(fSizes), nullptr);
    ASSERT_TRUE(fWindow->Lock());
    // Quit has to be called with the window locked and destroys it, so there is no Unlock
    // afterwards and the fixture's pointers are not touched again. The wait lets the menu's window
    // go as well.
    fWindow->Quit();
    fHarness.WaitUntilIdle();
}

TEST(MenuScrollTest, AMenuTallerThanTheScreenFitsItAndScrollsToWhatIsChosen)
{
    // The screen is only 300 rows high, so 60 items would have to be 5 rows each to fit, which
    // forces the menu to scroll.
    ViewHarness harness(640, 300);
    MessageRecorder* recorder = new MessageRecorder();
    auto* window = new BWindow(BRect(10, 10, 309, 109), "fonts", B_TITLED_WINDOW, 0);
    auto* bar = new BMenuBar(BRect(0, 0, 20, 20), "menubar");
    auto* fonts = new BMenu("Font");
    for (int32 i = 0; i < 60; i++) {
        auto* message = new BMessage(FourCC("FTCH"));
        // Each message carries its item's index, so the recorded message proves which item was
        // chosen.
        message->AddInt32("fontindex", i);
        auto* item = new BMenuItem(("Family " + std::to_string(i)).c_str(), message);
        item->SetTarget(recorder);
        fonts->AddItem(item);
    }
    bar->AddItem(fonts);
    window->AddChild(bar);
    window->Show();
    harness.WaitUntilIdle();

    harness.PressKey("f", B_OPTION_KEY);
    harness.WaitUntilIdle();
    ASSERT_TRUE(window->Lock());
    BWindow* menuWindow = fonts->Window();
    window->Unlock();
    ASSERT_NE(menuWindow, nullptr);
    ASSERT_TRUE(menuWindow->Lock());
    // Height is bottom minus top, so a window filling rows 0 to 299 has a height of 299.
    EXPECT_LE(menuWindow->Frame().Height(), 299);
    EXPECT_GE(menuWindow->Frame().top, 0);
    menuWindow->Unlock();

    // Up from the first item wraps to the last, which scrolls into view.
    harness.PressKey(B_UP_ARROW);
    harness.WaitUntilIdle();
    ASSERT_TRUE(menuWindow->Lock());
    // Item frames stay fixed in the menu's coordinates while scrolling moves its bounds. The last
    // item is visible when the bounds contain its frame, and a top above 0 shows that the menu
    // really scrolled.
    EXPECT_TRUE(fonts->Bounds().Contains(fonts->ItemFrame(59)));
    float scrolled = fonts->Bounds().top;
    menuWindow->Unlock();
    EXPECT_GT(scrolled, 0);
    harness.PressKey(B_ENTER);
    ASSERT_EQ(recorder->WaitFor(1), 1u);
    // Starts at a value no item has, so a missing field cannot pass for a choice.
    int32 index = -1;
    EXPECT_EQ(recorder->At(0).FindInt32("fontindex", &index), B_OK);
    EXPECT_EQ(index, 59);

    // The wheel scrolls an open menu back up.
    harness.PressKey("f", B_OPTION_KEY);
    harness.WaitUntilIdle();
    ASSERT_TRUE(window->Lock());
    // Fetched again because the menu was closed in between; the earlier window pointer must not be
    // reused.
    menuWindow = fonts->Window();
    window->Unlock();
    ASSERT_NE(menuWindow, nullptr);
    // Moves to the end first, since a menu already at its top would have no room to scroll up.
    harness.PressKey(B_END);
    harness.WaitUntilIdle();
    ASSERT_TRUE(menuWindow->Lock());
    // The offset is added to the scrolled origin: with the top at 500 the point is y = 540, still
    // 40 below the visible edge.
    BPoint over = harness.ScreenPoint(fonts, fonts->Bounds().LeftTop() + BPoint(20, 40));
    float before = fonts->Bounds().top;
    menuWindow->Unlock();
    harness.MoveMouseOnScreen(over);
    InputEvent wheel;
    wheel.kind = InputEvent::Kind::Wheel;
    wheel.x = over.x;
    wheel.y = over.y;
    // A negative delta scrolls towards the top, so the top of the bounds has to get smaller.
    wheel.deltaY = -2;
    DisplayServer::Default().Inject(wheel);
    harness.WaitUntilIdle();
    ASSERT_TRUE(menuWindow->Lock());
    EXPECT_LT(fonts->Bounds().top, before);
    menuWindow->Unlock();
    harness.PressKey(B_ESCAPE);
    harness.WaitUntilIdle();
    // The windows go before the recorder because the menu items still have it as their target.
    harness.QuitAll();
    // A looper must be locked when Quit is called, and Quit also deletes it, so there is neither
    // an Unlock nor a delete.
    recorder->Lock();
    recorder->Quit();
}

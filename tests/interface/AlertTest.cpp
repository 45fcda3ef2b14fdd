/*
 * Checks which index a BAlert returns for clicks, keys and a close request. Ask runs the alert on
 * a second thread, where Go blocks, and publishes its pointer; the test then acts as the user
 * through the harness, and Answer collects the result. Ask and Answer must come in pairs, because
 * Answer resets what the next Ask waits on.
 */
#include "platform/interface/Alert.h"
#include "platform/app/AppDefs.h"
#include "platform/interface/Button.h"
#include "platform/interface/TextView.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

// The save question of the editor, asked from a thread of its own as the application's
// thread asks it; the test answers it as the user would.
class AlertTest : public testing::Test
{
protected:
    void Ask(bool escapeShortcut = true)
    {
        fAnswer = std::async(std::launch::async, [this, escapeShortcut] {
            auto* alert =
                new BAlert("Save Dictionary", "Do you want to save changes before closing?",
                           "Don't Save", "Cancel", "Save", B_WIDTH_AS_USUAL, B_INFO_ALERT);
            if (escapeShortcut)
                alert->SetShortcut(1, B_ESCAPE);
            // Has to come before Go, which returns only after an answer that the test cannot give
            // without the window.
            fAlert = alert;
            return alert->Go();
        });
        while (fAlert.load() == nullptr)
            std::this_thread::yield();
        // The lock comes free once the alert shows and its thread runs.
        ASSERT_TRUE(fAlert.load()->Lock());
        for (int32 i = 0; i < 3; i++)
            fButtons[i] = fAlert.load()->ButtonAt(i);
        fAlert.load()->Unlock();
        fHarness.WaitUntilIdle();
    }

    // Returns -2, which is no button's index, when nothing arrives within ten seconds, so a
    // hanging alert fails the test with a message.
    int32 Answer()
    {
        if (fAnswer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the alert did not return";
            return -2;
        }
        // Cleared so that the next Ask waits for its own alert and does not take the old pointer,
        // which is dead once Go has returned.
        fAlert = nullptr;
        fHarness.WaitUntilIdle();
        return fAnswer.get();
    }

    ViewHarness fHarness;
    std::atomic<BAlert*> fAlert{nullptr};
    BButton* fButtons[3] = {};
    std::future<int32> fAnswer;
};

} // namespace

TEST_F(AlertTest, EachButtonAnswersWithItsIndexAndTheyStandInIndexOrder)
{
    for (int32 index = 0; index < 3; index++) {
        Ask();
        ASSERT_TRUE(fAlert.load()->Lock());
        EXPECT_STREQ(fButtons[0]->Label(), "Don't Save");
        EXPECT_STREQ(fButtons[2]->Label(), "Save");
        EXPECT_LT(fButtons[0]->Frame().right, fButtons[1]->Frame().left);
        EXPECT_LT(fButtons[1]->Frame().right, fButtons[2]->Frame().left);
        EXPECT_TRUE(fButtons[2]->IsDefault());
        EXPECT_STREQ(fAlert.load()->TextView()->Text(),
                     "Do you want to save changes before closing?");
        EXPECT_STREQ(fAlert.load()->Title(), "Save Dictionary");
        if (index == 0)
            fHarness.SavePng(fAlert.load(), std::string(::testing::TempDir()) + "/alert.png");
        // Released before the click, since the alert's thread needs the lock to handle it.
        fAlert.load()->Unlock();
        fHarness.Click(fButtons[index], BPoint(10, 10));
        EXPECT_EQ(Answer(), index);
    }
}

TEST_F(AlertTest, EnterPressesTheLastButtonAndEscapeTheShortcut)
{
    Ask();
    fHarness.PressKey(B_ENTER);
    EXPECT_EQ(Answer(), 2);
    Ask();
    fHarness.PressKey(B_ESCAPE);
    EXPECT_EQ(Answer(), 1);
    // Other keys do nothing; Tab moves the focus to a button, which space then presses.
    Ask();
    fHarness.PressKey("x");
    fHarness.PressKey(B_TAB);
    fHarness.PressKey(B_SPACE);
    EXPECT_EQ(Answer(), 0);
}

TEST_F(AlertTest, ClosingTheWindowAnswersLikeEscapeAndWithoutAShortcutIsRefused)
{
    Ask();
    fAlert.load()->PostMessage(B_QUIT_REQUESTED);
    EXPECT_EQ(Answer(), 1);

    Ask(false);
    fAlert.load()->PostMessage(B_QUIT_REQUESTED);
    fHarness.PressKey(B_ESCAPE);
    fHarness.WaitUntilIdle();
    // The timeout is the expected result: the future must still be pending after 50 ms. Enter then
    // ends the alert, so its thread can finish.
    EXPECT_EQ(fAnswer.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
        << "neither closing nor Escape answers an alert without an Escape button";
    fHarness.PressKey(B_ENTER);
    EXPECT_EQ(Answer(), 2);
}

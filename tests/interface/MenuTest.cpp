/*
 * Checks how menu items are marked, found and invoked, without opening a menu on the screen. In a
 * BPopUpMenu, marking one item unmarks the others, and the item that holds the menu shows the
 * marked label; a plain BMenu lets several marks stand. Invoking an item sends its message to its
 * target, here a RecordingLooper that collects on its own thread what the test waits for.
 */
#include "platform/app/Looper.h"
#include "platform/app/Message.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/PopUpMenu.h"
#include "platform/interface/SeparatorItem.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace {

// A real looper that remembers the what codes and "langid" fields it receives.
class RecordingLooper : public BLooper {
public:
    void MessageReceived(BMessage* message) override
    {
        // Starts at -1 so that a message without "langid" does not record an uninitialized number.
        int32 value = -1;
        message->FindInt32("langid", &value);
        std::lock_guard lock(fMutex);
        fReceived.emplace_back(message->what, value);
        fChanged.notify_all();
    }

    // Waits at most 10 seconds and then returns what is there, so callers check the size before
    // they index the result.
    std::vector<std::pair<uint32, int32>> WaitFor(size_t count)
    {
        std::unique_lock lock(fMutex);
        fChanged.wait_for(lock, std::chrono::seconds(10),
                          [&] { return fReceived.size() >= count; });
        return fReceived;
    }

private:
    std::mutex fMutex;
    std::condition_variable fChanged;
    std::vector<std::pair<uint32, int32>> fReceived;
};

// Each item gets a message of its own, which it owns and frees.
BMenuItem* LanguageItem(const char* label, int32 language)
{
    auto* message = new BMessage(FourCC("LULC"));
    message->AddInt32("langid", language);
    return new BMenuItem(label, message);
}

} // namespace

TEST(MenuTest, RadioModeKeepsOneMarkAndTheFieldShowsIt)
{
    auto* menu = new BPopUpMenu("");
    // The item takes over the menu and deletes it, which is why the menu is created with new and
    // not deleted here.
    BMenuItem field(menu);
    BMenuItem* english = LanguageItem("English", 1);
    BMenuItem* german = LanguageItem("Deutsch", 2);
    menu->AddItem(english);
    menu->AddItem(german);
    menu->AddSeparatorItem();
    // The separator counts as an item and has index 2, which the check further down uses.
    EXPECT_EQ(menu->CountItems(), 3);
    EXPECT_EQ(menu->FindMarked(), nullptr);
    EXPECT_STREQ(field.Label(), "");

    german->SetMarked(true);
    EXPECT_EQ(menu->FindMarked(), german);
    EXPECT_STREQ(field.Label(), "Deutsch");
    english->SetMarked(true);
    EXPECT_FALSE(german->IsMarked());
    EXPECT_EQ(menu->FindMarked(), english);
    EXPECT_STREQ(field.Label(), "English");

    menu->ItemAt(2)->SetMarked(true);
    EXPECT_EQ(menu->FindMarked(), english) << "a separator is never marked";
    EXPECT_EQ(menu->FindItem("Deutsch"), german);
    EXPECT_EQ(menu->IndexOf(german), 1);
}

TEST(MenuTest, NonRadioMenusMarkFreely)
{
    BMenu menu("View", B_ITEMS_IN_COLUMN);
    BMenuItem* first = new BMenuItem("First", nullptr);
    BMenuItem* second = new BMenuItem("Second", nullptr);
    menu.AddItem(first);
    menu.AddItem(second);
    first->SetMarked(true);
    second->SetMarked(true);
    EXPECT_TRUE(first->IsMarked());
    EXPECT_TRUE(second->IsMarked());
    EXPECT_FALSE(menu.AddItem(first)) << "an item belongs to one menu";
    // Removing an item hands it back to the caller, hence the delete at the end. The refused
    // second AddItem left the count at 2, so one item remains.
    BMenuItem* removed = menu.RemoveItem(0);
    EXPECT_EQ(removed, first);
    EXPECT_EQ(menu.CountItems(), 1);
    delete removed;
}

TEST(MenuTest, InvokingPostsTheMessageToTheTarget)
{
    auto* looper = new RecordingLooper();
    looper->Run();
    BPopUpMenu menu("");
    BMenuItem* english = LanguageItem("English", 0x656E6700);
    BMenuItem* german = LanguageItem("Deutsch", 0x64657500);
    menu.AddItem(english);
    menu.AddItem(german);
    english->SetTarget(looper);
    german->SetTarget(looper);

    // Invoking also marks the item, as choosing it in a radio menu would.
    EXPECT_EQ(german->Invoke(), B_OK);
    EXPECT_TRUE(german->IsMarked());
    english->SetEnabled(false);
    EXPECT_EQ(english->Invoke(), B_NOT_ALLOWED);
    EXPECT_EQ(english->Invoke(), B_NOT_ALLOWED);
    english->SetEnabled(true);
    EXPECT_EQ(english->Invoke(), B_OK);

    // Four calls were made, but the two on the disabled item must send nothing, so exactly two
    // messages arrive, in the order of the successful calls.
    auto received = looper->WaitFor(2);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], std::make_pair(FourCC("LULC"), int32(0x64657500)));
    EXPECT_EQ(received[1], std::make_pair(FourCC("LULC"), int32(0x656E6700)));
    // Invoking "English" afterwards moved the mark away from "Deutsch".
    EXPECT_FALSE(german->IsMarked());

    // Has a message but no target, so there is nowhere to send it.
    BMenuItem untargeted("Nowhere", new BMessage(1));
    EXPECT_EQ(untargeted.Invoke(), B_BAD_VALUE);
    looper->Quit();
}

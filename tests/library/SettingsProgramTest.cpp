// The language settings program, run in this process on the headless display and used
// the way a person would: its window, the language menu, the check box, closing.

#include "library/LanguageSettings.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/app/Messenger.h"
#include "platform/interface/CheckBox.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/MenuField.h"
#include "platform/interface/TextView.h"
#include "platform/interface/Window.h"
#include "tests/library/SettingsProgramFixture.h"
#include "tests/support/TestDictionary.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using SettingsProgramTest = SettingsProgramFixture;

namespace {

// Takes the whole file as raw bytes, so two reads can be compared exactly. A file that cannot be
// opened gives an empty vector, not an error.
std::vector<char> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // The braces pick the vector's range constructor, since stream iterators do not convert to
    // char. The default-built iterator marks the end of the stream.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

TEST_F(SettingsProgramTest, FirstRunShowsTheDefaultLanguageAndStoresItOnClose)
{
    BWindow* window = Start();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Title(window), "Lumora Settings");
    // The window runs in its own thread, so its frame and views are read only while its lock is
    // held.
    window->Lock();
    EXPECT_EQ(window->Frame().LeftTop(), BPoint(150, 100));
    auto* text = dynamic_cast<BTextView*>(window->FindView("instructions"));
    ASSERT_NE(text, nullptr);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the phrase.
    EXPECT_EQ(std::string(text->Text()).rfind("Use the pop-up menu", 0), 0u);
    auto* field = dynamic_cast<BMenuField*>(window->FindView("menubar"));
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(field->Label(), "Language:");
    EXPECT_EQ(field->Divider(), field->StringWidth("Language:") + 10);
    auto* notify = dynamic_cast<BCheckBox*>(window->FindView("notify"));
    ASSERT_NE(notify, nullptr);
    EXPECT_STREQ(notify->Label(), "Notify Lumora-aware applications");
    EXPECT_EQ(notify->Value(), B_CONTROL_ON);
    window->Unlock();
    fHarness.SavePng(window, fTree.Path("settings.png"));

    Close(window);
    int32 language = 0;
    ASSERT_TRUE(LanguageSettings::ReadDefaultLanguage(&language));
    EXPECT_EQ(language, kEnglish);
    EXPECT_TRUE(get_notify());
    // The window was never moved, so the stored place must equal the opening one, 150 by 100.
    auto position = LanguageSettings::ReadWindowPosition();
    ASSERT_TRUE(position.has_value());
    EXPECT_EQ(position->left, 150);
    EXPECT_EQ(position->top, 100);
}

TEST_F(SettingsProgramTest, PickWithTheBoxOffStoresTheChoiceOnly)
{
    BWindow* window = Start();
    ASSERT_NE(window, nullptr);
    // The box has to be off before the pick, because the pick itself acts on its state.
    SetCheckBox(window, false);
    PickLanguage(window, 1);

    // Read while the window is still open, which shows that the pick stores the language without
    // waiting for the close. The second read below shows that closing keeps it.
    int32 language = 0;
    ASSERT_TRUE(LanguageSettings::ReadDefaultLanguage(&language));
    EXPECT_EQ(language, kGerman);
    EXPECT_FALSE(get_notify());
    // Not told, the window keeps its texts.
    EXPECT_EQ(Title(window), "Lumora Settings");
    Close(window);
    ASSERT_TRUE(LanguageSettings::ReadDefaultLanguage(&language));
    EXPECT_EQ(language, kGerman);
}

TEST_F(SettingsProgramTest, PickWithTheBoxOnRelabelsTheWindow)
{
    BWindow* window = Start();
    ASSERT_NE(window, nullptr);
    PickLanguage(window, 1);
    // The new labels arrive by message after the pick, so reading the title without this wait
    // could still find the English one.
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Title(window), "Lumora-Einstellungen");
    window->Lock();
    auto* notify = dynamic_cast<BCheckBox*>(window->FindView("notify"));
    EXPECT_STREQ(notify->Label(), "Lumora-fähige Programme benachrichtigen");
    window->Unlock();
    int32 language = 0;
    ASSERT_TRUE(LanguageSettings::ReadDefaultLanguage(&language));
    EXPECT_EQ(language, kGerman);
    Close(window);
}

TEST_F(SettingsProgramTest, StoredSettingsDecideTheBoxAndThePlace)
{
    // A file without the notify flag: the box starts off.
    TestDictionary settings;
    // Only the language is set. With no settings file at all the box starts on, as the first-run
    // test shows; a file that lacks the flag turns it off.
    settings.code = kGerman;
    WriteDictionaryFile(fTree.Path("home/.config/lumora_settings"), settings,
                        DictionaryMark::Unmarked);
    BWindow* window = Start();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Title(window), "Lumora-Einstellungen");
    window->Lock();
    EXPECT_EQ(static_cast<BCheckBox*>(window->FindView("notify"))->Value(), B_CONTROL_OFF);
    // A place other than the default 150 by 100, so a restart that ignored the stored position
    // would fail the check below.
    window->MoveTo(300, 220);
    window->Unlock();
    Close(window);

    // The window comes back where it was closed.
    window = Start();
    ASSERT_NE(window, nullptr);
    window->Lock();
    EXPECT_EQ(window->Frame().LeftTop(), BPoint(300, 220));
    window->Unlock();
    Close(window);
}

TEST_F(SettingsProgramTest, ClosingWithoutAnyLanguageLeavesTheSettingsFileAlone)
{
    // No common folder: the default language is "none", which must never be stored.
    std::filesystem::remove_all(fTree.Path("sysroot/etc"));
    const std::string settings = fTree.Path("home/.config/lumora_settings");
    BWindow* window = Start();
    ASSERT_NE(window, nullptr);
    Close(window);
    EXPECT_FALSE(std::filesystem::exists(settings));

    // A file that names no language stays byte for byte what it was.
    TestDictionary positionOnly;
    positionOnly.name = "not a language";
    WriteDictionaryFile(settings, positionOnly, DictionaryMark::Unmarked);
    // Taken before the program starts, so a change made at startup shows up as well as one made on
    // closing.
    std::vector<char> before = ReadBytes(settings);
    window = Start();
    ASSERT_NE(window, nullptr);
    Close(window);
    EXPECT_EQ(ReadBytes(settings), before);
}

TEST_F(SettingsProgramTest, LanguageMessagesAfterTheWindowClosedAreIgnored)
{
    BWindow* window = Start();
    ASSERT_NE(window, nullptr);
    // Made while the window still exists. The pointer must not be used once the window is gone,
    // but the messenger can still be asked whether its target is there.
    BMessenger windowMessenger(nullptr, window);
    // The application's thread waits for its lock, so the messages are handled only once
    // the window is gone.
    be_app->Lock();
    // LUUL is the code the bus test sees in the other program's log as 4C55554C.
    for (uint32 code : {FourCC("LUUL"), FourCC("LULC")}) {
        BMessage message(code);
        // German differs from the English that the close stores, so a message acted on too late
        // would change the final result.
        message.AddInt32("langid", kGerman);
        be_app->PostMessage(&message);
    }
    window->PostMessage(B_QUIT_REQUESTED);
    // The application's lock must stay held until this loop ends; released earlier, the queued
    // messages could be handled while the window is still open.
    while (windowMessenger.IsValid())
        std::this_thread::yield();
    be_app->Unlock();
    // Ends the program directly, because Close needs a living window.
    fHarness.StopApplication();

    int32 language = 0;
    ASSERT_TRUE(LanguageSettings::ReadDefaultLanguage(&language));
    EXPECT_EQ(language, kEnglish);
}

// The language settings program, run in this process on the headless display and used
// the way a person would: its window, the language menu, the check box, closing.

#include "library/LanguageSettings.h"
#include "library/LumoraSetApp.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/interface/CheckBox.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/MenuField.h"
#include "platform/interface/TextView.h"
#include "platform/interface/Window.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestDictionary.h"
#include "tests/support/ViewHarness.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr int32 kEnglish = 0x656E6700;
constexpr int32 kGerman = 0x64657500;

class SettingsProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fTree.PointEnvironmentHere();
        fTree.MakeFolder("home/.config");
        std::string common = fTree.MakeFolder("sysroot/etc/xdg/Lumora");
        for (const char* dictionary : {LUMORA_COMMON_ENGLISH, LUMORA_COMMON_GERMAN}) {
            std::string copy = common + "/" + fs::path(dictionary).filename().string();
            fs::copy_file(dictionary, copy);
            MarkAsDictionary(copy);
        }
    }

    // Starts the program and waits for its window.
    BWindow* Start()
    {
        fHarness.StartApplication([] { return new LumoraSetApp(); });
        fHarness.WaitUntilIdle();
        for (int attempt = 0; attempt < 500 && CountWindows() == 0; attempt++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        fHarness.WaitUntilIdle();
        EXPECT_EQ(CountWindows(), 1);
        be_app->Lock();
        BWindow* window = be_app->WindowAt(0);
        be_app->Unlock();
        return window;
    }

    int32 CountWindows()
    {
        be_app->Lock();
        int32 count = be_app->CountWindows();
        be_app->Unlock();
        return count;
    }

    // Closes the window as its close box does and waits for the program to end.
    void Close(BWindow* window)
    {
        window->PostMessage(B_QUIT_REQUESTED);
        fHarness.StopApplication();
    }

    // Opens the language menu with a click and picks its item `index` with the keyboard.
    void PickLanguage(BWindow* window, int index)
    {
        BView* field = fHarness.FindView(window, "menubar");
        ASSERT_NE(field, nullptr);
        auto* menuField = static_cast<BMenuField*>(field);
        window->Lock();
        BPoint box(menuField->Divider() + 5, 7);
        window->Unlock();
        fHarness.Click(field, box);
        fHarness.WaitUntilIdle();
        fHarness.PressKey(B_HOME);
        for (int i = 0; i < index; i++)
            fHarness.PressKey(B_DOWN_ARROW);
        fHarness.PressKey(B_ENTER);
        fHarness.WaitUntilIdle();
    }

    std::string Title(BWindow* window)
    {
        window->Lock();
        std::string title = window->Title();
        window->Unlock();
        return title;
    }

    void SetCheckBox(BWindow* window, bool on)
    {
        auto* notify = static_cast<BCheckBox*>(fHarness.FindView(window, "notify"));
        window->Lock();
        bool isOn = notify->Value() == B_CONTROL_ON;
        window->Unlock();
        if (isOn != on)
            fHarness.Click(notify, BPoint(5, 7));
        fHarness.WaitUntilIdle();
    }

    TempTree fTree;
    ViewHarness fHarness;
};

} // namespace

TEST_F(SettingsProgramTest, FirstRunShowsTheDefaultLanguageAndStoresItOnClose)
{
    BWindow* window = Start();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Title(window), "Lumora Settings");
    window->Lock();
    EXPECT_EQ(window->Frame().LeftTop(), BPoint(150, 100));
    auto* text = dynamic_cast<BTextView*>(window->FindView("instructions"));
    ASSERT_NE(text, nullptr);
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
    auto position = LanguageSettings::ReadWindowPosition();
    ASSERT_TRUE(position.has_value());
    EXPECT_EQ(position->left, 150);
    EXPECT_EQ(position->top, 100);
}

TEST_F(SettingsProgramTest, PickWithTheBoxOffStoresTheChoiceOnly)
{
    BWindow* window = Start();
    ASSERT_NE(window, nullptr);
    SetCheckBox(window, false);
    PickLanguage(window, 1);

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
    settings.code = kGerman;
    WriteDictionaryFile(fTree.Path("home/.config/lumora_settings"), settings,
                        DictionaryMark::Unmarked);
    BWindow* window = Start();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Title(window), "Lumora-Einstellungen");
    window->Lock();
    EXPECT_EQ(static_cast<BCheckBox*>(window->FindView("notify"))->Value(), B_CONTROL_OFF);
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

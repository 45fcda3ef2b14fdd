/*
 * Builds the surroundings the editor's windows need in a test and reads back what they show.
 * SetUp() points the environment at a temporary tree, installs the library and the dictionaries
 * there and then starts a recording application. The reading helpers lock the window and copy the
 * value before they unlock it, so the result stays valid whatever the window does next.
 */
#include "tests/editor/app/EditorWindowFixture.h"

#include "platform/app/Message.h"
#include "platform/interface/Control.h"
#include "platform/interface/StringView.h"
#include "platform/interface/TextView.h"
#include "platform/interface/Window.h"
#include "tests/support/TestDictionary.h"

#include <filesystem>

namespace fs = std::filesystem;

void RecordingApp::MessageReceived(BMessage* message)
{
    // Messages arrive on the application's thread while the test reads the list from its own, so
    // both sides take the mutex, and Whats() hands out a copy.
    std::lock_guard lock(fMutex);
    fWhats.push_back(message->what);
}

std::vector<uint32> RecordingApp::Whats()
{
    std::lock_guard lock(fMutex);
    return fWhats;
}

void InstallLumora(TempTree& tree)
{
    tree.MakeFolder("home/.config");
    fs::copy_file(LUMORA_LIBRARY, tree.MakeFolder("sysroot/usr/lib") + "/lumora.so");
    std::string common = tree.MakeFolder("sysroot/etc/xdg/Lumora");
    for (const char* dictionary : {LUMORA_COMMON_ENGLISH, LUMORA_COMMON_GERMAN,
                                   LUMORA_COMMON_FRENCH}) {
        std::string copy = common + "/" + fs::path(dictionary).filename().string();
        // copy_file() throws when the target exists, so a tree can be given the installation once.
        // The mark is put on the copy and the source dictionary stays as it is.
        fs::copy_file(dictionary, copy);
        MarkAsDictionary(copy);
    }
}

void EditorWindowFixture::SetUp()
{
    fTree.PointEnvironmentHere();
    InstallLumora(fTree);
    fApp = static_cast<RecordingApp*>(fHarness.StartApplication([] { return new RecordingApp(); }));
}

LumoraDictionary* EditorWindowFixture::Dictionary()
{
    // Later calls return the same object, so RemoveLibrary() has to come before the first call if
    // the dictionary is to be made without the library.
    if (fDictionary == nullptr)
        fDictionary = std::make_unique<LumoraDictionary>(kEnglish, false);
    return fDictionary.get();
}

void EditorWindowFixture::RemoveLibrary()
{
    fTree.Remove("sysroot/usr/lib/lumora.so");
}

std::string EditorWindowFixture::Title(BWindow* window)
{
    window->Lock();
    std::string title = window->Title();
    window->Unlock();
    return title;
}

std::string EditorWindowFixture::TextOf(BWindow* window, const char* name)
{
    window->Lock();
    BView* view = window->FindView(name);
    // This text comes back both when no view has the name and when the view is of none of the
    // three classes below.
    std::string text = "(no view)";
    if (auto* textView = dynamic_cast<BTextView*>(view))
        text = textView->Text();
    else if (auto* line = dynamic_cast<BStringView*>(view))
        text = line->Text();
    else if (auto* control = dynamic_cast<BControl*>(view))
        text = control->Label();
    window->Unlock();
    return text;
}

BRect EditorWindowFixture::FrameOf(BWindow* window, const char* name)
{
    window->Lock();
    BView* view = window->FindView(name);
    BRect frame = view != nullptr ? view->Frame() : BRect();
    window->Unlock();
    return frame;
}

void EditorWindowFixture::ShowAndWait(BWindow* window)
{
    window->Show();
    fHarness.WaitUntilIdle();
}

void EditorWindowFixture::SavePng(BWindow* window, const std::string& name)
{
    fs::create_directories(LUMORA_TEST_TMPDIR);
    fHarness.SavePng(window, std::string(LUMORA_TEST_TMPDIR) + "/" + name);
}

/*
 * Builds a window with placeholder labels and gives it its texts later, in whatever language is
 * asked for. The constructor names its views "menubar", "greeting" and "language", and Relabel
 * finds them again by those names, so the strings must match in both places. Relabel fetches the
 * texts first, then sets the labels, marks the menu and prints the result.
 */
#include "ExampleWindow.h"

#include "ExampleTexts.h"

#include "client/LumoraDictionary.h"
#include "client/VuBackdrop.h"
#include "platform/app/AppDefs.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuField.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/PopUpMenu.h"
#include "platform/interface/StringView.h"

#include <cstdio>

namespace {

constexpr uchar kBackdropGrey = 224;
constexpr const char* kUntranslated = "temp";

// A text for a label: the lookups give null only when no dictionary has the entry.
const char* Text(LumoraDictionary* dictionary, int32 id, int32 language)
{
    // A null would reach the labels and the %s of the printed line, so a missing entry becomes an
    // empty string here.
    const char* text = dictionary->Entry(id, language);
    return text != nullptr ? text : "";
}

} // namespace

ExampleWindow::ExampleWindow(LumoraDictionary* dictionary)
    : BWindow(BRect(120, 120, 520, 260), kUntranslated, B_TITLED_WINDOW, B_NOT_ZOOMABLE)
{
    auto* backdrop = new VuBackdrop(this, kBackdropGrey);

    auto* bar = new BMenuBar(BRect(0, 0, Bounds().right, 20), "menubar");
    auto* file = new BMenu(kUntranslated);
    auto* quit = new BMenuItem(kUntranslated, new BMessage(B_QUIT_REQUESTED), 'Q');
    // Quit goes straight to the application instead of passing through this window's
    // QuitRequested.
    quit->SetTarget(be_app);
    file->AddItem(quit);
    bar->AddItem(file);
    backdrop->AddChild(bar);

    backdrop->AddChild(new BStringView(BRect(10, 40, Bounds().right - 10, 60), "greeting",
                                       kUntranslated, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP));
    // The languages of the common dictionaries; a pick sends 'LULC' to the application.
    backdrop->AddChild(new BMenuField(BRect(10, 80, 250, 98), "language", kUntranslated,
                                      dictionary->LanguagePopupMenu()));
}

void ExampleWindow::Relabel(LumoraDictionary* dictionary, int32 language)
{
    // The texts are fetched once and used twice, in the labels and in the printed line, so each
    // pointer must stay valid through the later lookups.
    const char* title = Text(dictionary, ExampleTexts::kTitle, language);
    const char* fileTitle = Text(dictionary, ExampleTexts::kFileMenu, language);
    const char* quitLabel = Text(dictionary, ExampleTexts::kQuit, language);
    const char* greeting = Text(dictionary, ExampleTexts::kGreeting, language);
    const char* languageLabel = Text(dictionary, ExampleTexts::kLanguageLabel, language);

    SetTitle(title);
    if (auto* bar = dynamic_cast<BMenuBar*>(FindView("menubar"))) {
        // Found by position: File must stay the first menu and Quit its first item, as the
        // constructor adds them.
        bar->ItemAt(0)->SetLabel(fileTitle);
        bar->SubmenuAt(0)->ItemAt(0)->SetLabel(quitLabel);
    }
    if (auto* view = dynamic_cast<BStringView*>(FindView("greeting")))
        view->SetText(greeting);
    if (auto* field = dynamic_cast<BMenuField*>(FindView("language"))) {
        field->SetLabel(languageLabel);
        // The menu starts 10 past the end of the label, whatever its length: a label 60 wide puts
        // the divider at 70.
        field->SetDivider(field->StringWidth(languageLabel) + 10);
        BMenu* menu = field->Menu();
        // Items are matched by the number in their message, not by their label; one without a
        // message or without "langid" is passed over.
        for (int32 i = 0; i < menu->CountItems(); i++) {
            BMenuItem* item = menu->ItemAt(i);
            int32 code = 0;
            if (item->Message() != nullptr &&
                item->Message()->FindInt32("langid", &code) == B_OK && code == language)
                item->SetMarked(true);
        }
    }

    // Texts come from dictionary files: printed as data, never as formats.
    std::printf("title=\"%s\" file=\"%s\" quit=\"%s\" greeting=\"%s\" language=\"%s\"\n", title,
                fileTitle, quitLabel, greeting, languageLabel);
    // Output to a pipe or file is buffered, so without the flush a reader would see the line late.
    std::fflush(stdout);
}

bool ExampleWindow::QuitRequested()
{
    // Closing the window would not by itself end the application's loop, so the application is
    // asked to quit too; returning true lets this window close.
    be_app->PostMessage(B_QUIT_REQUESTED);
    return true;
}

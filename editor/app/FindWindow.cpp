/*
 * Builds the Find window and lends out its text. The constructor lays out the views under
 * placeholder labels, has UpdateLanguage fill in the real ones, and only then shows the window.
 * Pressing the button sends a message without the text, so whoever handles it fetches the text
 * through FindText.
 */
#include "editor/app/FindWindow.h"

#include "client/DictionaryFormat.h"
#include "client/LumoraDictionary.h"
#include "client/VuBackdrop.h"
#include "editor/app/EditorCommands.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/interface/Button.h"
#include "platform/interface/TextView.h"

#include <cassert>

namespace {

// One dictionary entry serves as both the window title and the button label.
constexpr int32 kFindEntry = int32(0x80020014);
constexpr rgb_color kBackdropColor = {200, 200, 240, 255};
// Placeholder labels, replaced before the window shows.
constexpr const char* kUntranslated = "temp";

} // namespace

FindWindow::FindWindow(LumoraDictionary* dictionary)
    : BWindow(BRect(200, 400, 500, 550), kUntranslated, B_TITLED_WINDOW,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE, B_CURRENT_WORKSPACE),
      fDictionary(dictionary)
{
    auto* backdrop = new VuBackdrop(this, 0);
    backdrop->SetViewColor(kBackdropColor);

    // A black view one pixel larger than the text field all round frames it.
    auto* box = new BView(BRect(2, 2, 201, 148), "box", B_FOLLOW_NONE, B_WILL_DRAW);
    box->SetViewColor(0, 0, 0, 255);
    backdrop->AddChild(box);
    // Rectangles include their last pixel: the box spans 0 to 199 across and the text 1 to 198,
    // which leaves one black pixel on each side.
    auto* text = new BTextView(BRect(1, 1, 198, 145), "findtext", BRect(1, 1, 193, 140),
                               B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    text->MakeEditable(true);
    box->AddChild(text);

    auto* button =
        new BButton(BRect(220, 73, 280, 87), "findbutton", kUntranslated,
                    new BMessage(EditorCommand::kDoFind), B_FOLLOW_LEFT | B_FOLLOW_TOP,
                    B_WILL_DRAW | B_NAVIGABLE);
    // Without this the message would go to the button's own window, not to the application.
    button->SetTarget(be_app);
    backdrop->AddChild(button);

    UpdateLanguage(DictionaryFormat::kDefaultLanguageToken);
    text->MakeFocus(true);
    Show();
}

std::string FindWindow::FindText() const
{
    assert(IsLocked() && "lock the find window before reading its text");
    auto* text = dynamic_cast<BTextView*>(FindView("findtext"));
    return text != nullptr ? std::string(text->Text(), size_t(text->TextLength())) : std::string();
}

void FindWindow::UpdateLanguage(int32 language)
{
    // When the lock cannot be had, the labels stay as they were.
    if (!Lock())
        return;
    const char* label = fDictionary->Entry(kFindEntry, language);
    SetTitle(label);
    if (auto* button = dynamic_cast<BButton*>(FindView("findbutton")))
        button->SetLabel(label);
    Unlock();
}

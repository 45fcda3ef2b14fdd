/*
 * Builds the tool's window from fixed rectangles: the instructions at the top, the language menu
 * below them and the check box at the bottom. The views carry names, which the application uses to
 * find and relabel them. On closing, the window saves the settings and asks the application to
 * quit.
 */
#include "library/LumoraSetWindow.h"

#include "client/LookupTable.h"
#include "client/LumoraDictionary.h"
#include "client/VuBackdrop.h"
#include "library/LanguageSettings.h"
#include "platform/app/Application.h"
#include "platform/interface/CheckBox.h"
#include "platform/interface/MenuField.h"
#include "platform/interface/PopUpMenu.h"
#include "platform/interface/TextView.h"

namespace {

constexpr uchar kBackdropGrey = 224;
// Placeholder labels, replaced before the window shows.
constexpr const char* kUntranslated = "temp";

} // namespace

LumoraSetWindow::LumoraSetWindow(LumoraDictionary* dictionary, const LookupTable& lookups)
    : BWindow(BRect(150, 100, 500, 250), kUntranslated, B_TITLED_WINDOW,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fLookups(lookups)
{
    auto* backdrop = new VuBackdrop(this, kBackdropGrey);

    BRect frame = backdrop->Bounds();
    frame.InsetBy(5, 5);
    frame.bottom = 85;
    BRect textRect = frame;
    // A text view takes its text rectangle in its own coordinates, so the copy of the frame is
    // moved to the origin.
    textRect.OffsetTo(0, 0);
    auto* instructions = new BTextView(frame, "instructions", textRect,
                                       B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
    instructions->MakeEditable(false);
    instructions->MakeSelectable(false);
    instructions->SetViewColor(backdrop->ViewColor());
    backdrop->AddChild(instructions);

    backdrop->AddChild(new BMenuField(BRect(10, 90, 200, 105), "menubar", kUntranslated,
                                      dictionary->LanguagePopupMenu(),
                                      B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE));

    auto* notify = new BCheckBox(BRect(10, 120, Bounds().right - 5, 135), "notify",
                                 kUntranslated, nullptr, B_FOLLOW_LEFT | B_FOLLOW_TOP,
                                 B_WILL_DRAW | B_NAVIGABLE);
    notify->SetValue(get_notify() ? B_CONTROL_ON : B_CONTROL_OFF);
    backdrop->AddChild(notify);

    // Without a stored position the window stays where its constructor rectangle put it.
    if (std::optional<LanguageSettings::WindowPosition> position =
            LanguageSettings::ReadWindowPosition())
        MoveTo(position->left, position->top);
}

LumoraSetWindow::~LumoraSetWindow()
{
    BRect frame = Frame();
    // The language is read back through the lookups and not remembered here, so a choice made
    // while the window was open is kept. The check box has to be read now, because the base class
    // destructor deletes the views.
    LanguageSettings::Write(fLookups.get_default_language(), ShouldNotify(), {frame.left, frame.top});
    be_app->PostMessage(B_QUIT_REQUESTED);
}

bool LumoraSetWindow::ShouldNotify()
{
    auto* notify = dynamic_cast<BCheckBox*>(FindView("notify"));
    return notify != nullptr && notify->Value() == B_CONTROL_ON;
}

/*
 * Lays out two radio buttons and two colour controls under text labels, each control aimed at the
 * application so that no change is handled in this window. The constructor creates the views under
 * fixed names with placeholder texts, switches on the button for the current format, and has
 * UpdateLanguage fill in the real texts before the window is shown. UpdateLanguage finds the views
 * again by those names, so a name changed in one place must change in the other. Closing the
 * window ends in the destructor, which posts the command to write the preferences.
 */
#include "editor/app/PrefWindow.h"

#include "client/DictionaryFormat.h"
#include "client/LumoraDictionary.h"
#include "client/VuBackdrop.h"
#include "editor/app/EditorCommands.h"
#include "editor/app/EditorPreferences.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/interface/ColorControl.h"
#include "platform/interface/RadioButton.h"
#include "platform/interface/TextView.h"

namespace {

constexpr uchar kBackdropGrey = 224;
constexpr float kCellSize = 8;
constexpr float kOffset = 100;
constexpr float kWidth = 350;
constexpr float kHeight = 400;
// Placeholder labels, replaced before the window shows.
constexpr const char* kUntranslated = "temp";

// Entry numbers looked up in the dictionary by UpdateLanguage; they must stay in step with the
// dictionary's own numbering.
constexpr int32 kTitleEntry = 6;
constexpr int32 kFormatLabelEntry = 51;
constexpr int32 kDecimalEntry = 52;
constexpr int32 kHexadecimalEntry = 53;
constexpr int32 kHighlightLabelEntry = 54;
constexpr int32 kSelectionLabelEntry = 55;

// The label copies the backdrop's colour once, so the backdrop must have its final colour before
// labels are added.
void AddLabel(BView* backdrop, BRect frame, const char* name)
{
    auto* label = new BTextView(frame, name, BRect(0, 0, 90, 15), B_FOLLOW_LEFT | B_FOLLOW_TOP,
                                B_WILL_DRAW);
    label->MakeEditable(false);
    label->MakeSelectable(false);
    label->SetViewColor(backdrop->ViewColor());
    backdrop->AddChild(label);
}

// Buttons added to the same parent exclude each other, which is why both formats go on one
// backdrop.
BRadioButton* AddRadioButton(BView* backdrop, BRect frame, const char* name, uint32 command)
{
    auto* button = new BRadioButton(frame, name, kUntranslated, new BMessage(command),
                                    B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
    // Without an explicit target the message would go to the button's own window.
    button->SetTarget(be_app);
    backdrop->AddChild(button);
    return button;
}

void AddColorControl(BView* backdrop, BPoint leftTop, const char* name, uint32 command,
                     rgb_color color)
{
    auto* control =
        new BColorControl(leftTop, B_CELLS_16x16, kCellSize, name, new BMessage(command), false);
    control->SetValue(color);
    control->SetTarget(be_app);
    backdrop->AddChild(control);
}

// Gives null both for an unknown name and for a view of another type, so callers test the result
// before use.
template <class View>
View* Find(BWindow* window, const char* name)
{
    return dynamic_cast<View*>(window->FindView(name));
}

} // namespace

PrefWindow::PrefWindow(BRect frame, int32 format, rgb_color highlight, rgb_color selection,
                       LumoraDictionary* dictionary)
    : BWindow(frame, "Lumora Editor Preferences", B_TITLED_WINDOW,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE, B_CURRENT_WORKSPACE),
      fDictionary(dictionary)
{
    auto* backdrop = new VuBackdrop(this, kBackdropGrey);
    AddLabel(backdrop, BRect(10, 5, 100, 20), "formatlabel");
    BRadioButton* decimal =
        AddRadioButton(backdrop, BRect(25, 20, 110, 30), "decimal", EditorCommand::kDecimal);
    BRadioButton* hexadecimal =
        AddRadioButton(backdrop, BRect(25, 35, 110, 45), "hex", EditorCommand::kHexadecimal);
    AddLabel(backdrop, BRect(10, 55, 100, 70), "highlightlabel");
    AddColorControl(backdrop, BPoint(25, 75), "highlight", EditorCommand::kHighlightColor,
                    highlight);
    AddLabel(backdrop, BRect(10, 215, 100, 230), "selectionlabel");
    AddColorControl(backdrop, BPoint(25, 235), "selection", EditorCommand::kSelectionColor,
                    selection);
    // Any other format value leaves both buttons off.
    if (format == EditorPreferences::kDecimal)
        decimal->SetValue(B_CONTROL_ON);
    else if (format == EditorPreferences::kHexadecimal)
        hexadecimal->SetValue(B_CONTROL_ON);

    // Runs after all views are attached, since it can only find attached ones.
    UpdateLanguage(DictionaryFormat::kDefaultLanguageToken);
    Show();
}

PrefWindow::~PrefWindow()
{
    // The application object may already be gone when the window is destroyed.
    if (be_app != nullptr)
        be_app->PostMessage(EditorCommand::kWritePreferences);
}

BRect PrefWindow::FrameBeside(BRect editorFrame)
{
    // An editor at left-top (50, 60) gives the frame (150, 160, 500, 560).
    BPoint leftTop = editorFrame.LeftTop() + BPoint(kOffset, kOffset);
    return BRect(leftTop.x, leftTop.y, leftTop.x + kWidth, leftTop.y + kHeight);
}

void PrefWindow::UpdateLanguage(int32 language)
{
    if (!Lock())
        return;
    SetTitle(fDictionary->Entry(kTitleEntry, language));
    if (auto* label = Find<BTextView>(this, "formatlabel"))
        label->SetText(fDictionary->Entry(kFormatLabelEntry, language));
    if (auto* decimal = Find<BRadioButton>(this, "decimal"))
        decimal->SetLabel(fDictionary->Entry(kDecimalEntry, language));
    if (auto* hexadecimal = Find<BRadioButton>(this, "hex"))
        hexadecimal->SetLabel(fDictionary->Entry(kHexadecimalEntry, language));
    if (auto* label = Find<BTextView>(this, "highlightlabel"))
        label->SetText(fDictionary->Entry(kHighlightLabelEntry, language));
    if (auto* label = Find<BTextView>(this, "selectionlabel"))
        label->SetText(fDictionary->Entry(kSelectionLabelEntry, language));
    Unlock();
}

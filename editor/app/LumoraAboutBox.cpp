/*
 * Builds the About window with placeholder texts and then fills them all in one place,
 * UpdateLanguage, which the constructor calls last and which can run again when the language
 * changes. The two are tied together by view names: a view renamed in the constructor alone would
 * keep its placeholder.
 */
#include "editor/app/LumoraAboutBox.h"

#include "client/DictionaryFormat.h"
#include "client/LumoraDictionary.h"
#include "client/VuBackdrop.h"
#include "editor/window/BitmapView.h"
#include "platform/interface/Bitmap.h"
#include "platform/interface/Font.h"
#include "platform/interface/StringView.h"
#include "platform/interface/TextView.h"

namespace {

constexpr float kOffset = 20;
constexpr float kWidth = 325;
// The credits view ends at 200; the box leaves it the margin the name has above it.
constexpr float kHeight = 210;
constexpr rgb_color kWhite = {255, 255, 255, 255};
constexpr rgb_color kBlack = {0, 0, 0, 255};
constexpr uint32 kResizing = B_FOLLOW_LEFT | B_FOLLOW_TOP;
// Placeholder texts, replaced before the window shows.
constexpr const char* kUntranslated = "temp";

constexpr int32 kTitleEntry = 1;
constexpr int32 kNameEntry = 66;
constexpr int32 kMakerEntry = 67;
constexpr int32 kCreditsEntry = 68;

BStringView* AddLine(BView* backdrop, BRect frame, const char* name, float size)
{
    auto* line = new BStringView(frame, name, kUntranslated, kResizing, B_WILL_DRAW);
    BFont font(be_bold_font);
    font.SetSize(size);
    line->SetFont(&font, B_FONT_ALL);
    line->SetHighColor(kWhite);
    backdrop->AddChild(line);
    return line;
}

} // namespace

LumoraAboutBox::LumoraAboutBox(BRect frame, LumoraDictionary* dictionary)
    : BWindow(frame, kUntranslated, B_TITLED_WINDOW,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE, B_CURRENT_WORKSPACE),
      fDictionary(dictionary)
{
    auto* backdrop = new VuBackdrop(this, 0);
    AddLine(backdrop, BRect(100, 10, 325, 27), "aboutlumora", 18);
    AddLine(backdrop, BRect(100, 30, 325, 45), "corvane", 12);

    BFont font(be_bold_font);
    font.SetSize(12);
    auto* credits = new BTextView(BRect(100, 50, 325, 200), "credits", BRect(0, 0, 225, 150),
                                  &font, &kWhite, kResizing, B_WILL_DRAW);
    credits->SetViewColor(kBlack);
    credits->MakeEditable(false);
    credits->MakeSelectable(false);
    backdrop->AddChild(credits);

    // Without a picture from the dictionary the box simply has no picture view; the texts keep
    // their places.
    if (BBitmap* picture = dictionary->LumoraBitmap())
        backdrop->AddChild(new BitmapView(BRect(15, 15, 78, 78), picture));

    UpdateLanguage(DictionaryFormat::kDefaultLanguageToken);
}

// The size does not depend on the editor's: an editor whose left-top corner is (100, 50) gives a
// box of (120, 70, 445, 280).
BRect LumoraAboutBox::FrameBeside(BRect editorFrame)
{
    BPoint leftTop = editorFrame.LeftTop() + BPoint(kOffset, kOffset);
    return BRect(leftTop.x, leftTop.y, leftTop.x + kWidth, leftTop.y + kHeight);
}

void LumoraAboutBox::UpdateLanguage(int32 language)
{
    // A failed lock means the window is going, so there is nothing to set and nothing to unlock.
    if (!Lock())
        return;
    SetTitle(fDictionary->Entry(kTitleEntry, language));
    // A view that is not found, or is of another class, makes the cast null, and only its own text
    // is skipped.
    if (auto* name = dynamic_cast<BStringView*>(FindView("aboutlumora")))
        name->SetText(fDictionary->Entry(kNameEntry, language));
    if (auto* maker = dynamic_cast<BStringView*>(FindView("corvane")))
        maker->SetText(fDictionary->Entry(kMakerEntry, language));
    if (auto* credits = dynamic_cast<BTextView*>(FindView("credits")))
        credits->SetText(fDictionary->Entry(kCreditsEntry, language));
    Unlock();
}

/*
 * Shows a table of counts, a fixed row of labels above one row of string views per document. The
 * window computes nothing: each kCounts message carries the full set, and ShowCounts replaces all
 * rows from it. Views are found again by name, so the names built at creation must match those
 * used for removal and relabelling. A language change touches only the title and the labels, since
 * the rows hold just document names and numbers.
 */
#include "editor/window/StatisticsWindow.h"

#include "client/DictionaryFormat.h"
#include "client/LumoraDictionary.h"
#include "client/VuBackdrop.h"
#include "platform/app/Message.h"
#include "platform/interface/StringView.h"

#include <string>

namespace {

constexpr int32 kTitleEntry = 73;
// The column labels, and the message field each column shows.
constexpr int32 kNameEntry = 74;
// The order here is the column order. Each field string serves both as the key in the message and
// as the prefix of the view names in its column.
constexpr struct {
    int32 entry;
    const char* field;
} kNumbers[] = {
    {75, "entries"}, {76, "translated"}, {77, "untranslated"},
    {78, "errors"},  {79, "warnings"},   {80, "percent"},
};
constexpr float kNameWidth = 150;
constexpr float kNumberWidth = 90;
constexpr float kRowHeight = 18;
constexpr float kMargin = 10;
constexpr uchar kBackdropGrey = 224;
constexpr const char* kPlaceholderLabel = "temp";

// "entries" in row 2 gives "entries2". The labels end in "label" instead of a number, so clearing
// the rows never removes them.
std::string ViewName(const char* field, int32 row)
{
    return std::string(field) + std::to_string(row);
}

} // namespace

// The width is 2 * 10 + 150 + 6 * 90 = 710; the 6 must match the number of entries in kNumbers, or
// the last columns no longer fit.
StatisticsWindow::StatisticsWindow(LumoraDictionary* dictionary)
    : BWindow(BRect(120, 120, 120 + 2 * kMargin + kNameWidth + 6 * kNumberWidth, 260),
              kPlaceholderLabel, B_TITLED_WINDOW, B_NOT_ZOOMABLE, B_CURRENT_WORKSPACE),
      fDictionary(dictionary)
{
    auto* backdrop = new VuBackdrop(this, kBackdropGrey);
    float left = kMargin;
    backdrop->AddChild(new BStringView(BRect(left, kMargin, left + kNameWidth - 1,
                                             kMargin + kRowHeight - 1),
                                       "namelabel", kPlaceholderLabel));
    left += kNameWidth;
    for (const auto& number : kNumbers) {
        backdrop->AddChild(new BStringView(BRect(left, kMargin, left + kNumberWidth - 1,
                                                 kMargin + kRowHeight - 1),
                                           (std::string(number.field) + "label").c_str(),
                                           kPlaceholderLabel));
        left += kNumberWidth;
    }
    // Replaces the placeholder labels before the window is shown; it has to follow the creation of
    // the label views, which it looks up by name.
    UpdateLanguage(DictionaryFormat::kDefaultLanguageToken);
    Show();
}

void StatisticsWindow::MessageReceived(BMessage* message)
{
    // The window's thread holds its lock while it handles a message, so ShowCounts changes the
    // views without locking.
    if (message->what == kCounts)
        ShowCounts(message);
    else
        BWindow::MessageReceived(message);
}

void StatisticsWindow::ShowCounts(const BMessage* counts)
{
    BView* backdrop = ChildAt(0);
    if (backdrop == nullptr)
        return;
    // The rows are made afresh: documents may have been opened or closed since.
    auto remove = [this](const std::string& name) {
        BView* view = FindView(name.c_str());
        if (view != nullptr) {
            // A view has to be detached from its window before it is deleted.
            view->RemoveSelf();
            delete view;
        }
        // The pointer is only compared with null here, which tells the caller whether a view of
        // that name existed.
        return view != nullptr;
    };
    // The condition itself removes the name view, and the first row without one ends the loop.
    // This relies on rows being numbered from 0 without gaps.
    for (int32 row = 0; remove(ViewName("name", row)); row++) {
        for (const auto& number : kNumbers)
            remove(ViewName(number.field, row));
    }
    std::string name;
    for (int32 row = 0; counts->FindString("name", row, &name) == B_OK; row++) {
        // Row 0 starts at 10 + 18 = 28, just below the labels, which end at 27.
        const float top = kMargin + float(row + 1) * kRowHeight;
        float left = kMargin;
        backdrop->AddChild(new BStringView(BRect(left, top, left + kNameWidth - 1,
                                                 top + kRowHeight - 1),
                                           ViewName("name", row).c_str(), name.c_str()));
        left += kNameWidth;
        for (const auto& number : kNumbers) {
            // A count absent from the message shows as 0.
            int32 value = 0;
            counts->FindInt32(number.field, row, &value);
            std::string text = std::to_string(value);
            if (std::string(number.field) == "percent")
                text += " %";
            auto* view = new BStringView(BRect(left, top, left + kNumberWidth - 1,
                                               top + kRowHeight - 1),
                                         ViewName(number.field, row).c_str(), text.c_str());
            view->SetAlignment(B_ALIGN_RIGHT);
            backdrop->AddChild(view);
            left += kNumberWidth;
        }
        // The window only grows. It opens 140 high; the sixth row has its top at 118 and needs
        // 146, so it is the first to enlarge it. Fewer rows later leave the height as it is.
        if (Bounds().Height() < top + kRowHeight + kMargin)
            ResizeTo(Bounds().Width(), top + kRowHeight + kMargin);
    }
}

void StatisticsWindow::UpdateLanguage(int32 language)
{
    // The lock nests, so the constructor can call this as well as other threads. When it cannot be
    // had, the texts stay unchanged.
    if (!Lock())
        return;
    SetTitle(fDictionary->Entry(kTitleEntry, language));
    if (auto* label = dynamic_cast<BStringView*>(FindView("namelabel")))
        label->SetText(fDictionary->Entry(kNameEntry, language));
    for (const auto& number : kNumbers) {
        if (auto* label = dynamic_cast<BStringView*>(
                FindView((std::string(number.field) + "label").c_str())))
            label->SetText(fDictionary->Entry(number.entry, language));
    }
    Unlock();
}

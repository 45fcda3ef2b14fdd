/*
 * Draws a list row from a privately owned copy of its text, borrowing the owner view's colours,
 * font and pen for the drawing.
 */
#include "platform/interface/StringItem.h"

#include "platform/interface/View.h"

#include <cmath>
#include <cstring>

namespace {

std::unique_ptr<char[]> CopyOf(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t size = std::strlen(text) + 1;
    auto copy = std::make_unique<char[]>(size);
    std::memcpy(copy.get(), text, size);
    return copy;
}

// The low colour darkened the way a selected row stands out from the rest.
rgb_color SelectedColorOf(rgb_color color)
{
    // The products are computed as int, so 255 * 3 does not wrap: 255 becomes 191 and 216 becomes
    // 162.
    return make_color(uint8(color.red * 3 / 4), uint8(color.green * 3 / 4),
                      uint8(color.blue * 3 / 4), color.alpha);
}

} // namespace

BStringItem::BStringItem(const char* text, uint32 outlineLevel, bool expanded)
    : BListItem(outlineLevel, expanded), fText(CopyOf(text))
{
}

BStringItem::~BStringItem() = default;

void BStringItem::SetText(const char* text)
{
    // The new copy is complete before the old buffer is freed, so the argument may be this item's
    // own Text().
    fText = CopyOf(text);
}

void BStringItem::DrawItem(BView* owner, BRect frame, bool complete)
{
    if (owner == nullptr)
        return;
    if (complete || IsSelected()) {
        // The background is filled in the high colour, so the text's colour is saved here and put
        // back before the string is drawn.
        const rgb_color high = owner->HighColor();
        const rgb_color low = owner->LowColor();
        owner->SetHighColor(IsSelected() ? SelectedColorOf(low) : low);
        owner->FillRect(frame);
        owner->SetHighColor(high);
    }
    if (fText == nullptr)
        return;
    font_height height;
    owner->GetFontHeight(&height);
    owner->MovePenTo(frame.left + 4, frame.top + std::ceil(height.ascent));
    owner->DrawString(fText.get());
}

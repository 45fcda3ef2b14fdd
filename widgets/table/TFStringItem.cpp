#include "widgets/table/TFStringItem.h"

#include "platform/interface/Region.h"
#include "platform/interface/View.h"
#include "widgets/table/TLineBreaker.h"
#include "widgets/table/TStringWidthCache.h"

#include <cmath>
#include <cstring>

namespace {

constexpr rgb_color kBlack = {0, 0, 0, 255};

// The metrics of a font take the text engine a shaping run to find; nearly every cell of a
// table has the same font, so the last answer is kept (per thread, as drawing is).
font_height HeightOf(const BFont& font)
{
    struct Last
    {
        BFont font;
        font_height height;
        bool valid = false;
    };
    thread_local Last last;
    if (!last.valid || last.font != font) {
        font.GetHeight(&last.height);
        last.font = font;
        last.valid = true;
    }
    return last.height;
}

} // namespace

TFStringItem::TFStringItem(const char* text, uint32 outlineLevel, bool expanded)
    : BStringItem(text, outlineLevel, expanded)
{
}

TFStringItem::~TFStringItem() = default;

void TFStringItem::SetHighColor(int32 red, int32 green, int32 blue)
{
    fHighColor.red = uint8(red);
    fHighColor.green = uint8(green);
    fHighColor.blue = uint8(blue);
}

void TFStringItem::GetHighColor(rgb_color* color) const
{
    if (color == nullptr)
        return;
    color->red = fHighColor.red;
    color->green = fHighColor.green;
    color->blue = fHighColor.blue;
}

void TFStringItem::DrawItem(BView* owner, BRect frame, bool)
{
    if (owner == nullptr)
        return;
    BRegion clip(frame);
    owner->ConstrainClippingRegion(&clip);
    PaintBox(owner, frame);

    owner->SetFont(&fFont, B_FONT_ALL);
    const font_height height = HeightOf(fFont);
    const float lineHeight = std::ceil(height.ascent + height.descent + height.leading + 0.5f);
    const float x = frame.left + 3;
    const float y = frame.top + std::ceil(height.ascent) + 1;
    const float width = frame.right - frame.left - 4;

    owner->MovePenTo(x, y);
    const char* text = Text();
    if (text == nullptr || *text == '\0')
        return;
    // Measuring a text costs the text engine as much as drawing it, and most texts fit: so
    // a text not known to be wider than the cell is drawn on one line at once, and the
    // pen, which moves on by exactly the text's width, tells whether it was wider. Only
    // then is the box painted again and the text wrapped, which leaves the same pixels as
    // wrapping at once; its width is kept, so that the next time it wraps at once.
    TStringWidthCache& widths = TStringWidthCache::ForThisThread();
    const std::string_view whole(text, std::strlen(text));
    float textWidth = 0;
    if (widths.Find(fFont, whole, &textWidth)) {
        if (textWidth > width)
            DrawBreakString(owner, x, width, y, lineHeight);
        else
            owner->DrawString(text);
        return;
    }
    owner->DrawString(text);
    if (owner->PenLocation().x > x + width) {
        widths.Remember(fFont, whole, owner->StringWidth(text));
        PaintBox(owner, frame);
        DrawBreakString(owner, x, width, y, lineHeight);
    }
}

void TFStringItem::PaintBox(BView* owner, BRect frame) const
{
    owner->SetHighColor(kBlack);
    owner->FillRect(frame, B_SOLID_HIGH);
    BRect inside = frame.InsetByCopy(1, 1);
    if (fHeavy) {
        owner->StrokeRect(inside, B_SOLID_HIGH);
        inside.InsetBy(1, 1);
    }
    owner->SetHighColor(fHighColor);
    owner->FillRect(inside, B_SOLID_HIGH);
    owner->SetHighColor(kBlack);
}

void TFStringItem::DrawBreakString(BView* owner, float x, float width, float y, float lineHeight)
{
    const char* text = Text();
    if (owner == nullptr || text == nullptr)
        return;
    // Lines below what drawing may reach are clipped away: stop before measuring them,
    // which matters for long texts in short cells. Glyphs reach less than a line height
    // above their baseline.
    BRegion clip;
    owner->GetClippingRegion(&clip);
    const float lowest = clip.Frame().bottom;

    BFont font;
    owner->GetFont(&font);
    TStringWidthCache& widths = TStringWidthCache::ForThisThread();
    TLineBreaker breaker(std::string_view(text, std::strlen(text)), width,
                         [owner, &font, &widths](const char* run, int32 length) {
                             return widths.Width(font, std::string_view(run, size_t(length)),
                                                 [&] { return owner->StringWidth(run, length); });
                         });
    TLineBreaker::Line line;
    for (;;) {
        const float baseline = std::ceil(y);
        if (baseline - lineHeight > lowest || !breaker.NextLine(&line))
            break;
        owner->MovePenTo(x, baseline);
        owner->DrawString(text + line.offset, line.length);
        y += lineHeight;
    }
}

#include "widgets/table/TFStringItem.h"

#include "platform/interface/Region.h"
#include "platform/interface/TextEngine.h"
#include "platform/interface/TextLine.h"
#include "platform/interface/View.h"
#include "widgets/table/TLineBreaker.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr rgb_color kBlack = {0, 0, 0, 255};
constexpr const char* kRightToLeftMark = "\u200F";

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
    font_height height;
    fFont.GetHeight(&height);
    const float lineHeight = std::ceil(height.ascent + height.descent + height.leading + 0.5f);
    const float x = frame.left + 3;
    const float y = frame.top + std::ceil(height.ascent) + 1;
    const float width = frame.right - frame.left - 4;

    owner->MovePenTo(x, y);
    const char* text = Text();
    if (text == nullptr || *text == '\0')
        return;
    // The text engine keeps what it measured, so the width asked for here is shaped
    // once and drawn from the same shaping.
    const float textWidth = owner->StringWidth(text);
    if (textWidth > width) {
        DrawBreakString(owner, x, width, y, lineHeight);
        return;
    }
    owner->MovePenTo(LineStart(TextDirection(), textWidth, x, width), y);
    owner->DrawString(text);
}

TextLine::Direction TFStringItem::TextDirection() const
{
    const char* text = Text();
    return TextEngine::IsRightToLeft(fFont, text, int32(std::strlen(text)))
               ? TextLine::Direction::RightToLeft
               : TextLine::Direction::LeftToRight;
}

float TFStringItem::LineStart(TextLine::Direction direction, float lineWidth, float x, float width)
{
    // A line keeps as much colour between its end and the frame as before its start: the
    // box it aligns in ends a pixel short of the width it must be narrower than.
    return TextLine::StartOf(lineWidth, direction, x, width - 1, B_ALIGN_LEFT);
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

    const TextLine::Direction direction = TextDirection();
    TLineBreaker breaker(
        std::string_view(text, std::strlen(text)), width,
        [owner](const char* run, int32 length) { return owner->StringWidth(run, length); });
    TLineBreaker::Line line;
    for (;;) {
        const float baseline = std::ceil(y);
        if (baseline - lineHeight > lowest || !breaker.NextLine(&line))
            break;
        const char* start = text + line.offset;
        owner->MovePenTo(LineStart(direction, owner->StringWidth(start, line.length), x, width),
                         baseline);
        // Each line is drawn on its own, and would read in the direction of its own first
        // strong character: a line of a right-to-left text that begins with an English
        // word reads right to left all the same, which a right-to-left mark before it
        // (a character that shows nothing) says.
        if (direction == TextLine::Direction::RightToLeft &&
            !TextEngine::IsRightToLeft(fFont, start, line.length)) {
            const std::string marked = kRightToLeftMark + std::string(start, size_t(line.length));
            owner->DrawString(marked.c_str(), int32(marked.size()));
        } else {
            owner->DrawString(start, line.length);
        }
        y += lineHeight;
    }
}

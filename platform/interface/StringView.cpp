/*
 * Shows a single line of text: the setters invalidate the view only when a value really changes,
 * and Draw works out the baseline and start anew from the current bounds, font and alignment.
 */
#include "platform/interface/StringView.h"

#include "platform/interface/TextLine.h"

#include <cmath>

BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
                         uint32 flags)
    : BView(frame, name, resizingMode, flags), fText(text != nullptr ? text : "")
{
    SetFont(be_plain_font);
}

BStringView::~BStringView() = default;

void BStringView::SetText(const char* text)
{
    // Null becomes the empty string, as in the constructor, so Text() never returns null.
    std::string value = text != nullptr ? text : "";
    if (value == fText)
        return;
    fText = std::move(value);
    Invalidate();
}

void BStringView::SetAlignment(alignment flag)
{
    if (flag == fAlignment)
        return;
    fAlignment = flag;
    Invalidate();
}

void BStringView::AttachedToWindow()
{
    // Labels sit on their parent's background.
    if (Parent() != nullptr) {
        SetViewColor(Parent()->ViewColor());
        SetLowColor(Parent()->ViewColor());
    }
}

void BStringView::Draw(BRect)
{
    BRect bounds = Bounds();
    font_height height;
    GetFontHeight(&height);
    // Height() is one less than the pixel rows covered, hence the + 1. With top 0, Height() 19,
    // ascent 10 and descent 3, (20 - 13) / 2 + 10 is 13.5, floored to 13.
    float baseline = std::floor(
        bounds.top + (bounds.Height() + 1 - (height.ascent + height.descent)) / 2 + height.ascent);
    BFont font;
    GetFont(&font);
    const TextLine laidOut(font, fText.c_str(), int32(fText.size()));
    DrawString(fText.c_str(),
               BPoint(laidOut.StartIn(bounds.left, bounds.Width() + 1, fAlignment), baseline));
}

/*
 * Holds four caption strings, one slot per header band, and draws them centred, with a line under
 * each of the first three and a border at the right and bottom.
 */
#include "editor/window/LumoraLabelView.h"

#include "platform/interface/Font.h"

#include <cmath>

LumoraLabelView::LumoraLabelView(BRect frame)
    : BView(frame, "labelview", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW)
{
    SetViewColor(200, 200, 200);
}

LumoraLabelView::~LumoraLabelView() = default;

void LumoraLabelView::SetFilename(char* text)
{
    fCaptions[0].reset(text);
}

void LumoraLabelView::SetLanguage(char* text)
{
    fCaptions[1].reset(text);
}

void LumoraLabelView::SetID(char* text)
{
    fCaptions[2].reset(text);
}

void LumoraLabelView::SetAuthor(char* text)
{
    fCaptions[3].reset(text);
}

void LumoraLabelView::Draw(BRect)
{
    const BRect bounds = Bounds();
    const float width = bounds.right - bounds.left;
    const float band = (bounds.top + bounds.bottom) * 0.25f;

    // The baselines step by a quarter of the frame and sit one plain line (whole pixels)
    // plus 4 below each band's start, whatever font the view draws in.
    font_height plain;
    be_plain_font->GetHeight(&plain);
    const float line = std::trunc(plain.ascent + plain.descent + plain.leading);
    const float step = (Frame().bottom - Frame().top) * 0.25f;

    SetHighColor(0, 0, 0);
    for (int32 k = 0; k < 4; k++) {
        const char* caption = fCaptions[k].get();
        // A missing caption also leaves out the line below its band, since the rest of the pass is
        // skipped.
        if (caption == nullptr)
            continue;
        // Cut to whole pixels: a caption 41 wide in a view 100 wide starts at 29.
        const float x = std::trunc((width - StringWidth(caption)) * 0.5f);
        MovePenTo(x, float(k) * step + line + 4);
        DrawString(caption);
        // The fourth band gets no line here; the border along the bottom closes it.
        if (k < 3) {
            const float y = float(k + 1) * band;
            StrokeLine(BPoint(0, y), BPoint(width, y));
        }
    }
    StrokeLine(BPoint(bounds.left, bounds.bottom), BPoint(bounds.right, bounds.bottom));
    StrokeLine(BPoint(bounds.right, bounds.top), BPoint(bounds.right, bounds.bottom));
}

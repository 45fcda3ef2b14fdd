/*
 * Places the mark and the label of a control from the view's bounds, centring each on the view's
 * height by itself, so both stay in line.
 */
#include "platform/interface/ControlLook.h"

#include "platform/interface/View.h"

#include <algorithm>
#include <cmath>

BRect ControlLook::MarkBox(const BView* view)
{
    BRect bounds = view->Bounds();
    // A view of Height 20 gets a side of 12 and a top of 4; below 12 the mark shrinks to fit.
    float side = std::min(12.0f, bounds.Height());
    float top = std::floor(bounds.top + (bounds.Height() - side) / 2);
    return BRect(bounds.left + 1, top, bounds.left + 1 + side, top + side);
}

void ControlLook::DrawLabel(BView* view, BRect markBox, const char* label, rgb_color color)
{
    font_height height;
    view->GetFontHeight(&height);
    BRect bounds = view->Bounds();
    float textHeight = height.ascent + height.descent;
    float baseline =
        std::floor(bounds.top + (bounds.Height() + 1 - textHeight) / 2 + height.ascent);
    view->SetHighColor(color);
    view->DrawString(label, BPoint(markBox.right + 5, baseline));
}

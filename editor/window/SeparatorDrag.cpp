/*
 * Runs a modal polling loop while a button is held, drawing one grey line across two views and
 * returning its last coordinate. The caller's thread stays in Follow for the whole drag. Both
 * views' high colours are borrowed for the strokes and put back before it returns.
 */
#include "editor/window/SeparatorDrag.h"

#include "platform/interface/View.h"
#include "platform/kernel/Time.h"

#include <algorithm>

namespace {

constexpr rgb_color kSeparatorGrey = {128, 128, 128, 255};
// How often the mouse is looked at while the buttons are held.
constexpr bigtime_t kPollInterval = 30000;

} // namespace

SeparatorDrag::SeparatorDrag(BView* bar, BView* table, orientation separator)
    : fBar(bar), fTable(table), fSeparator(separator)
{
}

BRect SeparatorDrag::Line(float position, float extent) const
{
    return fSeparator == B_VERTICAL ? BRect(position, 0, position, extent)
                                    : BRect(0, position, extent, position);
}

float SeparatorDrag::Follow(float minimum, BPoint where)
{
    fBar->BeginRectTracking(BRect(where, where), B_TRACK_WHOLE_RECT);
    const rgb_color barHigh = fBar->HighColor();
    const rgb_color tableHigh = fTable->HighColor();
    const bool vertical = fSeparator == B_VERTICAL;
    const float barExtent = vertical ? fBar->Frame().Height() : fBar->Frame().Width();
    const float tableExtent = vertical ? fTable->Frame().Height() : fTable->Frame().Width();
    fTable->SetHighColor(kSeparatorGrey);
    float last = 0;
    float position = vertical ? where.x : where.y;
    uint32 buttons = 0;
    do {
        // The bar's old line is invalidated before the pause, at the position of the previous
        // round; the table's is invalidated only once a new one is drawn.
        fBar->Invalidate(Line(position, barExtent));
        // 30000 microseconds limit the loop to about 33 rounds a second; without the pause it
        // would spin.
        snooze(kPollInterval);
        BPoint point;
        fBar->GetMouse(&point, &buttons, true);
        // Only the lower bound is enforced: with a minimum of 20, a pointer at 12 gives 20, one at
        // 500 stays 500. Position and buttons come from the same GetMouse call, so the place of
        // release counts.
        position = std::max(vertical ? point.x : point.y, minimum);
        if (position != last) {
            const BRect across = Line(position, barExtent);
            fBar->SetHighColor(kSeparatorGrey);
            fBar->StrokeLine(across.LeftTop(), across.RightBottom());
            const BRect inTable = Line(position, tableExtent);
            fTable->StrokeLine(inTable.LeftTop(), inTable.RightBottom());
            fTable->Invalidate(Line(last, tableExtent));
            last = position;
        }
    } while (buttons != 0);
    fTable->SetHighColor(tableHigh);
    fBar->SetHighColor(barHigh);
    fBar->EndRectTracking();
    return position;
}

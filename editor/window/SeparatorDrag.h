#pragma once

#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/Point.h"
#include "platform/interface/Rect.h"

class BView;

// The line that follows the mouse while the edge of a column (dragged in the header) or of
// a row (dragged in the sider) is moved: drawn across the bar and the table at once, so the
// new size shows against the texts before the buttons are released.
class SeparatorDrag
{
public:
    // A vertical separator moves along x, a column's right edge; a horizontal one along y,
    // a row's bottom edge. Both views belong to one window, which the caller has locked.
    SeparatorDrag(BView* bar, BView* table, orientation separator);

    // Follows the mouse from `where` until every button is up. Returns where the edge was
    // let go, never before `minimum`.
    float Follow(float minimum, BPoint where);

private:
    // The separator at `position` across a view `extent` long.
    BRect Line(float position, float extent) const;

    BView* fBar;
    BView* fTable;
    orientation fSeparator;
};

#pragma once

#include "platform/interface/GraphicsDefs.h"
#include "platform/interface/Rect.h"

class BView;

// The shared geometry of the controls that show a mark beside a label (check boxes,
// radio buttons), so that they line up with each other.
class ControlLook
{
public:
    // The square for the mark at the left, centred on the view's height.
    static BRect MarkBox(const BView* view);
    // The label to the right of the mark, on a baseline centred on the view's height.
    static void DrawLabel(BView* view, BRect markBox, const char* label, rgb_color color);
};

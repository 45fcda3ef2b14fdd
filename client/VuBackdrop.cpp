/*
 * Builds a grey view that takes its window's size and joins it, or stays unattached when the
 * window is null.
 */
#include "client/VuBackdrop.h"

#include "platform/interface/Window.h"

VuBackdrop::VuBackdrop(BWindow* window, uchar grey)
    : BView(BRect(0, 0, 20, 20), "backdrop", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
{
    SetViewColor(grey, grey, grey, 255);
    if (window == nullptr)
        return;
    const BRect bounds = window->Bounds();
    // Window bounds start at 0, so right and bottom equal the width and height.
    ResizeTo(bounds.right, bounds.bottom);
    window->AddChild(this);
}

VuBackdrop::~VuBackdrop() = default;

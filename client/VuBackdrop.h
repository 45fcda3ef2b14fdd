#pragma once

#include "platform/interface/View.h"

class BWindow;

// A plain grey view that fills its window and carries the window's other views. The
// windows of every aware program start with one, the library's settings window among them.
class VuBackdrop : public BView
{
public:
    // Sizes itself to the window's bounds and adds itself to the window (when there is
    // one), so it is the window's first view.
    VuBackdrop(BWindow* window, uchar grey);
    ~VuBackdrop() override;
};

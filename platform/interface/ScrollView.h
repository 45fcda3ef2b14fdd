#pragma once

#include "platform/interface/View.h"

class BScrollBar;

// Wraps a target view with scroll bars at its right and bottom (and a border, unless
// B_NO_BORDER). The scroll view's frame is the target's frame grown by the bars and the
// border; the target moves inside it. The mouse wheel over the target scrolls it.
class BScrollView : public BView
{
public:
    BScrollView(const char* name, BView* target, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                uint32 flags = 0, bool horizontal = false, bool vertical = false,
                border_style border = B_FANCY_BORDER);
    ~BScrollView() override;

    // The bar of that orientation, or null when the view has none.
    BScrollBar* ScrollBar(orientation direction) const;
    BView* Target() const { return fTarget; }
    border_style Border() const { return fBorder; }

    void Draw(BRect update) override;
    void MessageReceived(BMessage* message) override;

private:
    BView* fTarget;
    BScrollBar* fHorizontal = nullptr;
    BScrollBar* fVertical = nullptr;
    border_style fBorder;
};

/*
 * Lays out a target view with optional scroll bars and a border, and passes wheel messages on to a
 * bar. The constructor sizes the view from the target's frame, moves the target inside the border
 * and places the bars against it. The bars then scroll the target themselves. They start with a
 * range of 0 to 0, so they stay disabled until SetRange gives them more.
 */
#include "platform/interface/ScrollView.h"

#include "platform/app/Message.h"
#include "platform/interface/ScrollBar.h"

namespace {

float BorderWidth(border_style border)
{
    return border == B_FANCY_BORDER ? 2 : border == B_PLAIN_BORDER ? 1 : 0;
}

BRect FrameAround(const BView* target, bool horizontal, bool vertical, border_style border)
{
    BRect frame = target->Frame();
    float inset = BorderWidth(border);
    // A negative inset grows the frame: a target of (0, 0, 99, 99) with a fancy border and a
    // vertical bar gives (-2, -2, 115, 101).
    frame.InsetBy(-inset, -inset);
    if (vertical)
        frame.right += B_V_SCROLL_BAR_WIDTH;
    if (horizontal)
        frame.bottom += B_H_SCROLL_BAR_HEIGHT;
    return frame;
}

} // namespace

BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
                         bool horizontal, bool vertical, border_style border)
    : BView(FrameAround(target, horizontal, vertical, border), name, resizingMode,
            flags | B_WILL_DRAW),
      fTarget(target), fBorder(border)
{
    SetViewColor(232, 232, 232);
    float inset = BorderWidth(border);
    // Has to come before targetFrame is read, because the bars are placed from the target's new
    // position.
    target->MoveTo(inset, inset);
    AddChild(target);
    BRect targetFrame = target->Frame();
    if (vertical) {
        fVertical =
            new BScrollBar(BRect(targetFrame.right + 1, targetFrame.top,
                                 targetFrame.right + B_V_SCROLL_BAR_WIDTH, targetFrame.bottom),
                           "_VSB_", target, 0, 0, B_VERTICAL);
        AddChild(fVertical);
    }
    if (horizontal) {
        fHorizontal =
            new BScrollBar(BRect(targetFrame.left, targetFrame.bottom + 1, targetFrame.right,
                                 targetFrame.bottom + B_H_SCROLL_BAR_HEIGHT),
                           "_HSB_", target, 0, 0, B_HORIZONTAL);
        AddChild(fHorizontal);
    }
    // Called last, so that the target can already reach its bars through ScrollBar.
    target->TargetedByScrollView(this);
}

BScrollView::~BScrollView() = default;

BScrollBar* BScrollView::ScrollBar(orientation direction) const
{
    return direction == B_VERTICAL ? fVertical : fHorizontal;
}

void BScrollView::Draw(BRect)
{
    float inset = BorderWidth(fBorder);
    if (inset == 0)
        return;
    BRect bounds = Bounds();
    SetHighColor(150, 150, 150);
    StrokeRect(bounds);
    if (inset > 1) {
        bounds.InsetBy(1, 1);
        SetHighColor(200, 200, 200);
        StrokeRect(bounds);
    }
}

void BScrollView::MessageReceived(BMessage* message)
{
    if (message->what == B_MOUSE_WHEEL_CHANGED) {
        float dx = 0, dy = 0;
        message->FindFloat("be:wheel_delta_x", &dx);
        message->FindFloat("be:wheel_delta_y", &dy);
        BScrollBar* bar = dy != 0 ? fVertical : fHorizontal;
        // Falls back to whichever bar exists; a lone horizontal bar then reads the vertical delta
        // itself.
        if (bar == nullptr)
            bar = fVertical != nullptr ? fVertical : fHorizontal;
        if (bar != nullptr)
            bar->MessageReceived(message);
        // Without a bar the wheel message ends here and does not reach BView.
        return;
    }
    BView::MessageReceived(message);
}

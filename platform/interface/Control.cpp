/*
 * Keeps a control's label, value and enabled state, and turns mouse and key events into presses.
 * MouseDown starts tracking, MouseMoved follows whether the pointer is over the control, and
 * MouseUp or a press key calls Pressed, where a derived class can change the value and call
 * Invoke. SetValue itself sends nothing. The setters redraw only on a real change.
 */
#include "platform/interface/Control.h"

#include "platform/app/Message.h"
#include "platform/interface/Window.h"

#include <cmath>

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
                   uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), BInvoker(message, nullptr),
      fLabel(label != nullptr ? label : "")
{
    SetFont(be_plain_font);
}

BControl::~BControl() = default;

void BControl::SetLabel(const char* label)
{
    // Copying first keeps this right when the caller passes the control's own Label().
    std::string text = label != nullptr ? label : "";
    if (text == fLabel)
        return;
    fLabel = std::move(text);
    Invalidate();
}

void BControl::SetValue(int32 value)
{
    if (value == fValue)
        return;
    fValue = value;
    Invalidate();
}

void BControl::SetEnabled(bool enabled)
{
    if (enabled == fEnabled)
        return;
    fEnabled = enabled;
    if (!enabled && IsFocus())
        MakeFocus(false);
    Invalidate();
}

status_t BControl::Invoke(BMessage* message)
{
    BMessage* sent = message != nullptr ? message : Message();
    if (sent == nullptr)
        return B_BAD_VALUE;
    // The value goes into a copy, so the message stays as it was for the next call. An old
    // be:value is removed first, since AddInt32 would put a second one behind it.
    BMessage copy(*sent);
    copy.RemoveName("be:value");
    copy.AddInt32("be:value", fValue);
    return BInvoker::Invoke(&copy);
}

void BControl::AttachedToWindow()
{
    // Controls sit on their parent's background rather than a white box of their own.
    if (Parent() != nullptr) {
        SetViewColor(Parent()->ViewColor());
        SetLowColor(Parent()->ViewColor());
    }
    // A valid target set before attaching is kept.
    if (!Messenger().IsValid())
        SetTarget(Window());
}

void BControl::MakeFocus(bool focused)
{
    if (focused && !fEnabled)
        return;
    bool was = IsFocus();
    BView::MakeFocus(focused);
    if (was != IsFocus())
        Invalidate();
}

void BControl::WindowActivated(bool)
{
    // ShowsFocus depends on the window being active, so the focused control has to redraw.
    if (IsFocus())
        Invalidate();
}

rgb_color BControl::FrameColor(bool enabled)
{
    return enabled ? make_color(118, 118, 118) : make_color(180, 180, 180);
}

rgb_color BControl::FaceColor()
{
    return make_color(245, 245, 245);
}

rgb_color BControl::FocusColor()
{
    return make_color(0, 95, 200);
}

rgb_color BControl::TextColor(bool enabled)
{
    return enabled ? make_color(0, 0, 0) : make_color(150, 150, 150);
}

float BControl::CentredBaseline(BRect rect) const
{
    font_height height;
    GetFontHeight(&height);
    float textHeight = height.ascent + height.descent;
    // A rectangle of Height 19 has 20 rows; with ascent 10 and descent 3 the baseline is floor(3.5
    // + 10) = 13 below a top of 0.
    return std::floor(rect.top + (rect.Height() + 1 - textHeight) / 2 + height.ascent);
}

bool BControl::ShowsFocus() const
{
    return IsFocus() && Window() != nullptr && Window()->IsActive();
}

void BControl::MouseDown(BPoint where)
{
    if (!fEnabled)
        return;
    fTracking = true;
    fPressed = Bounds().Contains(where);
    Invalidate();
}

void BControl::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
    if (!fTracking) {
        BView::MouseMoved(where, transit, dragMessage);
        return;
    }
    bool pressed = Bounds().Contains(where);
    if (pressed != fPressed) {
        fPressed = pressed;
        Invalidate();
    }
}

void BControl::MouseUp(BPoint where)
{
    if (!fTracking) {
        BView::MouseUp(where);
        return;
    }
    fTracking = false;
    fPressed = false;
    Invalidate();
    // fEnabled is tested again because the control may have been disabled while the button was
    // held.
    if (fEnabled && Bounds().Contains(where))
        Pressed();
}

void BControl::KeyDown(const char* bytes, int32 numBytes)
{
    if (fEnabled && IsPressKey(bytes, numBytes)) {
        Pressed();
        return;
    }
    BView::KeyDown(bytes, numBytes);
}

void BControl::Pressed() {}

bool BControl::IsPressKey(const char*, int32) const
{
    return false;
}

#include "platform/interface/Button.h"

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
}

BButton::~BButton() = default;

void BButton::MakeDefault(bool isDefault)
{
    if (fDefault == isDefault)
        return;
    fDefault = isDefault;
    Invalidate();
}

void BButton::Draw(BRect)
{
    BRect bounds = Bounds();
    bool enabled = IsEnabled();
    SetHighColor(fPressed ? make_color(200, 210, 225) : FaceColor());
    FillRect(bounds);
    SetHighColor(FrameColor(enabled));
    StrokeRect(bounds);
    if (fDefault && enabled) {
        BRect inner = bounds;
        inner.InsetBy(1, 1);
        StrokeRect(inner);
    }
    if (ShowsFocus()) {
        BRect ring = bounds;
        ring.InsetBy(fDefault ? 2 : 1, fDefault ? 2 : 1);
        SetHighColor(FocusColor());
        StrokeRect(ring);
    }
    SetHighColor(TextColor(enabled));
    SetLowColor(fPressed ? make_color(200, 210, 225) : FaceColor());
    float width = StringWidth(Label());
    float x = bounds.left + (bounds.Width() + 1 - width) / 2;
    DrawString(Label(), BPoint(x, CentredBaseline(bounds)));
}

void BButton::MouseDown(BPoint where)
{
    if (!IsEnabled())
        return;
    fTracking = true;
    fPressed = Bounds().Contains(where);
    Invalidate();
}

void BButton::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (!fTracking)
        return;
    bool pressed = Bounds().Contains(where);
    if (pressed != fPressed) {
        fPressed = pressed;
        Invalidate();
    }
}

void BButton::MouseUp(BPoint where)
{
    if (!fTracking)
        return;
    fTracking = false;
    fPressed = false;
    Invalidate();
    if (Bounds().Contains(where))
        Invoke();
}

void BButton::KeyDown(const char* bytes, int32 numBytes)
{
    if (IsEnabled() && IsPressKey(bytes, numBytes)) {
        Invoke();
        return;
    }
    BControl::KeyDown(bytes, numBytes);
}

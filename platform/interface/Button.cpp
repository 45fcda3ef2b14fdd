/*
 * Draws a push button and plugs into BControl through Pressed and IsPressKey. The default flag
 * changes only how the button looks; acting on Enter for an unfocused default button is left to
 * the window, as BAlert does.
 */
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
    SetHighColor(IsPressed() ? make_color(200, 210, 225) : FaceColor());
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
        // One pixel further in for a default button, whose second frame line takes up the first
        // inset.
        ring.InsetBy(fDefault ? 2 : 1, fDefault ? 2 : 1);
        SetHighColor(FocusColor());
        StrokeRect(ring);
    }
    SetHighColor(TextColor(enabled));
    SetLowColor(IsPressed() ? make_color(200, 210, 225) : FaceColor());
    float width = StringWidth(Label());
    // Width() is one less than the pixel count, hence the + 1: a label 40 wide in 75 pixels starts
    // at 17.5.
    float x = bounds.left + (bounds.Width() + 1 - width) / 2;
    DrawString(Label(), BPoint(x, CentredBaseline(bounds)));
}

void BButton::Pressed()
{
    Invoke();
}

bool BButton::IsPressKey(const char* bytes, int32 numBytes) const
{
    return numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER);
}

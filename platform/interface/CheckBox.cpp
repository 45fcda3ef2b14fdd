/*
 * Draws a box, tick and label from the control's current state, and flips the value when
 * BControl's mouse and key handling reports a completed press through Pressed.
 */
#include "platform/interface/CheckBox.h"

#include "platform/interface/ControlLook.h"

BCheckBox::BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
                     uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
}

BCheckBox::~BCheckBox() = default;

void BCheckBox::Draw(BRect)
{
    BRect box = ControlLook::MarkBox(this);
    bool enabled = IsEnabled();
    SetHighColor(FaceColor());
    FillRect(box);
    SetHighColor(ShowsFocus() ? FocusColor() : FrameColor(enabled));
    StrokeRect(box);
    if (Value() == B_CONTROL_ON) {
        // A tick in two strokes, two pixels thick.
        SetHighColor(TextColor(enabled));
        // In a box 12 wide and high with its corner at (1, 0), the tick runs from (3, 6) down to
        // (6, 9) and up to (11, 2).
        BPoint a(box.left + 2, box.top + box.Height() / 2);
        BPoint b(box.left + box.Width() / 2 - 1, box.bottom - 3);
        BPoint c(box.right - 2, box.top + 2);
        StrokeLine(a, b);
        StrokeLine(b, c);
        StrokeLine(a + BPoint(0, -1), b + BPoint(0, -1));
        StrokeLine(b + BPoint(0, -1), c + BPoint(0, -1));
    }
    ControlLook::DrawLabel(this, box, Label(), TextColor(enabled));
}

void BCheckBox::Pressed()
{
    // The value is set first because Invoke puts the current value into the message.
    SetValue(Value() == B_CONTROL_ON ? B_CONTROL_OFF : B_CONTROL_ON);
    Invoke();
}

bool BCheckBox::IsPressKey(const char* bytes, int32 numBytes) const
{
    return numBytes == 1 && bytes[0] == B_SPACE;
}

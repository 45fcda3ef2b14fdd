/*
 * Keeps at most one button on among the radio buttons that share a parent, and draws the round
 * mark. A press goes through SetValue, which clears the siblings, and then Invoke sends the
 * message; code that calls SetValue itself sends nothing from here.
 */
#include "platform/interface/RadioButton.h"

#include "platform/interface/ControlLook.h"

#include <cmath>

BRadioButton::BRadioButton(BRect frame, const char* name, const char* label, BMessage* message,
                           uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
}

BRadioButton::~BRadioButton() = default;

void BRadioButton::SetValue(int32 value)
{
    value = value != B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF;
    if (value == B_CONTROL_ON && Parent() != nullptr) {
        // Only direct children of the same parent are cleared, so separate groups need separate
        // parents. The call names BControl::SetValue to bypass this override.
        for (int32 i = 0; i < Parent()->CountChildren(); i++) {
            auto* sibling = dynamic_cast<BRadioButton*>(Parent()->ChildAt(i));
            if (sibling != nullptr && sibling != this)
                sibling->BControl::SetValue(B_CONTROL_OFF);
        }
    }
    BControl::SetValue(value);
}

void BRadioButton::Draw(BRect)
{
    BRect box = ControlLook::MarkBox(this);
    bool enabled = IsEnabled();
    // A round mark, pixel by pixel from each pixel centre's distance to the middle, so it
    // stays round and crisp at the small sizes controls have.
    float radius = box.Width() / 2;
    // For a box 12 wide the radius is 6: pixels farther than 6.5 from the centre are skipped,
    // those beyond 5.2 form the ring, those within 3 the dot when on, and the rest is face.
    BPoint centre(box.left + radius, box.top + radius);
    rgb_color ring = ShowsFocus() ? FocusColor() : FrameColor(enabled);
    for (float y = box.top; y <= box.bottom; y++) {
        for (float x = box.left; x <= box.right; x++) {
            float distance = std::hypot(x - centre.x, y - centre.y);
            if (distance > radius + 0.5f)
                continue;
            if (distance > radius - 0.8f)
                SetHighColor(ring);
            else if (Value() == B_CONTROL_ON && distance <= radius * 0.5f)
                SetHighColor(TextColor(enabled));
            else
                SetHighColor(FaceColor());
            // Edges are inclusive, so this rectangle of width 0 covers exactly one pixel.
            FillRect(BRect(x, y, x, y));
        }
    }
    ControlLook::DrawLabel(this, box, Label(), TextColor(enabled));
}

void BRadioButton::Pressed()
{
    // A button that is on can only be turned off by a sibling or from code.
    if (Value() == B_CONTROL_ON)
        return;
    SetValue(B_CONTROL_ON);
    Invoke();
}

bool BRadioButton::IsPressKey(const char* bytes, int32 numBytes) const
{
    return numBytes == 1 && bytes[0] == B_SPACE;
}

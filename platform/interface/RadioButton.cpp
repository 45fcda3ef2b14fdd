#include "platform/interface/RadioButton.h"

#include "platform/interface/ControlLook.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
    // A round mark, drawn as rows of pixels so it stays crisp at any size.
    float radius = box.Width() / 2;
    BPoint centre(box.left + radius, box.top + radius);
    auto row = [&](float dy, float r) {
        float half = std::sqrt(std::max(0.0f, r * r - dy * dy));
        return std::pair(centre.x - half, centre.x + half);
    };
    for (float y = box.top; y <= box.bottom; y++) {
        auto [outerLeft, outerRight] = row(y - centre.y, radius + 0.5f);
        auto [innerLeft, innerRight] = row(y - centre.y, radius - 0.5f);
        SetHighColor(ShowsFocus() ? FocusColor() : FrameColor(enabled));
        StrokeLine(BPoint(std::round(outerLeft), y), BPoint(std::round(outerRight), y));
        if (innerRight > innerLeft) {
            SetHighColor(FaceColor());
            StrokeLine(BPoint(std::round(innerLeft) + 1, y), BPoint(std::round(innerRight) - 1, y));
        }
        if (Value() == B_CONTROL_ON) {
            auto [dotLeft, dotRight] = row(y - centre.y, radius - 3);
            if (dotRight > dotLeft) {
                SetHighColor(TextColor(enabled));
                StrokeLine(BPoint(std::round(dotLeft), y), BPoint(std::round(dotRight), y));
            }
        }
    }
    ControlLook::DrawLabel(this, box, Label(), TextColor(enabled));
}

void BRadioButton::MouseDown(BPoint)
{
    if (IsEnabled())
        fTracking = true;
}

void BRadioButton::MouseUp(BPoint where)
{
    if (!fTracking)
        return;
    fTracking = false;
    if (Bounds().Contains(where))
        Choose();
}

void BRadioButton::KeyDown(const char* bytes, int32 numBytes)
{
    if (IsEnabled() && numBytes == 1 && bytes[0] == B_SPACE) {
        Choose();
        return;
    }
    BControl::KeyDown(bytes, numBytes);
}

void BRadioButton::Choose()
{
    if (Value() == B_CONTROL_ON)
        return;
    SetValue(B_CONTROL_ON);
    Invoke();
}

#pragma once

#include "platform/interface/Control.h"

// One choice of several: turning it on (a click, or space while it has the focus) turns
// off every other radio button of the same parent, and sends its message. Clicking one
// that is already on changes nothing and sends nothing.
class BRadioButton : public BControl
{
public:
    BRadioButton(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                 uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    ~BRadioButton() override;

    // Turning a button on, also from code, turns its siblings off.
    void SetValue(int32 value) override;

    void Draw(BRect update) override;

protected:
    void Pressed() override;
    // Space.
    bool IsPressKey(const char* bytes, int32 numBytes) const override;
};

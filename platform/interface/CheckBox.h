#pragma once

#include "platform/interface/Control.h"

// A box with a label that turns on and off (B_CONTROL_ON, B_CONTROL_OFF) with a click or
// with space while it has the focus, and sends its message each time.
class BCheckBox : public BControl
{
public:
    BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
              uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
              uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    ~BCheckBox() override;

    void Draw(BRect update) override;

protected:
    void Pressed() override;
    // Space.
    bool IsPressKey(const char* bytes, int32 numBytes) const override;
};

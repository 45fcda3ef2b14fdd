#pragma once

#include "platform/interface/Control.h"

// A push button: a click inside it, or space or Enter while it has the focus, sends its
// message. The press shows while the button is held over it.
class BButton : public BControl
{
public:
    BButton(BRect frame, const char* name, const char* label, BMessage* message,
            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
            uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    ~BButton() override;

    // The default button of a window (an alert's last one) is drawn with a heavier frame.
    void MakeDefault(bool isDefault);
    bool IsDefault() const { return fDefault; }

    void Draw(BRect update) override;

protected:
    void Pressed() override;
    // Space or Enter.
    bool IsPressKey(const char* bytes, int32 numBytes) const override;

private:
    bool fDefault = false;
};

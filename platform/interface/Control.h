#pragma once

#include "platform/interface/Invoker.h"
#include "platform/interface/View.h"

#include <string>

enum : int32 {
    B_CONTROL_OFF = 0,
    B_CONTROL_ON = 1,
};

// A view the user sets, which sends its message when he does: a value, a label and an
// enabled state. Without a target the control aims at its window.
class BControl : public BView, public BInvoker
{
public:
    // Takes ownership of the message (which may be null).
    BControl(BRect frame, const char* name, const char* label, BMessage* message,
             uint32 resizingMode, uint32 flags);
    ~BControl() override;

    virtual void SetLabel(const char* label);
    const char* Label() const { return fLabel.c_str(); }
    virtual void SetValue(int32 value);
    int32 Value() const { return fValue; }
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const { return fEnabled; }

    // Sends the message with the control's "be:value" added, as the user's change does.
    status_t Invoke(BMessage* message = nullptr) override;

    void AttachedToWindow() override;
    void MakeFocus(bool focused = true) override;
    void WindowActivated(bool active) override;

protected:
    // The colours controls draw with, one look for all of them.
    static rgb_color FrameColor(bool enabled);
    static rgb_color FaceColor();
    static rgb_color FocusColor();
    static rgb_color TextColor(bool enabled);

    // The baseline for one line of text centred in `rect`.
    float CentredBaseline(BRect rect) const;
    // Whether the control should show the keyboard focus now.
    bool ShowsFocus() const;
    // True when the key is the one the control answers as a press: space or Enter.
    static bool IsPressKey(const char* bytes, int32 numBytes);

private:
    std::string fLabel;
    int32 fValue = B_CONTROL_OFF;
    bool fEnabled = true;
};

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
    // A press: the button goes down on the enabled control and up again over it, or a
    // press key comes while it has the focus. Dragging off and releasing outside is no
    // press. Controls that act on a press implement Pressed and IsPressKey.
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;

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
    // What a completed press does; nothing by default.
    virtual void Pressed();
    // Whether the key presses the control; none does by default.
    virtual bool IsPressKey(const char* bytes, int32 numBytes) const;
    // While the button is held after going down on the control: whether the pointer is
    // over it, which is when releasing makes a press.
    bool IsPressed() const { return fPressed; }

private:
    std::string fLabel;
    int32 fValue = B_CONTROL_OFF;
    bool fEnabled = true;
    bool fTracking = false;
    bool fPressed = false;
};

#pragma once

#include "platform/interface/View.h"

#include <string>

class BMenu;
class BMenuBar;

// A label and, right of the divider, a box that pops up a menu (usually a BPopUpMenu
// that shows its marked item). A click on the box, or space, Enter or an arrow key while
// the field has the focus, opens the menu.
class BMenuField : public BView
{
public:
    // Takes ownership of the menu.
    BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
               uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
               uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    ~BMenuField() override;

    void SetLabel(const char* label);
    const char* Label() const { return fLabel.c_str(); }
    // Where the box begins, in the field's coordinates.
    void SetDivider(float divider);
    float Divider() const { return fDivider; }
    // The bar that shows the menu's box; its width follows the label it shows.
    BMenuBar* MenuBar() const { return fMenuBar; }
    BMenu* Menu() const;
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return fEnabled; }

    void AttachedToWindow() override;
    void Draw(BRect update) override;
    void MouseDown(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void MakeFocus(bool focused = true) override;
    void WindowActivated(bool active) override;

private:
    std::string fLabel;
    float fDivider;
    bool fEnabled = true;
    BMenuBar* fMenuBar;
};

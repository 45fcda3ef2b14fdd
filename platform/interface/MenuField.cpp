/*
 * Draws a label and leaves the box beside it to a child menu bar with a single item, whose submenu
 * is the field's menu. Clicks on the label and opening keys both end in the bar's OpenMenu(0,
 * ...). The enabled state is kept here and the bar is a view of its own, so a change of it must
 * invalidate both views.
 */
#include "platform/interface/MenuField.h"

#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuItem.h"

#include <cmath>

BMenuField::BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
                       uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), fLabel(label != nullptr ? label : "")
{
    // Set before the label is measured, since its width depends on the font.
    SetFont(be_plain_font);
    // The label's width rounded up plus a gap of 5: 40.3 gives 41 + 5 = 46. SetLabel keeps this
    // divider, so a longer label needs a SetDivider call too.
    fDivider = fLabel.empty() ? 0 : std::ceil(StringWidth(fLabel.c_str())) + 5;
    fMenuBar = new BMenuBar(BRect(fDivider, 0, fDivider + 20, Bounds().bottom), "_mb_",
                            B_FOLLOW_LEFT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, false);
    fMenuBar->fField = this;
    fMenuBar->AddItem(new BMenuItem(menu));
    fMenuBar->FitToField();
    AddChild(fMenuBar);
}

BMenuField::~BMenuField() = default;

BMenu* BMenuField::Menu() const
{
    return fMenuBar->SubmenuAt(0);
}

void BMenuField::SetLabel(const char* label)
{
    fLabel = label != nullptr ? label : "";
    Invalidate();
}

void BMenuField::SetDivider(float divider)
{
    fDivider = divider;
    fMenuBar->MoveTo(divider, 0);
    Invalidate();
}

void BMenuField::SetEnabled(bool enabled)
{
    if (enabled == fEnabled)
        return;
    fEnabled = enabled;
    if (!enabled) {
        // A menu left open could still be chosen from while the field is disabled.
        fMenuBar->CloseMenu();
        if (IsFocus())
            MakeFocus(false);
    }
    Invalidate();
    fMenuBar->Invalidate();
}

void BMenuField::AttachedToWindow()
{
    if (Parent() != nullptr) {
        SetViewColor(Parent()->ViewColor());
        SetLowColor(Parent()->ViewColor());
    }
}

void BMenuField::Draw(BRect)
{
    font_height height;
    GetFontHeight(&height);
    BRect bounds = Bounds();
    // Centres the text line: with bounds 0 to 19, ascent 9 and descent 3, (20 - 12) / 2 + 9 puts
    // the baseline at 13.
    float baseline = std::floor(
        bounds.top + (bounds.Height() + 1 - (height.ascent + height.descent)) / 2 + height.ascent);
    SetHighColor(fEnabled ? make_color(0, 0, 0) : make_color(150, 150, 150));
    DrawString(fLabel.c_str(), BPoint(bounds.left, baseline));
}

void BMenuField::MouseDown(BPoint where)
{
    // A click on the label opens the menu as well.
    if (fEnabled && where.x < fDivider) {
        MakeFocus(true);
        fMenuBar->OpenMenu(0, false);
    }
}

void BMenuField::KeyDown(const char* bytes, int32 numBytes)
{
    if (fEnabled && numBytes == 1) {
        switch (uint8(bytes[0])) {
        case B_SPACE:
        case B_ENTER:
        case B_UP_ARROW:
        case B_DOWN_ARROW:
            fMenuBar->OpenMenu(0, true);
            return;
        default:
            break;
        }
    }
    BView::KeyDown(bytes, numBytes);
}

void BMenuField::MakeFocus(bool focused)
{
    if (focused && !fEnabled)
        return;
    // Compared with the state after the call, so the box is redrawn only when the focus really
    // changed.
    bool was = IsFocus();
    BView::MakeFocus(focused);
    if (was != IsFocus())
        fMenuBar->Invalidate();
}

void BMenuField::WindowActivated(bool)
{
    fMenuBar->Invalidate();
}

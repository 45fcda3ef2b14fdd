#pragma once

#include "platform/app/Messenger.h"
#include "platform/interface/Menu.h"

class BMenuField;

// The row of menus along the top of a window, and the box of a menu field. A click on a
// title opens its menu (a second click closes it); the pointer may also be held down and
// released over an item. While a menu is open, left and right open the neighbouring
// menus. The window offers every key typed with the Command key to its menu bars first
// (InvokeShortcut), and Alt with a letter opens the menu whose title starts with it.
class BMenuBar : public BMenu
{
public:
    // With `resizeToFit`, the bar takes its items' height and its parent's width when it
    // is attached.
    BMenuBar(BRect frame, const char* name,
             uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
             menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
    ~BMenuBar() override;

    // Opens the menu of the item at the index, with its first item (or its marked one)
    // highlighted when the keyboard asks.
    void OpenMenu(int32 index, bool fromKeyboard);
    // Opens, as from the keyboard, the first menu whose title starts with the letter
    // (lower case); false when none does. A field's box has no title to go by.
    bool OpenMenuByInitial(uint32 letter);
    bool IsOpen() const { return fOpenIndex >= 0; }
    int32 OpenIndex() const { return fOpenIndex; }

    void AttachedToWindow() override;
    void DetachedFromWindow() override;
    void Draw(BRect update) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void MessageReceived(BMessage* message) override;
    void ItemChanged(BMenuItem* item) override;

private:
    friend class BMenuField;

    void CloseMenu();
    void Track(BPoint where, bool released);
    // The item under a point of the bar; a field's bar is its one item throughout.
    int32 TitleAt(BPoint where) const;
    void FitToField();

    bool fResizeToFit;
    BMenuField* fField = nullptr;
    int32 fOpenIndex = -1;
    int32 fSerial = 0;
    BMessenger fOpenWindow;
    // The button that opened the menu is still held.
    bool fPressed = false;
    // The menu that last closed because another window became active, and when: the
    // click that did it may be the one on its own title, which means close, not reopen.
    int32 fLostIndex = -1;
    bigtime_t fLostTime = 0;
};

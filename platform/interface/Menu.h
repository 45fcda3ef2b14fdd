#pragma once

#include "platform/interface/View.h"
#include "platform/kernel/Types.h"

#include <memory>
#include <string>
#include <vector>

class BMenuItem;

enum menu_layout {
    B_ITEMS_IN_ROW,
    B_ITEMS_IN_COLUMN,
};

// A list of items, owned by the menu, and the view that shows them: a column of items
// that pops up in a window of its own (MenuWindow) when its item in a menu bar or a
// menu field is opened, or a row of items in a menu bar. In radio mode marking an item
// unmarks the others; with the label taken from the marked item, the item that opens
// this menu shows the marked item's label.
//
// An open column menu follows the pointer, and the keyboard: up and down move the
// highlight, Enter or space choose, Escape closes, left and right go to the next menu of
// the bar. A disabled item can be highlighted but not chosen. A menu taller than the
// screen shows what fits and scrolls: with the wheel, with the pointer at its top or bottom
// edge, and to the item the keyboard highlights.
class BMenu : public BView
{
public:
    explicit BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
    ~BMenu() override;

    BMenu(const BMenu&) = delete;
    BMenu& operator=(const BMenu&) = delete;

    const char* Name() const;
    menu_layout Layout() const { return fLayout; }

    // Takes ownership; false when the item already belongs to a menu.
    bool AddItem(BMenuItem* item);
    bool AddItem(BMenuItem* item, int32 index);
    bool AddItem(BMenu* submenu);
    bool AddSeparatorItem();
    // Gives the item back to the caller, who then owns it.
    BMenuItem* RemoveItem(int32 index);
    bool RemoveItem(BMenuItem* item);

    BMenuItem* ItemAt(int32 index) const;
    BMenu* SubmenuAt(int32 index) const;
    int32 CountItems() const { return int32(fItems.size()); }
    int32 IndexOf(const BMenuItem* item) const;
    BMenuItem* FindItem(const char* label) const;
    BMenuItem* FindMarked() const;

    void SetRadioMode(bool on);
    bool IsRadioMode() const { return fRadioMode; }
    void SetLabelFromMarked(bool on);
    bool IsLabelFromMarked() const { return fLabelFromMarked; }

    // The item that opens this menu as its submenu, or null.
    BMenuItem* Superitem() const { return fSuperitem; }
    // The menu of that item, or null.
    BMenu* Supermenu() const;

    // Called by an item of this menu whose mark changed.
    void ItemMarked(BMenuItem* item);
    // Called by an item whose label, mark or state changed: the menu lays out again.
    virtual void ItemChanged(BMenuItem* item);

    // --- Geometry. Frames are in the menu's coordinates.
    void GetPreferredSize(float* width, float* height) const;
    void ResizeToPreferred();
    BRect ItemFrame(int32 index) const;
    // The item under a point, -1 for none (separators count as none).
    int32 IndexAt(BPoint where) const;
    int32 Highlighted() const { return fHighlighted; }
    void SetHighlighted(int32 index);

    // The item of this menu or of its submenus that the key (with the Command key and
    // these modifiers) stands for, invoked; false when none is enabled for it.
    bool InvokeShortcut(uint32 key, uint32 modifiers);

    // --- Hooks.
    void Draw(BRect update) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void MessageReceived(BMessage* message) override;

protected:
    // How a menu bar shows the item that is open.
    virtual void DrawItem(BMenuItem* item, BRect frame, bool highlighted);
    float ItemHeight() const;

private:
    friend class BMenuItem;

    void ShowMarkedLabel();
    // The next item from `index` in the direction that a person can move to.
    int32 NextSelectable(int32 index, int32 step) const;
    void Choose(int32 index);
    // For a menu taller than the screen: scrolls it by `dy`, within its items.
    void ScrollMenuBy(float dy);
    void ScrollToShow(int32 index);

    menu_layout fLayout;
    std::vector<std::unique_ptr<BMenuItem>> fItems;
    BMenuItem* fSuperitem = nullptr;
    bool fRadioMode = false;
    bool fLabelFromMarked = false;
    int32 fHighlighted = -1;
};

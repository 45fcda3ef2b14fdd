#pragma once

#include "platform/kernel/Types.h"

#include <memory>
#include <string>
#include <vector>

class BMenuItem;

enum menu_layout {
    B_ITEMS_IN_ROW,
    B_ITEMS_IN_COLUMN,
};

// A list of items, owned by the menu. In radio mode marking an item unmarks the others;
// with the label taken from the marked item, the item that opens this menu shows the
// marked item's label.
//
// FIXME: drawing and keyboard and mouse tracking come with the menu views.
class BMenu {
public:
    explicit BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
    virtual ~BMenu();

    BMenu(const BMenu&) = delete;
    BMenu& operator=(const BMenu&) = delete;

    const char* Name() const { return fName.c_str(); }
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

    // Called by an item of this menu whose mark changed.
    void ItemMarked(BMenuItem* item);

private:
    friend class BMenuItem;

    void ShowMarkedLabel();

    std::string fName;
    menu_layout fLayout;
    std::vector<std::unique_ptr<BMenuItem>> fItems;
    BMenuItem* fSuperitem = nullptr;
    bool fRadioMode = false;
    bool fLabelFromMarked = false;
};

#pragma once

#include "platform/kernel/Types.h"

#include <memory>
#include <string>

class BHandler;
class BMenu;
class BMessage;

// One item of a menu: a label, a message sent to a target when the item is invoked, a
// mark, an enabled state, a keyboard shortcut, or a submenu it opens.
// Its menu draws it and tracks the mouse over it.
class BMenuItem {
public:
    // Takes ownership of the message.
    BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
    // Takes ownership of the submenu; the item's label is the submenu's name.
    explicit BMenuItem(BMenu* submenu, BMessage* message = nullptr);
    virtual ~BMenuItem();

    BMenuItem(const BMenuItem&) = delete;
    BMenuItem& operator=(const BMenuItem&) = delete;

    const char* Label() const { return fLabel.c_str(); }
    virtual void SetLabel(const char* label);

    BMessage* Message() const { return fMessage.get(); }
    // Takes ownership of the message.
    void SetMessage(BMessage* message);
    status_t SetTarget(BHandler* target);
    BHandler* Target() const { return fTarget; }

    virtual void SetMarked(bool marked);
    bool IsMarked() const { return fMarked; }
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const { return fEnabled; }

    char Shortcut(uint32* modifiers = nullptr) const;
    void SetShortcut(char shortcut, uint32 modifiers);

    BMenu* Submenu() const { return fSubmenu.get(); }
    // The menu holding this item, null while it is in none.
    BMenu* Menu() const { return fMenu; }

    // Posts a copy of the message to the target's looper, or without a target to the
    // window of the menu bar the item's menus hang from; B_BAD_VALUE without a message,
    // B_NOT_ALLOWED while disabled, B_BAD_VALUE without a target in a looper.
    virtual status_t Invoke();

private:
    friend class BMenu;

    std::string fLabel;
    std::unique_ptr<BMessage> fMessage;
    std::unique_ptr<BMenu> fSubmenu;
    BHandler* fTarget = nullptr;
    BMenu* fMenu = nullptr;
    char fShortcut = 0;
    uint32 fModifiers = 0;
    bool fMarked = false;
    bool fEnabled = true;
};

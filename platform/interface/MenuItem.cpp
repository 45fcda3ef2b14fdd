/*
 * Keeps an item's state and posts its message when it is chosen. Changes of label, mark or enabled
 * state are stored first and then reported to the menu holding the item, if there is one.
 */
#include "platform/interface/MenuItem.h"

#include "platform/app/Handler.h"
#include "platform/app/Looper.h"
#include "platform/app/Message.h"
#include "platform/interface/Menu.h"
#include "platform/interface/Window.h"

BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
    : fLabel(label != nullptr ? label : ""), fMessage(message), fShortcut(shortcut),
      fModifiers(modifiers)
{
}

BMenuItem::BMenuItem(BMenu* submenu, BMessage* message)
    : fLabel(submenu != nullptr ? submenu->Name() : ""), fMessage(message), fSubmenu(submenu)
{
    if (fSubmenu != nullptr) {
        fSubmenu->fSuperitem = this;
        fSubmenu->ShowMarkedLabel();
    }
}

// Defined here because the header only declares BMessage and BMenu, and the unique_ptr members
// need the complete types to delete them.
BMenuItem::~BMenuItem() = default;

void BMenuItem::SetLabel(const char* label)
{
    fLabel = label != nullptr ? label : "";
    if (fMenu != nullptr)
        fMenu->ItemChanged(this);
}

void BMenuItem::SetMessage(BMessage* message)
{
    // Deletes the message held before, so pointers obtained from Message() become stale. With
    // null, Invoke returns B_BAD_VALUE.
    fMessage.reset(message);
}

status_t BMenuItem::SetTarget(BHandler* target)
{
    // The target is not owned; null brings back the default, the window of the bar.
    fTarget = target;
    return B_OK;
}

void BMenuItem::SetMarked(bool marked)
{
    if (fMarked == marked)
        return;
    fMarked = marked;
    if (fMenu != nullptr && marked)
        fMenu->ItemMarked(this);
    else if (fMenu != nullptr)
        fMenu->ItemChanged(this);
}

void BMenuItem::SetEnabled(bool enabled)
{
    if (fEnabled == enabled)
        return;
    fEnabled = enabled;
    if (fMenu != nullptr)
        fMenu->ItemChanged(this);
}

char BMenuItem::Shortcut(uint32* modifiers) const
{
    if (modifiers != nullptr)
        *modifiers = fModifiers;
    return fShortcut;
}

void BMenuItem::SetShortcut(char shortcut, uint32 modifiers)
{
    fShortcut = shortcut;
    fModifiers = modifiers;
}

status_t BMenuItem::Invoke()
{
    if (!fEnabled)
        return B_NOT_ALLOWED;
    // Without a target of its own an item aims at the window of the bar it is opened from.
    BHandler* target = fTarget;
    // An open submenu sits in a MenuWindow of its own, so the search climbs to the topmost menu
    // and asks that one for its window. An item in no menu finds no target.
    if (target == nullptr) {
        BMenu* root = fMenu;
        while (root != nullptr && root->Supermenu() != nullptr)
            root = root->Supermenu();
        if (root != nullptr)
            target = root->Window();
    }
    // Checked before marking, so an item that cannot send leaves the radio list's choice as it
    // was.
    if (fMessage == nullptr || target == nullptr || target->Looper() == nullptr)
        return B_BAD_VALUE;
    // Picking an item of a radio list marks it, as a click does.
    if (fMenu != nullptr && fMenu->IsRadioMode())
        SetMarked(true);
    return target->Looper()->PostMessage(fMessage.get(), target);
}

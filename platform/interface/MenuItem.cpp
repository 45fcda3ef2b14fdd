#include "platform/interface/MenuItem.h"

#include "platform/app/Handler.h"
#include "platform/app/Looper.h"
#include "platform/app/Message.h"
#include "platform/interface/Menu.h"

BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
    : fLabel(label != nullptr ? label : ""), fMessage(message), fShortcut(shortcut),
      fModifiers(modifiers)
{
}

BMenuItem::BMenuItem(BMenu* submenu, BMessage* message)
    : fLabel(submenu != nullptr ? submenu->Name() : ""), fMessage(message), fSubmenu(submenu)
{
    if (fSubmenu != nullptr)
        fSubmenu->fSuperitem = this;
}

BMenuItem::~BMenuItem() = default;

void BMenuItem::SetLabel(const char* label)
{
    fLabel = label != nullptr ? label : "";
}

void BMenuItem::SetMessage(BMessage* message)
{
    fMessage.reset(message);
}

status_t BMenuItem::SetTarget(BHandler* target)
{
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
}

void BMenuItem::SetEnabled(bool enabled)
{
    fEnabled = enabled;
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
    if (fMessage == nullptr || fTarget == nullptr || fTarget->Looper() == nullptr)
        return B_BAD_VALUE;
    // Picking an item of a radio list marks it, as a click does.
    if (fMenu != nullptr && fMenu->IsRadioMode())
        SetMarked(true);
    return fTarget->Looper()->PostMessage(fMessage.get(), fTarget);
}

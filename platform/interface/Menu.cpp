#include "platform/interface/Menu.h"

#include "platform/interface/MenuItem.h"
#include "platform/interface/SeparatorItem.h"

#include <algorithm>
#include <cstring>

BMenu::BMenu(const char* name, menu_layout layout)
    : fName(name != nullptr ? name : ""), fLayout(layout)
{
}

BMenu::~BMenu() = default;

bool BMenu::AddItem(BMenuItem* item)
{
    return AddItem(item, CountItems());
}

bool BMenu::AddItem(BMenuItem* item, int32 index)
{
    if (item == nullptr || item->fMenu != nullptr || index < 0 || index > CountItems())
        return false;
    item->fMenu = this;
    fItems.emplace(fItems.begin() + index, item);
    if (item->IsMarked())
        ItemMarked(item);
    return true;
}

bool BMenu::AddItem(BMenu* submenu)
{
    if (submenu == nullptr)
        return false;
    return AddItem(new BMenuItem(submenu));
}

bool BMenu::AddSeparatorItem()
{
    return AddItem(new BSeparatorItem());
}

BMenuItem* BMenu::RemoveItem(int32 index)
{
    if (index < 0 || index >= CountItems())
        return nullptr;
    BMenuItem* item = fItems[size_t(index)].release();
    fItems.erase(fItems.begin() + index);
    item->fMenu = nullptr;
    return item;
}

bool BMenu::RemoveItem(BMenuItem* item)
{
    int32 index = IndexOf(item);
    if (index < 0)
        return false;
    delete RemoveItem(index);
    return true;
}

BMenuItem* BMenu::ItemAt(int32 index) const
{
    if (index < 0 || index >= CountItems())
        return nullptr;
    return fItems[size_t(index)].get();
}

BMenu* BMenu::SubmenuAt(int32 index) const
{
    BMenuItem* item = ItemAt(index);
    return item != nullptr ? item->Submenu() : nullptr;
}

int32 BMenu::IndexOf(const BMenuItem* item) const
{
    auto found = std::find_if(fItems.begin(), fItems.end(),
                              [item](const auto& owned) { return owned.get() == item; });
    return found == fItems.end() ? -1 : int32(found - fItems.begin());
}

BMenuItem* BMenu::FindItem(const char* label) const
{
    if (label == nullptr)
        return nullptr;
    for (const auto& item : fItems) {
        if (std::strcmp(item->Label(), label) == 0)
            return item.get();
        if (BMenu* submenu = item->Submenu()) {
            if (BMenuItem* found = submenu->FindItem(label))
                return found;
        }
    }
    return nullptr;
}

BMenuItem* BMenu::FindMarked() const
{
    for (const auto& item : fItems) {
        if (item->IsMarked())
            return item.get();
    }
    return nullptr;
}

void BMenu::SetRadioMode(bool on)
{
    fRadioMode = on;
}

void BMenu::SetLabelFromMarked(bool on)
{
    fLabelFromMarked = on;
    if (on)
        ShowMarkedLabel();
}

void BMenu::ItemMarked(BMenuItem* item)
{
    if (fRadioMode) {
        for (const auto& other : fItems) {
            if (other.get() != item)
                other->fMarked = false;
        }
    }
    ShowMarkedLabel();
}

void BMenu::ShowMarkedLabel()
{
    if (!fLabelFromMarked || fSuperitem == nullptr)
        return;
    if (BMenuItem* marked = FindMarked())
        fSuperitem->SetLabel(marked->Label());
}

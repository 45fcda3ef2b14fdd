/*
 * Keeps the open documents in an ordered vector of owning pointers. Reordering moves the pointers
 * and not the documents, so a LuDictionary pointer stays valid until its document is removed and
 * destroyed, while an index holds only until the next change.
 */
#include "editor/app/DictionaryList.h"

#include <algorithm>

LuDictionary* DictionaryList::ItemAt(int32 index) const
{
    if (index < 0 || index >= CountItems())
        return nullptr;
    return fItems[size_t(index)].get();
}

int32 DictionaryList::IndexOf(const LuDictionary* dictionary) const
{
    for (int32 i = 0; i < CountItems(); i++) {
        if (fItems[size_t(i)].get() == dictionary)
            return i;
    }
    return -1;
}

void DictionaryList::AddItem(std::unique_ptr<LuDictionary> dictionary)
{
    fItems.push_back(std::move(dictionary));
}

std::unique_ptr<LuDictionary> DictionaryList::RemoveItemAt(int32 index)
{
    if (index < 0 || index >= CountItems())
        return nullptr;
    std::unique_ptr<LuDictionary> removed = std::move(fItems[size_t(index)]);
    fItems.erase(fItems.begin() + index);
    return removed;
}

bool DictionaryList::MoveItem(int32 from, int32 to)
{
    std::unique_ptr<LuDictionary> moved = RemoveItemAt(from);
    if (moved == nullptr)
        return false;
    // `to` counts positions after the removal: moving 0 to 2 in A, B, C leaves B, C, clamps 2 to
    // the range 0 to 2 and gives B, C, A.
    const int32 at = std::clamp(to, 0, CountItems());
    fItems.insert(fItems.begin() + at, std::move(moved));
    return true;
}

LuDictionary* DictionaryList::ItemWithSerial(uint64 serial) const
{
    for (const std::unique_ptr<LuDictionary>& item : fItems) {
        if (item->Serial() == serial)
            return item.get();
    }
    return nullptr;
}

#pragma once

#include "editor/app/LuDictionary.h"

#include <memory>
#include <vector>

// The open documents in grid column order: column c shows document c. The application
// owns the list and its documents; the editor window and its views read and reorder it
// under the window's lock.
class DictionaryList {
public:
    int32 CountItems() const { return int32(fItems.size()); }
    // Null for an index without a document.
    LuDictionary* ItemAt(int32 index) const;
    LuDictionary* FirstItem() const { return ItemAt(0); }
    int32 IndexOf(const LuDictionary* dictionary) const;
    // The document with the serial, or null when it is closed.
    LuDictionary* ItemWithSerial(uint64 serial) const;

    void AddItem(std::unique_ptr<LuDictionary> dictionary);
    // Null for an index without a document.
    std::unique_ptr<LuDictionary> RemoveItemAt(int32 index);
    // Takes the document at `from` out and puts it in at `to` (clamped to the list);
    // false when `from` holds none.
    bool MoveItem(int32 from, int32 to);

private:
    std::vector<std::unique_ptr<LuDictionary>> fItems;
};

#pragma once

#include "editor/app/TypingTask.h"
#include "editor/app/UndoStack.h"
#include "editor/window/LumoraStringUpdate.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

// A column of entries in ID order, as a document keeps them: cell (0, r) is the text of
// entry r, keyed by the entry's ID so that it is found again after rows come and go.
class EntryCells : public LumoraStringUpdate
{
public:
    struct Entry
    {
        int32 id;
        std::string text;
    };

    explicit EntryCells(std::vector<Entry> entries) : fEntries(std::move(entries)) {}

    void Insert(int32 id, const char* text)
    {
        fEntries.push_back({id, text});
        std::sort(fEntries.begin(), fEntries.end(),
                  [](const Entry& a, const Entry& b) { return a.id < b.id; });
    }
    void Remove(int32 id) { fEntries.erase(fEntries.begin() + Row(id)); }
    std::string TextOf(int32 id) const { return fEntries[size_t(Row(id))].text; }
    // Texts refused by AcceptsText.
    std::set<std::string> refused;
    // The cell an editor over these cells edits.
    BPoint current = BPoint(0, 0);

    void SetText(const char* text, BPoint cell) override
    {
        if (Has(cell))
            fEntries[size_t(cell.y)].text = text;
    }
    const char* GetText(BPoint cell) override
    {
        return Has(cell) ? fEntries[size_t(cell.y)].text.c_str() : nullptr;
    }
    BPoint CurrentCell() override { return current; }
    bool AcceptsText(const char* text, BPoint) override { return refused.count(text) == 0; }
    LumoraCellKey KeyOf(BPoint cell, const char*) override
    {
        return {0, Has(cell) ? fEntries[size_t(cell.y)].id : 0};
    }
    bool FindCell(const LumoraCellKey& key, BPoint* cell) override
    {
        const int32 row = Row(int32(key.item));
        *cell = BPoint(0, float(row));
        return row >= 0;
    }

private:
    bool Has(BPoint cell) const { return cell.y >= 0 && size_t(cell.y) < fEntries.size(); }
    int32 Row(int32 id) const
    {
        for (size_t r = 0; r < fEntries.size(); r++)
            if (fEntries[r].id == id)
                return int32(r);
        return -1;
    }

    std::vector<Entry> fEntries;
};

// Entry IDs as a row header shows them: the text is the ID in decimal, writing one
// renumbers the entry and re-sorts, so the key is the ID the text names.
class IdCells : public LumoraStringUpdate
{
public:
    explicit IdCells(std::vector<int32> ids) : fIds(std::move(ids)) {}

    const std::vector<int32>& Ids() const { return fIds; }

    void SetText(const char* text, BPoint cell) override
    {
        if (cell.y < 0 || size_t(cell.y) >= fIds.size() || !AcceptsText(text, cell))
            return;
        fIds[size_t(cell.y)] = std::atoi(text);
        std::sort(fIds.begin(), fIds.end());
    }
    const char* GetText(BPoint cell) override
    {
        if (cell.y < 0 || size_t(cell.y) >= fIds.size())
            return nullptr;
        fText = std::to_string(fIds[size_t(cell.y)]);
        return fText.c_str();
    }
    bool AcceptsText(const char* text, BPoint cell) override
    {
        const int32 id = std::atoi(text);
        for (size_t r = 0; r < fIds.size(); r++)
            if (fIds[r] == id && int32(r) != int32(cell.y))
                return false;
        return id != 0;
    }
    LumoraCellKey KeyOf(BPoint, const char* text) override { return {0, std::atoi(text)}; }
    bool FindCell(const LumoraCellKey& key, BPoint* cell) override
    {
        const auto found = std::find(fIds.begin(), fIds.end(), int32(key.item));
        *cell = BPoint(-1, float(found - fIds.begin()));
        return found != fIds.end();
    }

private:
    std::vector<int32> fIds;
    std::string fText;
};

// Records an edit the way the in-place editor commits one.
inline void Edit(UndoStack& stack, LumoraStringUpdate& target, BPoint cell, const char* text)
{
    auto* task = new TypingTask(target.GetText(cell), cell, &target);
    task->Commit(text);
    stack.AddTask(task);
}

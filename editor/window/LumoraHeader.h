#pragma once

#include "platform/interface/View.h"

class DictionaryList;
class LumoraDictionaryTable;

// The strip above the grid: for every column a tag naming its document in four bands
// (file name, language name, language ID, author). A click selects a column; the grid
// scrolls it horizontally with its columns, so its x coordinates are the grid's.
class LumoraHeader : public BView {
public:
    LumoraHeader(BRect frame, LumoraDictionaryTable* table, DictionaryList* dictionaries);
    ~LumoraHeader() override;

    int32 GetSelectedCol() const { return fSelectedColumn; }
    // Makes the column the selected one, tells the window ('LUSC') and moves the grid's
    // current cell to it in the same row.
    void SetSelectedCol(int32 column);

private:
    LumoraDictionaryTable* fTable;
    DictionaryList* fDictionaries;
    int32 fSelectedColumn = -1;
};

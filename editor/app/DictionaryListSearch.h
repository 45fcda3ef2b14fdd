#pragma once

#include "editor/app/DocumentSearch.h"

class DictionaryList;

// The Find command's search over the open documents: column c is document c, row r its
// entry r. Hold the editor window's lock while it runs, so that no document changes.
class DictionaryListSearch : public DocumentSearch {
public:
    explicit DictionaryListSearch(const DictionaryList& documents) : fDocuments(documents) {}

protected:
    int32 CountColumns() const override;
    int32 CountRows(int32 column) const override;
    const char* TextAt(int32 column, int32 row) const override;

private:
    const DictionaryList& fDocuments;
};

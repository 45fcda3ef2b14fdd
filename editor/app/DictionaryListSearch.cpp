/*
 * Presents the open documents' entry lists as the columns and rows that DocumentSearch::FindNext
 * counts first and then reads.
 */
#include "editor/app/DictionaryListSearch.h"

#include "editor/app/DictionaryList.h"

int32 DictionaryListSearch::CountColumns() const
{
    return fDocuments.CountItems();
}

int32 DictionaryListSearch::CountRows(int32 column) const
{
    const LuDictionary* document = fDocuments.ItemAt(column);
    return document != nullptr ? int32(document->GetEntryList()->size()) : 0;
}

// Neither index is checked, so both must lie below the counts above. Several search threads may
// call this at once.
const char* DictionaryListSearch::TextAt(int32 column, int32 row) const
{
    return (*fDocuments.ItemAt(column)->GetEntryList())[size_t(row)]->Text();
}

#pragma once

#include "platform/interface/Point.h"
#include "platform/kernel/Types.h"
#include "translation/TranslationCheck.h"
#include "translation/TranslationStatistics.h"

#include <vector>

class DictionaryList;

// What the translators' rule set finds in the grid's cells: each document's text against
// the text of the reference column in the same row, the reference being the English
// document, else the first one. It reads the documents afresh at every call, so a mended
// text loses its mark at once; callers hold the editor window's lock.
class CellProblems {
public:
    enum class Mark { None, Warning, Error };
    enum class Walk { Problem, Untranslated };

    explicit CellProblems(const DictionaryList* documents);

    int32 ReferenceColumn() const;
    std::vector<TranslationCheck::Finding> FindingsAt(int32 column, int32 row) const;
    // The gravest finding of the cell.
    Mark MarkAt(int32 column, int32 row) const;
    // The first cell after `from` where the walk stops, down each column and on to the
    // next, wrapping round to `from` itself last; (-1, -1) when there is none.
    BPoint Next(Walk walk, BPoint from) const;
    // How far the column's document is, row by row against the reference column.
    TranslationStatistics CountColumn(int32 column) const;

private:
    bool Stops(Walk walk, int32 column, int32 row) const;

    const DictionaryList* fDocuments;
};

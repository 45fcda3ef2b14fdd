/*
 * Pairs each cell's text with the reference column's text in the same row and passes both to
 * TranslationCheck. FindingsAt is the centre: MarkAt reduces its findings to one mark, Stops asks
 * whether a walk halts there, and CountColumn sums them over a column. Next runs Stops over the
 * grid in column order. Nothing is cached between calls, so each result reflects the documents as
 * they are at that moment.
 */
#include "editor/window/CellProblems.h"

#include "editor/app/DictionaryList.h"
#include "editor/app/LumoraEntry.h"
#include "widgets/table/TTableGeometry.h"

#include <optional>
#include <string>

namespace {

// Null covers a missing document, a negative row and a row past the document's end, so columns of
// different lengths can be asked for the same row.
const LumoraEntry* EntryAt(const DictionaryList* documents, int32 column, int32 row)
{
    const LuDictionary* document = documents->ItemAt(column);
    if (document == nullptr || row < 0)
        return nullptr;
    const EntryList& entries = *document->GetEntryList();
    return size_t(row) < entries.size() ? entries[size_t(row)].get() : nullptr;
}

// No value means the entry or its text is missing; an empty string stays a value, so the rules can
// tell the two apart.
std::optional<std::string> TextOf(const LumoraEntry* entry)
{
    if (entry == nullptr || entry->Text() == nullptr)
        return std::nullopt;
    return std::string(entry->Text());
}

} // namespace

CellProblems::CellProblems(const DictionaryList* documents) : fDocuments(documents) {}

int32 CellProblems::ReferenceColumn() const
{
    std::vector<std::optional<int32>> codes;
    // One code per column in column order, which lets the resulting index serve as a column
    // number.
    for (int32 c = 0; c < fDocuments->CountItems(); c++)
        codes.emplace_back(fDocuments->ItemAt(c)->GetID());
    return int32(TranslationCheck::ReferenceIndex(codes));
}

std::vector<TranslationCheck::Finding> CellProblems::FindingsAt(int32 column, int32 row) const
{
    const LumoraEntry* entry = EntryAt(fDocuments, column, row);
    if (entry == nullptr)
        return {};
    const int32 reference = ReferenceColumn();
    std::optional<std::string> text = TextOf(entry);
    if (column == reference) {
        // The reference meets only the rules that need no other text.
        return TranslationCheck::CheckEntry(entry->GetID(), text ? &*text : nullptr,
                                            text ? &*text : nullptr, std::nullopt);
    }
    std::optional<std::string> source = TextOf(EntryAt(fDocuments, reference, row));
    // A document saves no maximum while it is edited: it is computed afresh on saving.
    return TranslationCheck::CheckEntry(entry->GetID(), source ? &*source : nullptr,
                                        text ? &*text : nullptr, std::nullopt);
}

CellProblems::Mark CellProblems::MarkAt(int32 column, int32 row) const
{
    Mark mark = Mark::None;
    // An error ends the search at once, while a warning is only remembered, because an error may
    // still follow it.
    for (const TranslationCheck::Finding& finding : FindingsAt(column, row)) {
        if (finding.severity == TranslationCheck::Severity::Error)
            return Mark::Error;
        mark = Mark::Warning;
    }
    return mark;
}

bool CellProblems::Stops(Walk walk, int32 column, int32 row) const
{
    if (walk == Walk::Problem)
        return MarkAt(column, row) != Mark::None;
    for (const TranslationCheck::Finding& finding : FindingsAt(column, row)) {
        if (finding.rule == TranslationCheck::Rule::Untranslated)
            return true;
    }
    return false;
}

TranslationStatistics CellProblems::CountColumn(int32 column) const
{
    TranslationStatistics statistics;
    const LuDictionary* document = fDocuments->ItemAt(column);
    if (document == nullptr)
        return statistics;
    const int32 reference = ReferenceColumn();
    const int32 rows = int32(document->GetEntryList()->size());
    for (int32 row = 0; row < rows; row++) {
        std::optional<std::string> source = TextOf(EntryAt(fDocuments, reference, row));
        std::optional<std::string> text = TextOf(EntryAt(fDocuments, column, row));
        // Null and empty texts count alike here: neither is a source to translate nor a finished
        // translation.
        statistics.AddEntry(source && !source->empty(), text && !text->empty());
        for (const TranslationCheck::Finding& finding : FindingsAt(column, row))
            statistics.AddFinding(finding);
    }
    return statistics;
}

BPoint CellProblems::Next(Walk walk, BPoint from) const
{
    const int32 columns = fDocuments->CountItems();
    const LuDictionary* first = fDocuments->FirstItem();
    // The first document sets the row count for the whole grid; rows that another document lacks
    // give no findings and are passed over.
    const int32 rows = first != nullptr ? int32(first->GetEntryList()->size()) : 0;
    const int64 cells = int64(columns) * rows;
    if (cells == 0)
        return BPoint(-1, -1);
    int32 column = TTableGeometry::IndexOf(from.x);
    int32 row = TTableGeometry::IndexOf(from.y);
    // A position outside the grid becomes -1, so that the first step lands on cell 0.
    int64 start = column < 0 || row < 0 || column >= columns || row >= rows
                      ? -1
                      : int64(column) * rows + row;
    for (int64 step = 1; step <= cells; step++) {
        // Cells are numbered down the columns. With 2 columns of 3 rows, starting at (1, 2) gives
        // start 5; step 1 wraps to cell 0, which is (0, 0), and step 6 returns to cell 5.
        int64 cell = ((start + step) % cells + cells) % cells;
        column = int32(cell / rows);
        row = int32(cell % rows);
        if (Stops(walk, column, row))
            return BPoint(float(column), float(row));
    }
    return BPoint(-1, -1);
}

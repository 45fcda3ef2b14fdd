#include "editor/window/LumoraHeader.h"

#include "editor/window/LumoraDictionaryTable.h"
#include "editor/window/LumoraEditor.h"

LumoraHeader::LumoraHeader(BRect frame, LumoraDictionaryTable* table,
                           DictionaryList* dictionaries)
    : BView(frame, "Header", B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW),
      fTable(table),
      fDictionaries(dictionaries)
{
    SetViewColor(220, 220, 220);
}

LumoraHeader::~LumoraHeader() = default;

void LumoraHeader::SetSelectedCol(int32 column)
{
    if (column == fSelectedColumn)
        return;
    const BRect before = fTable->ItemFrame(fSelectedColumn, 0);
    const BRect after = fTable->ItemFrame(column, 0);
    fSelectedColumn = column;
    if (auto* editor = dynamic_cast<LumoraEditor*>(Window()))
        editor->PostMessage(LumoraEditor::kColumnSelected);
    const BRect bounds = Bounds();
    Invalidate(BRect(before.left, bounds.top, before.right, bounds.bottom));
    Invalidate(BRect(after.left, bounds.top, after.right, bounds.bottom));
    const BPoint cell = fTable->GetSelectedCell();
    fTable->SetSelectedCell(BPoint(float(column), cell.y));
}

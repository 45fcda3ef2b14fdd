#include "editor/window/LumoraSider.h"

#include "editor/window/LumoraDictionaryTable.h"

LumoraSider::LumoraSider(BRect frame, LumoraDictionaryTable* table)
    : BView(frame, "Sider", B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, B_WILL_DRAW), fTable(table)
{
    SetViewColor(220, 220, 220);
}

LumoraSider::~LumoraSider() = default;

void LumoraSider::SetSelectedRow(int32 row)
{
    if (row == fSelectedRow)
        return;
    const BRect before = fTable->ItemFrame(0, fSelectedRow);
    const BRect after = fTable->ItemFrame(0, row);
    fSelectedRow = row;
    const BRect bounds = Bounds();
    Invalidate(BRect(bounds.left, before.top, bounds.right, before.bottom));
    Invalidate(BRect(bounds.left, after.top, bounds.right, after.bottom));
    const BPoint cell = fTable->GetSelectedCell();
    fTable->SetSelectedCell(BPoint(cell.x, float(row)));
}

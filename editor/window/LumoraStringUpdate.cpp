/*
 * Supplies defaults for a target that overrides little: no current cell, null on reads, writes
 * dropped, any text accepted. Its destructor makes open editors forget it, so none commits through
 * a dangling pointer.
 */
#include "editor/window/LumoraStringUpdate.h"

#include "editor/window/LumoraTextView.h"

LumoraStringUpdate::~LumoraStringUpdate()
{
    LumoraTextView::TargetDestroyed(this);
}

void LumoraStringUpdate::SetText(const char*, BPoint) {}

const char* LumoraStringUpdate::GetText(BPoint)
{
    return nullptr;
}

BPoint LumoraStringUpdate::CurrentCell()
{
    return BPoint(-1, -1);
}

bool LumoraStringUpdate::AcceptsText(const char*, BPoint)
{
    return true;
}

LumoraCellKey LumoraStringUpdate::KeyOf(BPoint cell, const char*)
{
    // Truncates both coordinates, so only whole-number cells come back unchanged from FindCell.
    return {int64(cell.x), int64(cell.y)};
}

bool LumoraStringUpdate::FindCell(const LumoraCellKey& key, BPoint* cell)
{
    *cell = BPoint(float(key.group), float(key.item));
    return true;
}

#include "editor/window/LumoraSider.h"

#include "editor/app/DictionaryList.h"
#include "editor/app/EntryFormat.h"
#include "editor/window/LumoraAppInterface.h"
#include "editor/window/LumoraDictionaryTable.h"
#include "editor/window/LumoraEditor.h"
#include "editor/window/ResizeCursors.h"
#include "platform/app/Application.h"
#include "platform/display/InputDefs.h"
#include "platform/interface/Cursor.h"
#include "platform/kernel/Time.h"

#include <algorithm>

// Sections: drawing, the mouse, selecting.

namespace {

constexpr rgb_color kBackground = {220, 220, 220, 255};
constexpr rgb_color kSelected = {190, 190, 190, 255};
constexpr rgb_color kSeparatorGrey = {128, 128, 128, 255};
constexpr rgb_color kBlack = {0, 0, 0, 255};

constexpr float kMinimumHeight = 15;
constexpr float kEdgeZone = 5;
constexpr float kTagWidth = 75;
constexpr float kTextInset = 5;
constexpr bigtime_t kPollInterval = 30000;

} // namespace

LumoraSider::LumoraSider(BRect frame, LumoraDictionaryTable* table)
    : BView(frame, "Sider", B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, B_WILL_DRAW), fTable(table)
{
    SetViewColor(kBackground);
}

LumoraSider::~LumoraSider() = default;

LuDictionary* LumoraSider::FirstDictionary() const
{
    auto* editor = dynamic_cast<LumoraEditor*>(Window());
    if (editor == nullptr || !editor->Lock())
        return nullptr;
    DictionaryList* list = editor->GetDictionaries();
    editor->Unlock();
    return list != nullptr ? list->FirstItem() : nullptr;
}

std::string LumoraSider::IdTextOf(int32 row) const
{
    LuDictionary* dictionary = FirstDictionary();
    if (dictionary == nullptr || row < 0 || row >= int32(dictionary->GetEntryList()->size()))
        return std::string();
    const LumoraAppInterface* application = LumoraAppInterface::Get();
    const bool hexadecimal = application != nullptr && application->EntryNumberFormat() == 1;
    return EntryFormat::IdText((*dictionary->GetEntryList())[size_t(row)]->GetID(), hexadecimal);
}

// --- Drawing.

void LumoraSider::Draw(BRect update)
{
    const BRect bounds = Bounds();
    SetDrawingMode(B_OP_COPY);
    SetHighColor(kBackground);
    FillRect(bounds);

    const TTableGeometry& geometry = fTable->Geometry();
    const int32 rows = TTableGeometry::IndexOf(fTable->Dimensions().y);
    // The rows whose separators or texts may reach the update: one more on either side,
    // since a separator lies one pixel below its row and a text may stand out of its row.
    const TTableGeometry::IndexRange range = geometry.RowsIn(update.top, update.bottom, rows);
    const int32 first = std::max(range.first - 1, 0);
    const int32 last = std::min(range.last + 1, rows - 1);

    if (update.top <= 1)
        DrawSeparator(0);
    for (int32 i = first; i <= last; i++) {
        const float y = geometry.RowTop(i + 1) + 1;
        if (y > bounds.bottom + 1)
            break;
        if (y >= update.top - 1 && y <= update.bottom + 1)
            DrawSeparator(y);
    }

    SetHighColor(kBlack);
    font_height height;
    GetFontHeight(&height);
    const float fontHeight = height.ascent + height.descent + height.leading;
    const int32 selected = TTableGeometry::IndexOf(fTable->GetSelectedCell().y);
    for (int32 i = first; i <= last; i++) {
        const float top = geometry.RowTop(i);
        if (i == selected) {
            BRect frame = fTable->ItemFrame(0, i);
            frame.left = bounds.left - 1;
            frame.right = bounds.right;
            frame.InsetBy(1, 1);
            const rgb_color high = HighColor();
            SetHighColor(kSelected);
            FillRect(frame);
            SetHighColor(high);
        }
        DrawTag(i, top, kTagWidth, fontHeight);
        const float bottom = top + fTable->Height(i);
        StrokeLine(BPoint(bounds.right, top), BPoint(bounds.right, bottom));
    }
}

void LumoraSider::DrawSeparator(float y)
{
    const BRect bounds = Bounds();
    SetHighColor(kSeparatorGrey);
    StrokeLine(BPoint(bounds.left, y - 1), BPoint(bounds.right, y - 1));
    SetHighColor(kBlack);
    StrokeLine(BPoint(bounds.left, y), BPoint(bounds.right, y));
    SetHighColor(kSeparatorGrey);
    StrokeLine(BPoint(bounds.left, y + 1), BPoint(bounds.right, y + 1));
}

void LumoraSider::DrawTag(int32 row, float top, float, float fontHeight)
{
    const std::string text = IdTextOf(row);
    if (text.empty())
        return;
    SetHighColor(kBlack);
    DrawString(text.c_str(), BPoint(kTextInset, top + (fTable->Height(row) + fontHeight) * 0.5f));
}

// --- The mouse.

void LumoraSider::MouseMoved(BPoint where, uint32 transit, const BMessage*)
{
    int32 row = -1;
    const bool onEdge = transit != B_EXITED_VIEW &&
                        FindRow(where, TTableGeometry::IndexOf(fTable->Dimensions().y), &row);
    be_app->SetCursor(onEdge ? ResizeCursors::kRowEdge.data() : B_HAND_CURSOR);
}

bool LumoraSider::FindRow(BPoint where, int32 count, int32* row) const
{
    *row = fTable->Geometry().Heights().IndexAt(where.y, count);
    const float edge = fTable->Geometry().RowTop(*row + 1);
    return edge - kEdgeZone < where.y && where.y < edge + kEdgeZone;
}

void LumoraSider::MouseDown(BPoint where)
{
    const int32 rows = TTableGeometry::IndexOf(fTable->Dimensions().y);
    int32 row = -1;
    const bool onEdge = FindRow(where, rows, &row);
    const BRect frame = fTable->ItemFrame(0, row);
    if (onEdge) {
        const float bottom = DoResize(frame.top + kMinimumHeight, where);
        fTable->SetRowHeight(row, bottom - frame.top);
        fTable->AdjustScroller();
        const BRect bounds = Bounds();
        Invalidate(BRect(bounds.left, frame.top, bounds.right, bounds.bottom));
        return;
    }
    if (row < 0)
        return;
    // FIXME: a click on the selected row's tag opens the in-place editor of its ID.
    if (row != fSelectedRow)
        fTable->SetSelectedCell(BPoint(0, float(row)));
}

float LumoraSider::DoResize(float minimum, BPoint where)
{
    BeginRectTracking(BRect(where, where), B_TRACK_WHOLE_RECT);
    const rgb_color ownHigh = HighColor();
    const rgb_color tableHigh = fTable->HighColor();
    const float siderWidth = Frame().Width();
    const float tableWidth = fTable->Frame().Width();
    fTable->SetHighColor(kSeparatorGrey);
    float last = 0;
    float y = where.y;
    uint32 buttons = 0;
    do {
        Invalidate(BRect(0, y, kTagWidth, y));
        snooze(kPollInterval);
        BPoint point;
        GetMouse(&point, &buttons, true);
        y = std::max(point.y, minimum);
        if (y != last) {
            SetHighColor(kSeparatorGrey);
            StrokeLine(BPoint(0, y), BPoint(siderWidth, y));
            fTable->StrokeLine(BPoint(0, y), BPoint(tableWidth, y));
            fTable->Invalidate(BRect(0, last, tableWidth, last));
            last = y;
        }
    } while (buttons != 0);
    fTable->SetHighColor(tableHigh);
    SetHighColor(ownHigh);
    EndRectTracking();
    return y;
}

// --- Selecting.

std::string LumoraSider::GetCurrentID() const
{
    return IdTextOf(fSelectedRow);
}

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

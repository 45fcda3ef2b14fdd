/*
 * Shows the entry IDs of the first document beside the grid rows and lets the user resize rows,
 * select them and change IDs. A press near a row's lower edge resizes, a press on another row
 * moves the grid's current cell, and a press on the selected row opens an editor on its ID.
 * AcceptsText and SetText both judge a new ID with GoodID against the first document. SetText then
 * writes it at the same row of every document and sorts each, so the rows are expected to match
 * across documents.
 */
#include "editor/window/LumoraSider.h"

#include "editor/app/DictionaryList.h"
#include "editor/app/EntryFormat.h"
#include "editor/window/LumoraAppInterface.h"
#include "editor/window/LumoraDictionaryTable.h"
#include "editor/window/LumoraEditor.h"
#include "editor/window/LumoraTextView.h"
#include "editor/window/ResizeCursors.h"
#include "editor/window/SeparatorDrag.h"
#include "platform/app/Application.h"
#include "platform/display/InputDefs.h"
#include "platform/interface/Cursor.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <limits>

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

// Significant hexadecimal digits that still fit 32 bits.
constexpr size_t kHexDigits = 8;

} // namespace

// 0 stands for text that gives no ID, and GoodID refuses it. Without a leading "0x" the text is
// read as decimal up to the first character that does not fit, so "12ab" gives 12 and "ab" gives
// 0. A value beyond 32 bits is clamped, so "3000000000" gives 2147483647.
int32 ConvertToInt(const char* text)
{
    if (text == nullptr)
        return 0;
    if (std::strncmp(text, "0x", 2) != 0) {
        const long value = std::strtol(text, nullptr, 10);
        return int32(std::clamp<long>(value, std::numeric_limits<int32>::min(),
                                      std::numeric_limits<int32>::max()));
    }
    for (const char* c = text; *c != '\0'; c++) {
        if (!std::isxdigit(uint8(*c)) && *c != 'x' && *c != 'X')
            return 0;
    }
    const char* digits = text + 2;
    // Leading zeros do not count as digits: "0x000000001F" has ten digits but only two significant
    // ones, and gives 31.
    while (*digits == '0')
        digits++;
    size_t count = 0;
    while (std::isxdigit(uint8(digits[count])))
        count++;
    // More digits than 32 bits hold would wrap around to some other ID.
    if (count > kHexDigits)
        return 0;
    // The unsigned step keeps the upper half of the range: "0xFFFFFFFF" becomes -1.
    return int32(uint32(std::strtoul(std::string(digits, count).c_str(), nullptr, 16)));
}

LumoraSider::LumoraSider(BRect frame, LumoraDictionaryTable* table)
    : BView(frame, "Sider", B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, B_WILL_DRAW), fTable(table)
{
    SetViewColor(kBackground);
}

LumoraSider::~LumoraSider() = default;

// The lock covers only the fetch of the list. Callers that go on using the document, such as
// GetText and FindCell, hold the window's lock around this call, which works because that lock
// nests.
LuDictionary* LumoraSider::FirstDictionary() const
{
    auto* editor = dynamic_cast<LumoraEditor*>(Window());
    if (editor == nullptr || !editor->Lock())
        return nullptr;
    DictionaryList* list = editor->GetDictionaries();
    editor->Unlock();
    return list != nullptr ? list->FirstItem() : nullptr;
}

// Empty when there is no document or the row lies outside its entries; DrawTag then draws nothing.
// Without an application the ID is decimal.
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
        // With row 1 starting at 20, the separator of row 0 is at 21 and covers 20 to 22, as
        // DrawSeparator paints one pixel on either side.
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
    // Taken from the grid's current cell, not from fSelectedRow, so the mark matches the grid.
    const int32 selected = TTableGeometry::IndexOf(fTable->GetSelectedCell().y);
    for (int32 i = first; i <= last; i++) {
        const float top = geometry.RowTop(i);
        if (i == selected) {
            BRect frame = fTable->ItemFrame(0, i);
            // Moved one pixel left so that the inset puts it back at the view's left side. The
            // other three sides give up a pixel, which keeps the fill off the border line at the
            // right.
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

// The row is stored even when the result is false; MouseDown uses it for selecting. With row edges
// at 20 and 40, y 37 gives row 1 and true, and y 30 gives row 1 and false.
bool LumoraSider::FindRow(BPoint where, int32 count, int32* row) const
{
    *row = fTable->Geometry().Heights().IndexAt(where.y, count);
    const float edge = fTable->Geometry().RowTop(*row + 1);
    return edge - kEdgeZone < where.y && where.y < edge + kEdgeZone;
}

void LumoraSider::MouseDown(BPoint where)
{
    // An open editor is committed first: an ID it gives moves rows.
    if (LumoraAppInterface* application = LumoraAppInterface::Get())
        application->DestroyEditor();
    const int32 rows = TTableGeometry::IndexOf(fTable->Dimensions().y);
    int32 row = -1;
    const bool onEdge = FindRow(where, rows, &row);
    const BRect frame = fTable->ItemFrame(0, row);
    if (onEdge) {
        // The result is a position, so the row's top is taken off to get its height. With the top
        // at 40 the edge stops at 55, which makes the smallest height 15.
        const float bottom = DoResize(frame.top + kMinimumHeight, where);
        fTable->SetRowHeight(row, bottom - frame.top);
        fTable->AdjustScroller();
        const BRect bounds = Bounds();
        Invalidate(BRect(bounds.left, frame.top, bounds.right, bounds.bottom));
        return;
    }
    if (row < 0)
        return;
    if (row == fSelectedRow) {
        if (LumoraTextView* editor = StartEdit(frame.top))
            editor->MakeFocus(true);
    } else {
        // Selecting goes through the grid, whose current cell also moves to column 0.
        fTable->SetSelectedCell(BPoint(0, float(row)));
    }
}

float LumoraSider::DoResize(float minimum, BPoint where)
{
    return SeparatorDrag(this, fTable, B_HORIZONTAL).Follow(minimum, where);
}

// --- Selecting.

std::string LumoraSider::GetCurrentID() const
{
    return IdTextOf(fSelectedRow);
}

// fSelectedRow is stored before the grid's cell is set, so a nested call with the same row ends at
// the first test. The cell keeps its column.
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

// --- Editing an ID.

LumoraTextView* LumoraSider::StartEdit(float top)
{
    font_height height;
    GetFontHeight(&height);
    const float fontHeight = height.ascent + height.descent + height.leading;
    const float rowHeight = fTable->Height(fSelectedRow);
    BRect frame(0, top, Frame().Width(), top + rowHeight);
    frame.InsetBy(2, 2);
    BRect textRect(0, 0, frame.Width(), frame.Height());
    // With a row 20 high and a font height of 12, the editor is 16 high and its text rectangle is
    // inset by 5 above and below.
    textRect.InsetBy(2, (rowHeight - fontHeight) * 0.5f + 1);
    const std::string name = "Box" + std::to_string(fSelectedRow);
    LumoraAppInterface* application = LumoraAppInterface::Get();
    if (application != nullptr)
        application->DestroyEditor();
    auto* editor = new LumoraTextView(this, frame, name.c_str(), textRect,
                                      B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
    // Read after the old editor is closed, so it shows the ID as the commit left it.
    editor->SetText(GetCurrentID().c_str());
    AddChild(editor);
    editor->SelectAll();
    if (application != nullptr)
        application->SetEditor(editor);
    return editor;
}

// 0 is refused because ConvertToInt gives it for unreadable text. The entry's own row is left out
// of the search, so keeping the old ID is accepted.
bool LumoraSider::GoodID(LuDictionary* dictionary, int32 id, int32 row) const
{
    if (id == 0 || dictionary == nullptr)
        return false;
    const EntryList& entries = *dictionary->GetEntryList();
    for (size_t r = 0; r < entries.size(); r++) {
        if (int32(r) != row && entries[r]->GetID() == id)
            return false;
    }
    return true;
}

bool LumoraSider::AcceptsText(const char* text, BPoint cell)
{
    auto* editor = dynamic_cast<LumoraEditor*>(Window());
    if (editor == nullptr || !editor->Lock())
        return false;
    const bool good = GoodID(FirstDictionary(), ConvertToInt(text), TTableGeometry::IndexOf(cell.y));
    editor->Unlock();
    return good;
}

void LumoraSider::SetText(const char* text, BPoint cell)
{
    auto* editor = dynamic_cast<LumoraEditor*>(Window());
    if (editor == nullptr || !editor->Lock())
        return;
    const int32 id = ConvertToInt(text);
    const int32 row = TTableGeometry::IndexOf(cell.y);
    DictionaryList* list = editor->GetDictionaries();
    LuDictionary* first = list != nullptr ? list->FirstItem() : nullptr;
    // A refused ID writes nothing; the editor that offered it stays open for another try.
    if (first != nullptr && row >= 0 && row < int32(first->GetEntryList()->size()) &&
        GoodID(first, id, row)) {
        // Entries are held by pointer, so sorting moves the pointers and this address still names
        // the same entry afterwards.
        const LumoraEntry* renumbered = (*first->GetEntryList())[size_t(row)].get();
        for (int32 d = 0; d < list->CountItems(); d++) {
            LuDictionary* dictionary = list->ItemAt(d);
            EntryList& entries = *dictionary->GetEntryList();
            // A document too short to have this row gets a new entry with the ID and an empty
            // text, so that it has the ID too.
            if (row < int32(entries.size()))
                entries[size_t(row)]->SetID(id);
            else
                entries.push_back(std::make_unique<LumoraEntry>(id, std::string(), dictionary));
            SortEntries(entries);
        }
        // With IDs 10, 20 and 30, giving row 0 the ID 25 sorts the list to 20, 25, 30, and the
        // entry is found again at row 1.
        const EntryList& entries = *first->GetEntryList();
        const auto moved = std::find_if(entries.begin(), entries.end(),
                                        [&](const auto& entry) { return entry.get() == renumbered; });
        // The selection follows the entry to where it now stands.
        fSelectedRow = int32(moved - entries.begin());
        const BPoint current = fTable->GetSelectedCell();
        fTable->SetSelectedCell(BPoint(current.x, float(fSelectedRow)));
        fTable->Reconcile();
        Invalidate();
    }
    editor->Unlock();
}

// The text is kept in fText, so the pointer lasts until the next successful call. Null means no
// entry at that row, or no lock.
const char* LumoraSider::GetText(BPoint cell)
{
    auto* editor = dynamic_cast<LumoraEditor*>(Window());
    if (editor == nullptr || !editor->Lock())
        return nullptr;
    const int32 row = TTableGeometry::IndexOf(cell.y);
    LuDictionary* first = FirstDictionary();
    const bool exists = first != nullptr && row >= 0 && row < int32(first->GetEntryList()->size());
    if (exists)
        fText = IdTextOf(row);
    editor->Unlock();
    return exists ? fText.c_str() : nullptr;
}

LumoraCellKey LumoraSider::KeyOf(BPoint, const char* text)
{
    // The entry is found again by the ID its text names, wherever sorting moved it.
    return {1, ConvertToInt(text)};
}

bool LumoraSider::FindCell(const LumoraCellKey& key, BPoint* cell)
{
    auto* editor = dynamic_cast<LumoraEditor*>(Window());
    if (key.group != 1 || editor == nullptr || !editor->Lock())
        return false;
    LuDictionary* first = FirstDictionary();
    bool found = false;
    if (first != nullptr) {
        const EntryList& entries = *first->GetEntryList();
        // IDs are compared as numbers, so a hexadecimal text and a decimal one for the same ID
        // lead to the same entry. When none matches, cell is unchanged.
        for (size_t r = 0; r < entries.size() && !found; r++) {
            if (entries[r]->GetID() == key.item) {
                *cell = BPoint(-1, float(r));
                found = true;
            }
        }
    }
    editor->Unlock();
    return found;
}

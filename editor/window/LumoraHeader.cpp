/*
 * Draws a tag for the document of each column and turns mouse presses into resizing, selecting,
 * moving or in-place editing. MouseDown decides which: a press near an edge resizes, a press on
 * another column selects it, and a press on the selected column moves it or opens a field,
 * depending on the band. Edges come from the table's geometry and texts from the document list, so
 * a change of either needs an Invalidate here. A field is addressed by a cell of column and field
 * number, which KeyOf and FindCell convert to and from a key that survives a move.
 */
#include "editor/window/LumoraHeader.h"

#include "editor/app/DictionaryList.h"
#include "editor/app/EntryFormat.h"
#include "editor/window/LumoraDictionaryTable.h"
#include "editor/window/LumoraAppInterface.h"
#include "editor/window/LumoraEditor.h"
#include "editor/window/LumoraTextView.h"
#include "editor/window/ResizeCursors.h"
#include "editor/window/SeparatorDrag.h"
#include "platform/app/Application.h"
#include "platform/display/InputDefs.h"
#include "platform/interface/Cursor.h"
#include "platform/interface/Region.h"
#include "platform/kernel/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

// Sections: drawing, the mouse, resizing and moving, selecting.

namespace {

constexpr rgb_color kBackground = {220, 220, 220, 255};
constexpr rgb_color kFileBand = {230, 230, 255, 255};
constexpr rgb_color kSelected = {190, 190, 190, 255};
constexpr rgb_color kButtonFace = {200, 200, 240, 255};
constexpr rgb_color kButtonLight = {235, 235, 245, 255};
constexpr rgb_color kButtonShadow = {150, 150, 200, 255};
constexpr rgb_color kSeparatorGrey = {128, 128, 128, 255};
constexpr rgb_color kBlack = {0, 0, 0, 255};
constexpr rgb_color kOutline = {0, 0, 255, 255};

constexpr float kMinimumWidth = 75;
constexpr float kEdgeZone = 5;
// In microseconds, as snooze takes it: 30 ms between two steps of a dragged outline.
constexpr bigtime_t kPollInterval = 30000;
// Texts are drawn from copies of at most this many bytes, cut between characters.
constexpr size_t kTextLimit = 255;

// Fills the whole rectangle once it touches the update. The high colour changes only when
// something is filled, so callers set their own colour before the next stroke.
void FillIn(BView* view, BRect rect, BRect update, rgb_color color)
{
    if (!rect.Intersects(update))
        return;
    view->SetHighColor(color);
    view->FillRect(rect);
}

} // namespace

LumoraHeader::LumoraHeader(BRect frame, LumoraDictionaryTable* table,
                           DictionaryList* dictionaries)
    : BView(frame, "Header", B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW),
      fTable(table),
      fDictionaries(dictionaries)
{
    SetViewColor(kBackground);
}

LumoraHeader::~LumoraHeader() = default;

float LumoraHeader::Band() const
{
    return Frame().Height() * 0.25f;
}

float LumoraHeader::ColumnLeft(int32 column) const
{
    return fTable->Geometry().ColumnLeft(column);
}

// --- Drawing.

void LumoraHeader::Draw(BRect update)
{
    const BRect bounds = Bounds();
    const float band = (bounds.top + bounds.bottom) * 0.25f;
    SetDrawingMode(B_OP_COPY);
    // The layers go from back to front: background, file-name band, selected column, then the
    // button face over that column's part of the band. Another order would hide the selection.
    FillIn(this, update, update, kBackground);
    FillIn(this, BRect(update.left, update.top, update.right, band), update, kFileBand);

    if (fSelectedColumn >= 0) {
        const float left = ColumnLeft(fSelectedColumn);
        const float right = left + fTable->Width(fSelectedColumn);
        FillIn(this, BRect(left, update.top, right, update.bottom), update, kSelected);
        const BRect button(left, update.top, right, band);
        if (button.Intersects(update)) {
            FillIn(this, button, update, kButtonFace);
            SetHighColor(kButtonLight);
            StrokeLine(BPoint(left, 0), BPoint(right, 0));
            StrokeLine(BPoint(left + 2, 0), BPoint(left + 2, band));
            SetHighColor(kButtonShadow);
            StrokeLine(BPoint(left + 1, band - 1), BPoint(right - 1, band - 1));
            StrokeLine(BPoint(right - 1, 0), BPoint(right - 1, band - 1));
        }
    }

    font_height height;
    be_plain_font->GetHeight(&height);
    const int32 fontHeight = int32(height.ascent + height.descent + height.leading);

    const int32 columns = TTableGeometry::IndexOf(fTable->Dimensions().x);
    DrawSeparator(0);
    float x = 0;
    // x is the right edge of column c. The stop comes after the drawing because a separator also
    // paints the pixel left of its x: with the update ending at 200, an edge at 201 still puts a
    // grey line at 200.
    for (int32 c = 0; c < columns; c++) {
        x += fTable->Width(c);
        if (x < update.left)
            continue;
        DrawSeparator(int32(x));
        if (x > update.right)
            break;
    }

    // Every tag, not only the ones in the update: a centred text may reach beyond its tag.
    int32 left = 0;
    for (int32 c = 0; c < columns; c++) {
        SetHighColor(kBlack);
        const int32 width = int32(fTable->Width(c));
        DrawTag(c, left, width, fontHeight);
        SetHighColor(kBlack);
        for (float y : {band, 2 * band, 3 * band, bounds.bottom})
            StrokeLine(BPoint(float(left), y), BPoint(float(left + width), y));
        left += width;
    }
    // left is now the right edge of the last column. The fill wipes the file-name band's colour
    // and any text reaching past that edge, and starts one pixel further right to keep the black
    // line.
    FillIn(this, BRect(float(left + 1), update.top, update.right, update.bottom), update,
           kBackground);
}

void LumoraHeader::DrawSeparator(int32 x)
{
    const BRect bounds = Bounds();
    const float at = float(x);
    SetHighColor(kSeparatorGrey);
    StrokeLine(BPoint(at - 1, bounds.top), BPoint(at - 1, bounds.bottom));
    SetHighColor(kBlack);
    StrokeLine(BPoint(at, bounds.top), BPoint(at, bounds.bottom));
    SetHighColor(kSeparatorGrey);
    StrokeLine(BPoint(at + 1, bounds.top), BPoint(at + 1, bounds.bottom));
}

void LumoraHeader::DrawTag(int32 column, int32 left, int32 width, int32 fontHeight)
{
    LuDictionary* dictionary = fDictionaries->ItemAt(column);
    if (dictionary == nullptr)
        return;
    const float band = Band();
    const std::string texts[4] = {dictionary->GetFilename(), dictionary->GetName(),
                                  EntryFormat::CodeText(dictionary->GetID()),
                                  dictionary->GetAuthor()};
    SetHighColor(kBlack);
    for (int32 k = 0; k < 4; k++) {
        const std::string text(EntryFormat::CutUtf8(texts[k], kTextLimit));
        // Cut to whole pixels: a text 41 wide in a column of 100 starts at 29. A text 131 wide
        // starts 15 left of the column and sticks out on both sides.
        const float x = float(left) + std::trunc((float(width) - StringWidth(text.c_str())) * 0.5f);
        const BPoint pen(x, float(k) * band + float(fontHeight) + 4);
        if (k < 3) {
            DrawString(text.c_str(), pen);
            continue;
        }
        // The author alone is kept inside its band.
        BRegion before;
        // The old clipping is put back after the text; otherwise later tags and lines would be cut
        // to this author band.
        GetClippingRegion(&before);
        BRegion clip(BRect(float(left), 3 * band, float(left + width), 4 * band));
        ConstrainClippingRegion(&clip);
        DrawString(text.c_str(), pen);
        ConstrainClippingRegion(&before);
    }
}

// --- The mouse.

void LumoraHeader::MouseMoved(BPoint where, uint32 transit, const BMessage*)
{
    int32 column = -1;
    const bool onEdge = transit != B_EXITED_VIEW &&
                        FindCol(where, TTableGeometry::IndexOf(fTable->Dimensions().x), &column);
    be_app->SetCursor(onEdge ? ResizeCursors::kColumnEdge.data() : B_HAND_CURSOR);
}

// The column is stored even when the result is false, which MouseDown and MoveColumn rely on. With
// two columns of 100, x 198 gives column 1 and true, x 150 gives column 1 and false, and x 203,
// right of every edge, still gives column 1 and true.
bool LumoraHeader::FindCol(BPoint where, int32 count, int32* column) const
{
    *column = fTable->Geometry().Widths().IndexAt(where.x, count);
    const float edge = ColumnLeft(*column + 1);
    return edge - kEdgeZone < where.x && where.x < edge + kEdgeZone;
}

void LumoraHeader::MouseDown(BPoint where)
{
    // An open editor is committed first, to the field and column it was opened for.
    if (LumoraAppInterface* application = LumoraAppInterface::Get())
        application->DestroyEditor();
    const int32 columns = TTableGeometry::IndexOf(fTable->Dimensions().x);
    const bool onEdge = FindCol(where, columns, &fHitColumn);
    const BRect frame = fTable->ItemFrame(fHitColumn, 0);
    if (onEdge) {
        UpdateColSize(fHitColumn, where, frame.left);
        return;
    }
    if (fHitColumn < 0)
        return;
    // The first click on a column only selects it; moving and editing need a press on a column
    // that is already selected.
    if (fHitColumn != fSelectedColumn) {
        const BRect bounds = Bounds();
        // The redraw starts at the leftmost of the old and new columns; the outer max turns -1, no
        // selection yet, into 0.
        const float from = ColumnLeft(std::max(std::min(fHitColumn, fSelectedColumn), 0));
        Invalidate(BRect(from, bounds.top, bounds.right, bounds.bottom));
        SetSelectedCol(fHitColumn);
        return;
    }
    const float band = Band();
    if (where.y <= band)
        MoveColumn(where);
    else if (where.y < 2 * band)
        EditName(frame.left, frame.right, fHitColumn);
    else if (where.y < 3 * band)
        EditID(frame.left, frame.right, fHitColumn);
    else
        EditAuthor(frame.left, frame.right, fHitColumn);
}

// --- Resizing and moving.

void LumoraHeader::UpdateColSize(int32 column, BPoint where, float left)
{
    // The left edge stays put, so the dragged edge alone gives the width: left 100 and a release
    // at 260 make 160. Columns further right shift with it, hence the redraw from this column to
    // the end of the view.
    const float right = DoResize(left + kMinimumWidth, where);
    fTable->SetColumnWidth(column, right - left);
    fTable->AdjustScroller();
    const BRect frame = fTable->ItemFrame(column, 0);
    const BRect bounds = Bounds();
    Invalidate(BRect(frame.left, bounds.top, bounds.right, bounds.bottom));
}

float LumoraHeader::DoResize(float minimum, BPoint where)
{
    return SeparatorDrag(this, fTable, B_VERTICAL).Follow(minimum, where);
}

// Polls the mouse in its own loop until the buttons are up, so the window handles no other message
// during the drag. Then it finds the column under the pointer and moves the document there.
void LumoraHeader::MoveColumn(BPoint where)
{
    BRect outline = fTable->ItemFrame(fHitColumn, 0);
    outline.top = 0;
    outline.bottom = Frame().Height();
    const rgb_color ownHigh = HighColor();
    float x0 = where.x;
    const float minimum = Bounds().left;
    SetHighColor(kOutline);
    // Only the four border lines are redrawn, which removes the old outline without repainting the
    // whole tag at each step.
    auto invalidateEdges = [this](BRect rect) {
        Invalidate(BRect(rect.left, rect.top, rect.right, rect.top));
        Invalidate(BRect(rect.left, rect.bottom, rect.right, rect.bottom));
        Invalidate(BRect(rect.left, rect.top, rect.left, rect.bottom));
        Invalidate(BRect(rect.right, rect.top, rect.right, rect.bottom));
    };
    BPoint pointer = where;
    uint32 buttons = 0;
    // The body runs at least once, so pointer and buttons are read from the mouse even when the
    // button is already up.
    do {
        invalidateEdges(outline);
        snooze(kPollInterval);
        GetMouse(&pointer, &buttons, true);
        // The outline stops at the left edge; the drop still goes where the pointer is.
        const float x = outline.left + pointer.x - x0 < minimum ? x0 : pointer.x;
        // x0 is the pointer position the outline last followed. With the outline at 100 and x0 at
        // 150, a pointer at 170 shifts it by 20; a pointer at 20 would put it at -30, so x equals
        // x0 and nothing moves.
        outline.OffsetBy(x - x0, 0);
        SetHighColor(kOutline);
        StrokeRect(outline);
        x0 = x;
    } while (buttons != 0);
    invalidateEdges(outline);
    SetHighColor(ownHigh);

    const int32 columns = TTableGeometry::IndexOf(fTable->Dimensions().x);
    int32 target = -1;
    FindCol(pointer, columns, &target);
    // Dropped left of the first or right of the last column: the document goes to that end.
    target = std::clamp(target, 0, std::max(columns - 1, 0));
    if (target == fHitColumn || !fDictionaries->MoveItem(fHitColumn, target))
        return;
    // The selection follows the document to its new place before the table is reconciled. Columns
    // between the two places shift too, so both views are redrawn whole.
    SetSelectedCol(target);
    fTable->Reconcile();
    Invalidate();
    fTable->Invalidate();
}

// --- Selecting.

void LumoraHeader::SetSelectedCol(int32 column)
{
    // fSelectedColumn is set before the grid's cell changes, so a nested call with the same column
    // ends here.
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

// --- Editing the fields.

void LumoraHeader::EditName(float left, float right, int32 column)
{
    // With left 100, right 200 and bands of 20 the frame is 100 to 195 by 22.5 to 37, and the
    // shift of 2 then moves it to 102 to 197. The text rectangle counts from the editor's own
    // corner.
    const float band = Band();
    OpenEditor(column, kNameField, BRect(left, band + 2.5f, right - 5, 2 * band - 3),
               BRect(0, 2.5f, right - left - 5, band - 3),
               (std::to_string(column) + "Name").c_str(), 2);
}

void LumoraHeader::EditID(float left, float right, int32 column)
{
    const float band = Band();
    OpenEditor(column, kIdField, BRect(left + 2, 2 * band + 2.5f, right - 2, 3 * band - 3),
               BRect(-1, 2.5f, right - left - 5, band - 3), (std::to_string(column) + "ID").c_str(),
               0);
}

void LumoraHeader::EditAuthor(float left, float right, int32 column)
{
    const float band = Band();
    OpenEditor(column, kAuthorField, BRect(left, 3 * band + 2.5f, right - 5, 4 * band - 3),
               BRect(0, 2.5f, right - left - 5, band - 3),
               (std::to_string(column) + "Name").c_str(), 2);
}

void LumoraHeader::OpenEditor(int32 column, int32 field, BRect frame, BRect textRect,
                              const char* name, float shift)
{
    // Closed before the field changes: the closing editor commits to its own field.
    LumoraAppInterface* application = LumoraAppInterface::Get();
    if (application != nullptr)
        application->DestroyEditor();
    if (fDictionaries->ItemAt(column) == nullptr)
        return;
    fEditedCell = BPoint(float(column), float(field));
    const char* text = GetText(fEditedCell);
    auto* editor = new LumoraTextView(this, frame, name, textRect, B_FOLLOW_LEFT | B_FOLLOW_TOP,
                                      B_WILL_DRAW | B_NAVIGABLE);
    editor->SetText(text != nullptr ? text : "");
    editor->SetAlignment(B_ALIGN_CENTER);
    // The editor has to be in the window before it can take the focus.
    AddChild(editor);
    editor->MoveBy(shift, 0);
    editor->SelectAll();
    editor->MakeFocus(true);
    if (application != nullptr)
        application->SetEditor(editor);
}

void LumoraHeader::SetText(const char* text, BPoint cell)
{
    auto* editor = dynamic_cast<LumoraEditor*>(Window());
    const bool locked = editor != nullptr && editor->Lock();
    if (LuDictionary* dictionary = fDictionaries->ItemAt(TTableGeometry::IndexOf(cell.x))) {
        switch (int32(cell.y)) {
        case kIdField:
            dictionary->SetID(EntryFormat::CodeOfText(text));
            break;
        case kNameField:
            dictionary->SetName(text);
            break;
        case kAuthorField:
            dictionary->SetAuthor(text);
            break;
        default:
            break;
        }
    }
    if (locked) {
        Invalidate();
        editor->Unlock();
    }
}

// An ID is turned into text on the spot, so it is kept in fText and the pointer lasts until the
// next ID is asked for; name and author come from the document itself. Null means no document or
// no such field.
const char* LumoraHeader::GetText(BPoint cell)
{
    auto* editor = dynamic_cast<LumoraEditor*>(Window());
    // A window's lock nests, so this also works from a mouse handler that already holds it.
    const bool locked = editor != nullptr && editor->Lock();
    const char* text = nullptr;
    if (LuDictionary* dictionary = fDictionaries->ItemAt(TTableGeometry::IndexOf(cell.x))) {
        switch (int32(cell.y)) {
        case kIdField:
            fText = EntryFormat::CodeText(dictionary->GetID());
            text = fText.c_str();
            break;
        case kNameField:
            text = dictionary->GetName();
            break;
        case kAuthorField:
            text = dictionary->GetAuthor();
            break;
        default:
            break;
        }
    }
    if (locked)
        editor->Unlock();
    return text;
}

// The key names the document by its serial, not by its column, which MoveColumn changes. The name
// field of the document with serial 7 in column 2 becomes {7, -2}.
LumoraCellKey LumoraHeader::KeyOf(BPoint cell, const char*)
{
    auto* editor = dynamic_cast<LumoraEditor*>(Window());
    const bool locked = editor != nullptr && editor->Lock();
    const LuDictionary* dictionary = fDictionaries->ItemAt(TTableGeometry::IndexOf(cell.x));
    // Serials start at 1: a key of group 0 never resolves.
    const LumoraCellKey key = dictionary != nullptr
                                  ? LumoraCellKey{int64(dictionary->Serial()), int64(cell.y)}
                                  : LumoraCellKey{};
    if (locked)
        editor->Unlock();
    return key;
}

bool LumoraHeader::FindCell(const LumoraCellKey& key, BPoint* cell)
{
    auto* editor = dynamic_cast<LumoraEditor*>(Window());
    const bool locked = editor != nullptr && editor->Lock();
    bool found = false;
    // Reverses KeyOf: {7, -2} gives the column where serial 7 stands now, with y -2. When nothing
    // matches, cell keeps its old value.
    for (int32 c = 0; key.group != 0 && c < fDictionaries->CountItems() && !found; c++) {
        if (int64(fDictionaries->ItemAt(c)->Serial()) == key.group) {
            *cell = BPoint(float(c), float(key.item));
            found = true;
        }
    }
    if (locked)
        editor->Unlock();
    return found;
}

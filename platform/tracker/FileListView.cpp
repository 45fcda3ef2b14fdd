/*
 * Keeps a list's rows, current row and selection, draws them, and turns clicks and keys into
 * changes of that state. Mouse and movement keys meet in MoveCurrentTo, which picks a plain, range
 * or toggling selection; the window then hears of it through a posted message. fSelected runs
 * parallel to fNames and must keep its length, while fCurrent and fAnchor are row indexes, or -1
 * before a row has been chosen. Row positions all derive from RowHeight, so drawing, hit testing
 * and scrolling agree.
 */
#include "platform/tracker/FileListView.h"

#include "platform/app/Message.h"
#include "platform/interface/ScrollBar.h"
#include "platform/interface/ScrollView.h"
#include "platform/interface/Window.h"

#include <algorithm>
#include <cmath>

FileListView::FileListView(BRect frame, const char* name, bool multipleSelection)
    : BView(frame, name, B_FOLLOW_ALL, B_WILL_DRAW | B_NAVIGABLE | B_FRAME_EVENTS),
      fMultiple(multipleSelection)
{
    SetFont(be_plain_font);
}

// Clears the selection without telling the window, since the old row numbers mean nothing for the
// new names.
void FileListView::SetNames(std::vector<std::string> names)
{
    fNames = std::move(names);
    fSelected.assign(fNames.size(), false);
    fCurrent = fAnchor = -1;
    ScrollTo(0, 0);
    AdjustScrollBar();
    Invalidate();
}

std::vector<int32> FileListView::Selection() const
{
    std::vector<int32> rows;
    for (size_t i = 0; i < fSelected.size(); i++) {
        if (fSelected[i])
            rows.push_back(int32(i));
    }
    return rows;
}

// A row out of range changes nothing and sends nothing. Calls from code notify the window just as
// clicks do, and extend is ignored in a single-selection list.
void FileListView::Select(int32 row, bool extend)
{
    if (row < 0 || row >= CountRows())
        return;
    if (!extend || !fMultiple)
        fSelected.assign(fNames.size(), false);
    fSelected[size_t(row)] = true;
    fCurrent = fAnchor = row;
    ShowRow(row);
    Invalidate();
    Tell(kSelectionChanged);
}

// The current row and the anchor stay, so a later Shift selection still starts from the old
// anchor. No message is sent.
void FileListView::DeselectAll()
{
    fSelected.assign(fNames.size(), false);
    Invalidate();
}

float FileListView::RowHeight() const
{
    font_height height;
    GetFontHeight(&height);
    // The 4 leaves two units above and two below the text: ascent 9.3 and descent 2.4 give 12 + 4
    // = 16.
    return std::ceil(height.ascent + height.descent) + 4;
}

BRect FileListView::RowFrame(int32 row) const
{
    float top = float(row) * RowHeight();
    // Edges are inclusive, hence the 1 taken off: with 16-unit rows, row 2 runs from 32 to 47 and
    // row 3 starts at 48.
    return BRect(Bounds().left, top, Bounds().right, top + RowHeight() - 1);
}

void FileListView::Draw(BRect update)
{
    font_height height;
    GetFontHeight(&height);
    bool focused = IsFocus() && Window() != nullptr && Window()->IsActive();
    for (int32 row = 0; row < CountRows(); row++) {
        BRect frame = RowFrame(row);
        if (!frame.Intersects(update))
            continue;
        bool selected = fSelected[size_t(row)];
        if (selected) {
            SetHighColor(focused ? make_color(0, 95, 200) : make_color(200, 200, 200));
            FillRect(frame);
        }
        // An outline marks where the keyboard stands when the current row is not selected, as
        // after Ctrl has toggled it off.
        if (row == fCurrent && focused && !selected) {
            SetHighColor(0, 95, 200);
            StrokeRect(frame);
        }
        SetHighColor(selected && focused ? make_color(255, 255, 255) : make_color(0, 0, 0));
        DrawString(fNames[size_t(row)].c_str(),
                   BPoint(frame.left + 4, frame.top + 2 + std::ceil(height.ascent)));
    }
}

// Read from the message the window is handling; outside of one, the result is 0, meaning no
// modifiers.
uint32 FileListView::CurrentModifiers() const
{
    int32 modifiers = 0;
    if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
        Window()->CurrentMessage()->FindInt32("modifiers", &modifiers);
    return uint32(modifiers);
}

void FileListView::MoveCurrentTo(int32 row, uint32 modifiers)
{
    if (CountRows() == 0)
        return;
    // Lets callers step past either end. The empty list has to be turned away first, because clamp
    // needs an upper bound no lower than 0.
    row = std::clamp(row, 0, CountRows() - 1);
    // The anchor stays put while the range is rebuilt: from anchor 2, Shift to row 5 selects 2 to
    // 5, and Shift to row 3 then shrinks it to 2 to 3.
    if (fMultiple && (modifiers & B_SHIFT_KEY) && fAnchor >= 0) {
        fSelected.assign(fNames.size(), false);
        for (int32 i = std::min(fAnchor, row); i <= std::max(fAnchor, row); i++)
            fSelected[size_t(i)] = true;
        fCurrent = row;
        ShowRow(row);
        Invalidate();
        Tell(kSelectionChanged);
        return;
    }
    if (fMultiple && (modifiers & B_COMMAND_KEY)) {
        fSelected[size_t(row)] = !fSelected[size_t(row)];
        fCurrent = fAnchor = row;
        Invalidate();
        Tell(kSelectionChanged);
        return;
    }
    Select(row);
}

void FileListView::MouseDown(BPoint where)
{
    MakeFocus(true);
    // Rounding down matters above the first row: -3 / 16 becomes -1 and is rejected, where plain
    // truncation would give row 0.
    int32 row = int32(std::floor(where.y / RowHeight()));
    if (row < 0 || row >= CountRows())
        return;
    int32 clicks = 1;
    if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
        Window()->CurrentMessage()->FindInt32("clicks", &clicks);
    uint32 modifiers = CurrentModifiers();
    // A double click on a selected row leaves the selection alone, so several selected rows can be
    // invoked together.
    if (clicks >= 2 && fSelected[size_t(row)] && !(modifiers & (B_SHIFT_KEY | B_COMMAND_KEY))) {
        Tell(kInvoked);
        return;
    }
    MoveCurrentTo(row, modifiers);
}

void FileListView::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes != 1) {
        BView::KeyDown(bytes, numBytes);
        return;
    }
    uint32 modifiers = CurrentModifiers();
    // At least one row, so the page keys still move in a very low view.
    float page = std::max(1.0f, std::floor(Bounds().Height() / RowHeight()));
    switch (uint8(bytes[0])) {
    case B_UP_ARROW:
        // Only Shift is passed on; with Ctrl let through, moving would toggle the row reached.
        MoveCurrentTo(fCurrent < 0 ? 0 : fCurrent - 1, modifiers & B_SHIFT_KEY);
        return;
    case B_DOWN_ARROW:
        MoveCurrentTo(fCurrent < 0 ? 0 : fCurrent + 1, modifiers & B_SHIFT_KEY);
        return;
    case B_PAGE_UP:
        MoveCurrentTo(fCurrent - int32(page), modifiers & B_SHIFT_KEY);
        return;
    case B_PAGE_DOWN:
        MoveCurrentTo(fCurrent + int32(page), modifiers & B_SHIFT_KEY);
        return;
    case B_HOME:
        MoveCurrentTo(0, modifiers & B_SHIFT_KEY);
        return;
    case B_END:
        MoveCurrentTo(CountRows() - 1, modifiers & B_SHIFT_KEY);
        return;
    case B_SPACE:
        // Borrows the Ctrl path to toggle the current row; a single-selection list selects it
        // instead.
        if (fCurrent >= 0)
            MoveCurrentTo(fCurrent, fMultiple ? uint32(B_COMMAND_KEY) : 0u);
        return;
    case B_ENTER:
        if (!Selection().empty())
            Tell(kInvoked);
        return;
    case B_BACKSPACE:
        Tell(kParentAsked);
        return;
    default:
        break;
    }
    // Selects every row but leaves the current row and the anchor where they were.
    if ((modifiers & B_COMMAND_KEY) && fMultiple && (bytes[0] == 'a' || bytes[0] == 'A')) {
        fSelected.assign(fNames.size(), true);
        Invalidate();
        Tell(kSelectionChanged);
        return;
    }
    BView::KeyDown(bytes, numBytes);
}

void FileListView::MakeFocus(bool focused)
{
    bool was = IsFocus();
    BView::MakeFocus(focused);
    // The selection's colors and the current row's outline depend on focus, so a real change needs
    // a redraw.
    if (was != IsFocus())
        Invalidate();
}

void FileListView::FrameResized(float, float)
{
    AdjustScrollBar();
}

void FileListView::TargetedByScrollView(BScrollView* scrollView)
{
    fScrollView = scrollView;
    AdjustScrollBar();
}

// Scrolls by the least that brings the row into view. With bounds from 0 to 99, a row from 112 to
// 127 moves the top to 127 - 99 = 28.
void FileListView::ShowRow(int32 row)
{
    BRect frame = RowFrame(row);
    BRect bounds = Bounds();
    float top = bounds.top;
    if (frame.top < bounds.top)
        top = frame.top;
    else if (frame.bottom > bounds.bottom)
        top = frame.bottom - bounds.Height();
    if (top == bounds.top)
        return;
    if (BScrollBar* bar = fScrollView != nullptr ? fScrollView->ScrollBar(B_VERTICAL) : nullptr)
        bar->SetValue(top);
    else
        ScrollTo(bounds.left, top);
}

// Must run whenever the row count, the view's height or the scroll view changes. Twenty rows of 16
// in a view 100 high give a range of 0 to 220, a page step of 84, which keeps one row in sight,
// and a proportion of 0.3125.
void FileListView::AdjustScrollBar()
{
    BScrollBar* bar = fScrollView != nullptr ? fScrollView->ScrollBar(B_VERTICAL) : nullptr;
    if (bar == nullptr)
        return;
    float content = float(CountRows()) * RowHeight();
    float visible = Bounds().Height() + 1;
    bar->SetRange(0, std::max(0.0f, content - visible));
    bar->SetSteps(RowHeight(), std::max(RowHeight(), visible - RowHeight()));
    bar->SetProportion(content > 0 ? std::min(1.0f, visible / content) : 1);
}

// Posted rather than called, so the window reacts after the current event; a list outside a window
// stays silent.
void FileListView::Tell(uint32 what)
{
    if (Window() == nullptr)
        return;
    BMessage message(what);
    message.AddPointer("list", this);
    Window()->PostMessage(&message);
}

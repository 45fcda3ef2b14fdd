/*
 * Shows the 256 palette colours as a grid and lets a click or an arrow key choose one. Both ways
 * end in Pick, which turns a cell index into a colour, stores it through SetValue and sends the
 * message. The selection is kept only as the packed colour, and the cell is worked out from it
 * when needed. FrameFor, CellFrame and CellAt share one geometry and must change together.
 */
#include "platform/interface/ColorControl.h"

#include "platform/interface/Screen.h"

#include <cmath>

namespace {

int32 ValueOf(rgb_color color)
{
    // The casts to uint32 keep a red of 128 or more from shifting into the sign bit of an int.
    // Orange (255, 128, 0) becomes 0xff800000.
    return int32((uint32(color.red) << 24) | (uint32(color.green) << 16) |
                 (uint32(color.blue) << 8));
}

BRect FrameFor(BPoint leftTop, color_control_layout layout, float cellSize)
{
    // Sixteen columns of size 8 put the right edge 16 × 8 + 1 = 129 past the left: the cells fill
    // 1 to 128, the frame takes 0 and 129.
    float columns = float(layout);
    float rows = 256 / float(layout);
    // A one-pixel frame around the cells.
    return BRect(leftTop.x, leftTop.y, leftTop.x + columns * cellSize + 1,
                 leftTop.y + rows * cellSize + 1);
}

} // namespace

BColorControl::BColorControl(BPoint leftTop, color_control_layout layout, float cellSize,
                             const char* name, BMessage* message, bool)
    : BControl(FrameFor(leftTop, layout, cellSize), name, nullptr, message,
               B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE),
      fLayout(layout), fCellSize(cellSize)
{
}

BColorControl::~BColorControl() = default;

void BColorControl::SetValue(int32 value)
{
    // The low byte carries no colour.
    BControl::SetValue(int32(uint32(value) & 0xffffff00u));
}

void BColorControl::SetValue(rgb_color color)
{
    SetValue(ValueOf(color));
}

rgb_color BColorControl::ValueAsColor() const
{
    uint32 value = uint32(Value());
    return make_color(uint8(value >> 24), uint8(value >> 16), uint8(value >> 8), 255);
}

BRect BColorControl::CellFrame(int32 index) const
{
    float left = 1 + float(index % Columns()) * fCellSize;
    float top = 1 + float(index / Columns()) * fCellSize;
    return BRect(left, top, left + fCellSize - 1, top + fCellSize - 1);
}

int32 BColorControl::CellAt(BPoint where) const
{
    // floor, not a plain cast, sends the frame at x = 0 to column -1; a cast would turn -1 / 8
    // into 0 and hit the first cell.
    int32 column = int32(std::floor((where.x - 1) / fCellSize));
    int32 row = int32(std::floor((where.y - 1) / fCellSize));
    if (column < 0 || row < 0 || column >= Columns() || row >= Rows())
        return -1;
    return row * Columns() + column;
}

int32 BColorControl::SelectedCell() const
{
    return BScreen(B_MAIN_SCREEN_ID).IndexForColor(ValueAsColor());
}

void BColorControl::Draw(BRect)
{
    BScreen screen(B_MAIN_SCREEN_ID);
    for (int32 index = 0; index < 256; index++) {
        SetHighColor(screen.ColorForIndex(uint8(index)));
        FillRect(CellFrame(index));
    }
    SetHighColor(ShowsFocus() ? FocusColor() : FrameColor(IsEnabled()));
    StrokeRect(Bounds());
    // The chosen cell: a black frame with a white one inside, seen on any colour.
    BRect chosen = CellFrame(SelectedCell());
    // Grown by one pixel, the black frame overlaps the neighbouring cells, so it has to be drawn
    // after them.
    chosen.InsetBy(-1, -1);
    SetHighColor(0, 0, 0);
    StrokeRect(chosen);
    chosen.InsetBy(1, 1);
    SetHighColor(255, 255, 255);
    StrokeRect(chosen);
}

void BColorControl::Pick(int32 index)
{
    if (index < 0 || index > 255)
        return;
    SetValue(BScreen(B_MAIN_SCREEN_ID).ColorForIndex(uint8(index)));
    Invoke();
}

// The colour is picked as the button goes down; BControl's tracking is not started, so the release
// makes no press.
void BColorControl::MouseDown(BPoint where)
{
    if (!IsEnabled())
        return;
    MakeFocus(true);
    Pick(CellAt(where));
}

void BColorControl::KeyDown(const char* bytes, int32 numBytes)
{
    if (IsEnabled() && numBytes == 1) {
        int32 cell = SelectedCell();
        int32 column = cell % Columns(), row = cell / Columns();
        switch (uint8(bytes[0])) {
        case B_LEFT_ARROW:
            column = column > 0 ? column - 1 : column;
            break;
        case B_RIGHT_ARROW:
            column = column + 1 < Columns() ? column + 1 : column;
            break;
        case B_UP_ARROW:
            row = row > 0 ? row - 1 : row;
            break;
        case B_DOWN_ARROW:
            row = row + 1 < Rows() ? row + 1 : row;
            break;
        default:
            BControl::KeyDown(bytes, numBytes);
            return;
        }
        // A move against the edge leaves the cell as it was and sends nothing. With 16 columns,
        // down from cell 17 picks 2 × 16 + 1 = 33.
        if (row * Columns() + column != cell)
            Pick(row * Columns() + column);
        return;
    }
    BControl::KeyDown(bytes, numBytes);
}

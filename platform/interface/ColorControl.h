#pragma once

#include "platform/interface/Control.h"

// How the cells of a colour control are laid out: columns × rows.
enum color_control_layout {
    B_CELLS_4x64 = 4,
    B_CELLS_8x32 = 8,
    B_CELLS_16x16 = 16,
    B_CELLS_32x8 = 32,
    B_CELLS_64x4 = 64,
};

// The 256 colours of the system palette as a grid of cells. A click on a cell, or the
// arrow keys while the control has the focus, pick that colour and send the message.
// The value is the colour as red << 24 | green << 16 | blue << 8; the cell of the colour
// (or of the nearest palette colour) shows a frame.
class BColorControl : public BControl
{
public:
    BColorControl(BPoint leftTop, color_control_layout layout, float cellSize, const char* name,
                  BMessage* message = nullptr, bool bufferedDrawing = false);
    ~BColorControl() override;

    void SetValue(int32 value) override;
    void SetValue(rgb_color color);
    // The value as a colour, opaque.
    rgb_color ValueAsColor() const;
    color_control_layout Layout() const { return fLayout; }
    float CellSize() const { return fCellSize; }
    // A cell's rectangle in the control's coordinates.
    BRect CellFrame(int32 index) const;

    void Draw(BRect update) override;
    void MouseDown(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;

private:
    int32 Columns() const { return int32(fLayout); }
    int32 Rows() const { return 256 / int32(fLayout); }
    int32 CellAt(BPoint where) const;
    int32 SelectedCell() const;
    void Pick(int32 index);

    color_control_layout fLayout;
    float fCellSize;
};

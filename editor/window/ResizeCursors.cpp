#include "editor/window/ResizeCursors.h"

namespace ResizeCursors {

namespace {

// Size 16, depth 1, the hot spot's y and x, then the rows as image and again as mask.
constexpr CursorData Layout(const std::array<uint16, 16>& rows)
{
    CursorData data{16, 1, 7, 7};
    for (size_t row = 0; row < rows.size(); row++) {
        for (size_t part : {size_t(4), size_t(36)}) {
            data[part + 2 * row] = uint8(rows[row] >> 8);
            data[part + 2 * row + 1] = uint8(rows[row] & 0xFF);
        }
    }
    return data;
}

} // namespace

const CursorData kColumnEdge =
    Layout({0x0380, 0x0380, 0x0380, 0x0380, 0x0380, 0x2388, 0x638C, 0xFFFE, 0x638C, 0x2388,
            0x0380, 0x0380, 0x0380, 0x0380, 0x0380, 0x0000});
const CursorData kRowEdge =
    Layout({0x0100, 0x0380, 0x07C0, 0x0100, 0x0100, 0x0100, 0xFFFE, 0xFFFE, 0xFFFE, 0x0100,
            0x0100, 0x0100, 0x07C0, 0x0380, 0x0100, 0x0000});

} // namespace ResizeCursors

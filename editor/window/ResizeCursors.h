#pragma once

#include "platform/kernel/Types.h"

#include <array>

// The cursors over the edges that the column and row headers let the user drag, in the
// platform's cursor data layout (Cursor.h), hot spot (7, 7), image and mask the same.
namespace ResizeCursors {

using CursorData = std::array<uint8, 68>;

// A vertical bar crossed by a double arrow pointing left and right.
extern const CursorData kColumnEdge;
// A horizontal bar crossed by a double arrow pointing up and down.
extern const CursorData kRowEdge;

} // namespace ResizeCursors

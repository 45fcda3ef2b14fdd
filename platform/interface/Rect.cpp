/*
 * Moves, resizes, compares and combines rectangles with inclusive edges. The Copy variants apply
 * the changing method to a copy, and nothing here reorders edges, so results can be invalid.
 */
#include "platform/interface/Rect.h"

#include <algorithm>
#include <cmath>

void BRect::Set(float newLeft, float newTop, float newRight, float newBottom)
{
    left = newLeft;
    top = newTop;
    right = newRight;
    bottom = newBottom;
}

int32 BRect::IntegerWidth() const
{
    // Rounds the width up without adding the inclusive pixel: 0 to 19.2 gives 20, which covers 21
    // columns. The default rectangle gives -1.
    return int32(std::ceil(right - left));
}

int32 BRect::IntegerHeight() const
{
    return int32(std::ceil(bottom - top));
}

void BRect::SetLeftTop(BPoint point)
{
    left = point.x;
    top = point.y;
}

void BRect::SetRightBottom(BPoint point)
{
    right = point.x;
    bottom = point.y;
}

void BRect::InsetBy(float dx, float dy)
{
    // Insetting by more than half the size makes the rectangle invalid: 0 to 20 inset by 11
    // becomes 11 to 9.
    left += dx;
    right -= dx;
    top += dy;
    bottom -= dy;
}

BRect BRect::InsetByCopy(float dx, float dy) const
{
    BRect copy = *this;
    copy.InsetBy(dx, dy);
    return copy;
}

void BRect::OffsetBy(float dx, float dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

BRect BRect::OffsetByCopy(float dx, float dy) const
{
    BRect copy = *this;
    copy.OffsetBy(dx, dy);
    return copy;
}

void BRect::OffsetTo(float x, float y)
{
    OffsetBy(x - left, y - top);
}

BRect BRect::OffsetToCopy(float x, float y) const
{
    BRect copy = *this;
    copy.OffsetTo(x, y);
    return copy;
}

bool BRect::Contains(BPoint point) const
{
    // Needs no validity check, as no point can be both right of left and left of a smaller right.
    return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
}

bool BRect::Contains(const BRect& other) const
{
    // Without the checks the default rectangle (0, 0, -1, -1) would pass as lying inside (0, 0,
    // 20, 20).
    return IsValid() && other.IsValid() && other.left >= left && other.right <= right &&
           other.top >= top && other.bottom <= bottom;
}

bool BRect::Intersects(const BRect& other) const
{
    return IsValid() && other.IsValid() && other.left <= right && other.right >= left &&
           other.top <= bottom && other.bottom >= top;
}

BRect BRect::operator&(const BRect& other) const
{
    // Separate rectangles give crossed edges: 0 to 10 and 20 to 30 yield left 20, right 10, which
    // IsValid rejects.
    return BRect(std::max(left, other.left), std::max(top, other.top),
                 std::min(right, other.right), std::min(bottom, other.bottom));
}

BRect BRect::operator|(const BRect& other) const
{
    return BRect(std::min(left, other.left), std::min(top, other.top),
                 std::max(right, other.right), std::max(bottom, other.bottom));
}

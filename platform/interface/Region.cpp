/*
 * Does set arithmetic on areas of pixels held as lists of integer rectangles. A BRect is first
 * rounded by PixelsOf, and the integer overloads then work through two helpers: Intersection,
 * whose result may be inverted and has to pass IsValid, and AppendDifference, which cuts a
 * rectangle around a hole. Include, Exclude and IntersectWith keep the rectangles in fRects
 * disjoint, and Area depends on that. The list is neither sorted nor merged, so the same pixels
 * can be held as different rectangles, depending on the order of calls.
 */
#include "platform/interface/Region.h"

#include <algorithm>
#include <cmath>

namespace {

int32 NearestPixel(float coordinate)
{
    // Adding a half and flooring sends halves up on both sides of zero: 2.5 gives 3 and -2.5 gives
    // -2, where std::round would give -3.
    return int32(std::floor(coordinate + 0.5f));
}

bool IsValid(const clipping_rect& rect)
{
    // Both edges belong to the rectangle, so left == right is one pixel wide and only right < left
    // is empty.
    return rect.left <= rect.right && rect.top <= rect.bottom;
}

clipping_rect Intersection(const clipping_rect& a, const clipping_rect& b)
{
    // Rectangles that do not meet give an inverted result: columns 0 to 4 and 6 to 9 give left 6
    // and right 4.
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// Appends the parts of `rect` outside `hole` (at most four: above, below, left, right).
void AppendDifference(const clipping_rect& rect, const clipping_rect& hole,
                      std::vector<clipping_rect>& out)
{
    clipping_rect common = Intersection(rect, hole);
    if (!IsValid(common)) {
        out.push_back(rect);
        return;
    }
    // The strips above and below take the full width, those at the sides only the rows of the
    // common part, so no two pieces overlap. Cutting (3, 3, 5, 5) from (0, 0, 9, 9) leaves 30 + 40
    // + 9 + 12 = 91 pixels, which is 100 less the 9 of the hole.
    if (rect.top < common.top)
        out.push_back({rect.left, rect.top, rect.right, common.top - 1});
    if (common.bottom < rect.bottom)
        out.push_back({rect.left, common.bottom + 1, rect.right, rect.bottom});
    if (rect.left < common.left)
        out.push_back({rect.left, common.top, common.left - 1, common.bottom});
    if (common.right < rect.right)
        out.push_back({common.right + 1, common.top, rect.right, common.bottom});
}

} // namespace

clipping_rect PixelsOf(const BRect& rect)
{
    return {NearestPixel(rect.left), NearestPixel(rect.top), NearestPixel(rect.right),
            NearestPixel(rect.bottom)};
}

BRect RectOf(const clipping_rect& pixels)
{
    return BRect(float(pixels.left), float(pixels.top), float(pixels.right),
                 float(pixels.bottom));
}

BRegion::BRegion(const BRect& rect)
{
    Set(rect);
}

void BRegion::Set(const BRect& rect)
{
    fRects.clear();
    Include(rect);
}

void BRegion::Include(const BRect& rect)
{
    Include(PixelsOf(rect));
}

void BRegion::Include(const clipping_rect& rect)
{
    if (!IsValid(rect))
        return;
    // Only the parts not yet covered are added, so the rectangles never overlap.
    std::vector<clipping_rect> pieces{rect};
    // Each rectangle already held cuts away its share of the pieces; what is left after the last
    // one is new to the region.
    for (const clipping_rect& existing : fRects) {
        std::vector<clipping_rect> rest;
        for (const clipping_rect& piece : pieces)
            AppendDifference(piece, existing, rest);
        pieces.swap(rest);
        if (pieces.empty())
            return;
    }
    fRects.insert(fRects.end(), pieces.begin(), pieces.end());
}

void BRegion::Include(const BRegion* region)
{
    if (region == nullptr || region == this)
        return;
    for (const clipping_rect& rect : region->fRects)
        Include(rect);
}

void BRegion::Exclude(const BRect& rect)
{
    Exclude(PixelsOf(rect));
}

void BRegion::Exclude(const clipping_rect& rect)
{
    if (!IsValid(rect))
        return;
    std::vector<clipping_rect> rest;
    for (const clipping_rect& existing : fRects)
        AppendDifference(existing, rect, rest);
    fRects.swap(rest);
}

void BRegion::Exclude(const BRegion* region)
{
    if (region == nullptr)
        return;
    // The loop below would otherwise walk over fRects while Exclude replaces its contents.
    if (region == this) {
        fRects.clear();
        return;
    }
    for (const clipping_rect& rect : region->fRects)
        Exclude(rect);
}

void BRegion::IntersectWith(const BRegion* region)
{
    // A null region counts as empty here, so nothing remains, whereas Include and Exclude ignore
    // null.
    if (region == nullptr) {
        fRects.clear();
        return;
    }
    if (region == this)
        return;
    // Pieces of two sets of disjoint rectangles are disjoint themselves.
    std::vector<clipping_rect> result;
    for (const clipping_rect& mine : fRects) {
        for (const clipping_rect& theirs : region->fRects) {
            clipping_rect common = Intersection(mine, theirs);
            if (IsValid(common))
                result.push_back(common);
        }
    }
    fRects.swap(result);
}

void BRegion::OffsetBy(int32 dx, int32 dy)
{
    // Moving all rectangles by the same amount keeps them disjoint.
    for (clipping_rect& rect : fRects) {
        rect.left += dx;
        rect.right += dx;
        rect.top += dy;
        rect.bottom += dy;
    }
}

bool BRegion::Contains(BPoint point) const
{
    for (const clipping_rect& rect : fRects) {
        if (point.x >= float(rect.left) && point.x <= float(rect.right) &&
            point.y >= float(rect.top) && point.y <= float(rect.bottom))
            return true;
    }
    return false;
}

bool BRegion::Contains(int32 x, int32 y) const
{
    for (const clipping_rect& rect : fRects) {
        if (x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom)
            return true;
    }
    return false;
}

bool BRegion::Intersects(const BRect& rect) const
{
    clipping_rect pixels = PixelsOf(rect);
    for (const clipping_rect& mine : fRects) {
        if (IsValid(Intersection(mine, pixels)))
            return true;
    }
    return false;
}

BRect BRegion::Frame() const
{
    if (fRects.empty())
        return BRect();
    return RectOf(FrameInt());
}

clipping_rect BRegion::FrameInt() const
{
    // An inverted rectangle stands for "no pixels"; given to Include or Exclude it changes
    // nothing.
    if (fRects.empty())
        return {0, 0, -1, -1};
    clipping_rect frame = fRects.front();
    for (const clipping_rect& rect : fRects) {
        frame.left = std::min(frame.left, rect.left);
        frame.top = std::min(frame.top, rect.top);
        frame.right = std::max(frame.right, rect.right);
        frame.bottom = std::max(frame.bottom, rect.bottom);
    }
    return frame;
}

BRect BRegion::RectAt(int32 index) const
{
    if (index < 0 || index >= CountRects())
        return BRect();
    return RectOf(fRects[size_t(index)]);
}

clipping_rect BRegion::RectAtInt(int32 index) const
{
    if (index < 0 || index >= CountRects())
        return {0, 0, -1, -1};
    return fRects[size_t(index)];
}

int64 BRegion::Area() const
{
    int64 area = 0;
    // Both edges count, hence the + 1: (0, 0, 9, 4) has 10 * 5 = 50 pixels. No pixel is counted
    // twice because the rectangles are disjoint.
    for (const clipping_rect& rect : fRects)
        area += int64(rect.right - rect.left + 1) * int64(rect.bottom - rect.top + 1);
    return area;
}

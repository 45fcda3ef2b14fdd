#pragma once

#include "platform/interface/Rect.h"
#include "platform/kernel/Types.h"

#include <vector>

// A rectangle of whole pixels, every edge inside it.
struct clipping_rect {
    int32 left;
    int32 top;
    int32 right;
    int32 bottom;

    bool operator==(const clipping_rect& other) const = default;
};

// The pixels a rectangle covers: each edge goes to the nearest pixel centre (halves go to
// the larger coordinate), and the rectangle then takes both edge pixels. Drawing, clipping
// and invalidation all use this one rule, so a filled BRect and a region of it agree.
clipping_rect PixelsOf(const BRect& rect);
BRect RectOf(const clipping_rect& pixels);

// A set of pixels kept as a list of rectangles that never overlap. Used for clipping and to
// collect what needs redrawing.
class BRegion {
public:
    BRegion() = default;
    explicit BRegion(const BRect& rect);

    void Set(const BRect& rect);
    void MakeEmpty() { fRects.clear(); }

    void Include(const BRect& rect);
    void Include(const clipping_rect& rect);
    void Include(const BRegion* region);
    void Exclude(const BRect& rect);
    void Exclude(const clipping_rect& rect);
    void Exclude(const BRegion* region);
    void IntersectWith(const BRegion* region);
    void OffsetBy(int32 dx, int32 dy);

    // A point counts when it lies in one of the rectangles, edges included.
    bool Contains(BPoint point) const;
    bool Contains(int32 x, int32 y) const;
    bool Intersects(const BRect& rect) const;

    // The smallest rectangle around every pixel; invalid when the region is empty.
    BRect Frame() const;
    clipping_rect FrameInt() const;
    int32 CountRects() const { return int32(fRects.size()); }
    BRect RectAt(int32 index) const;
    clipping_rect RectAtInt(int32 index) const;
    bool IsEmpty() const { return fRects.empty(); }
    // The number of pixels, for comparing regions in tests and for cheap checks.
    int64 Area() const;

private:
    std::vector<clipping_rect> fRects;
};

#pragma once

#include "platform/interface/Point.h"
#include "platform/kernel/Types.h"

// A rectangle whose edges are all inside it: BRect(0, 0, 20, 20) covers 21 × 21 pixels,
// and its Width() is 20. A rectangle whose right lies left of its left (or bottom above
// top) is invalid and covers nothing; the default one is (0, 0, -1, -1).
class BRect {
public:
    constexpr BRect() = default;
    constexpr BRect(float left, float top, float right, float bottom)
        : left(left), top(top), right(right), bottom(bottom)
    {
    }
    constexpr BRect(BPoint leftTop, BPoint rightBottom)
        : left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y)
    {
    }

    void Set(float newLeft, float newTop, float newRight, float newBottom);

    constexpr float Width() const { return right - left; }
    constexpr float Height() const { return bottom - top; }
    int32 IntegerWidth() const;
    int32 IntegerHeight() const;
    constexpr bool IsValid() const { return left <= right && top <= bottom; }

    constexpr BPoint LeftTop() const { return {left, top}; }
    constexpr BPoint RightBottom() const { return {right, bottom}; }
    constexpr BPoint LeftBottom() const { return {left, bottom}; }
    constexpr BPoint RightTop() const { return {right, top}; }
    void SetLeftTop(BPoint point);
    void SetRightBottom(BPoint point);

    // Moves each edge inward by the amount (outward when negative).
    void InsetBy(float dx, float dy);
    void InsetBy(BPoint delta) { InsetBy(delta.x, delta.y); }
    BRect InsetByCopy(float dx, float dy) const;
    void OffsetBy(float dx, float dy);
    void OffsetBy(BPoint delta) { OffsetBy(delta.x, delta.y); }
    BRect OffsetByCopy(float dx, float dy) const;
    // Moves the rectangle so that its left-top corner lands on the point; the size stays.
    void OffsetTo(float x, float y);
    void OffsetTo(BPoint point) { OffsetTo(point.x, point.y); }
    BRect OffsetToCopy(float x, float y) const;

    // Edges count as inside. An invalid rectangle contains nothing.
    bool Contains(BPoint point) const;
    bool Contains(const BRect& other) const;
    // True when both are valid and share at least one point (a shared edge counts).
    bool Intersects(const BRect& other) const;

    // The common part (invalid when there is none) and the smallest rectangle holding both.
    BRect operator&(const BRect& other) const;
    BRect operator|(const BRect& other) const;
    constexpr bool operator==(const BRect& other) const = default;

    float left = 0;
    float top = 0;
    float right = -1;
    float bottom = -1;
};

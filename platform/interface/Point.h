#pragma once

// A position in a view's or a window's coordinate system. Pixel centres lie on integer
// coordinates, so BPoint(3, 4) names the middle of one pixel.
class BPoint {
public:
    constexpr BPoint() = default;
    constexpr BPoint(float x, float y) : x(x), y(y) {}

    void Set(float newX, float newY)
    {
        x = newX;
        y = newY;
    }

    constexpr BPoint operator+(const BPoint& other) const { return {x + other.x, y + other.y}; }
    constexpr BPoint operator-(const BPoint& other) const { return {x - other.x, y - other.y}; }
    BPoint& operator+=(const BPoint& other);
    BPoint& operator-=(const BPoint& other);
    constexpr bool operator==(const BPoint& other) const = default;

    float x = 0;
    float y = 0;
};

inline constexpr BPoint B_ORIGIN(0, 0);

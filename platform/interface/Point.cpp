/*
 * Adds or subtracts points coordinate by coordinate, changing the left one.
 */
#include "platform/interface/Point.h"

BPoint& BPoint::operator+=(const BPoint& other)
{
    x += other.x;
    y += other.y;
    return *this;
}

BPoint& BPoint::operator-=(const BPoint& other)
{
    x -= other.x;
    y -= other.y;
    return *this;
}

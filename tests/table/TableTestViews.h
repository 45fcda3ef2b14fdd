#pragma once

#include "platform/interface/View.h"
#include "platform/interface/Window.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// A view that draws what the test tells it to, so that a test can draw the thing under test
// and then, in the same place, a reference made of plain drawing calls.
class PaintedView : public BView
{
public:
    PaintedView(BRect frame, const char* name)
        : BView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW)
    {
    }

    std::function<void(BView*, BRect)> paint;

    void Draw(BRect update) override
    {
        if (paint)
            paint(this, update);
    }
};

inline std::string Describe(rgb_color color)
{
    return std::to_string(color.red) + "," + std::to_string(color.green) + "," +
           std::to_string(color.blue);
}

// The pixels of a window rectangle, row by row.
inline std::vector<rgb_color> Capture(ViewHarness& harness, BWindow* window, BRect area)
{
    std::vector<rgb_color> pixels;
    for (int32 y = int32(area.top); y <= int32(area.bottom); y++) {
        for (int32 x = int32(area.left); x <= int32(area.right); x++)
            pixels.push_back(harness.ColorAt(window, x, y));
    }
    return pixels;
}

// How many pixels differ, and where the first one is.
inline std::pair<int32, std::string> Compare(const std::vector<rgb_color>& actual,
                                             const std::vector<rgb_color>& expected, BRect area)
{
    int32 differing = 0;
    std::string first;
    const int32 width = int32(area.right) - int32(area.left) + 1;
    for (size_t i = 0; i < actual.size() && i < expected.size(); i++) {
        if (actual[i] == expected[i])
            continue;
        if (differing++ == 0) {
            first = "first at " + std::to_string(int32(area.left) + int32(i) % width) + "," +
                    std::to_string(int32(area.top) + int32(i) / width) + ": " +
                    Describe(actual[i]) + " instead of " + Describe(expected[i]);
        }
    }
    return {differing, first};
}

// Runs `change` with the window locked, then waits until the window has redrawn.
inline void Change(ViewHarness& harness, BWindow* window, const std::function<void()>& change)
{
    ASSERT_TRUE(window->Lock());
    change();
    window->Unlock();
    harness.WaitUntilIdle();
}

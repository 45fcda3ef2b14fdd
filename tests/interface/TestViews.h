/*
 * Provides a view that logs the calls it gets and can run a test's own code for drawing and mouse
 * presses. The log entry is written before the callback runs, so a callback already finds its own
 * event as the last one.
 */
#pragma once

#include "platform/interface/View.h"

#include <functional>
#include <vector>

// A view whose drawing and input a test supplies, and which remembers what it was told.
class ScriptedView : public BView {
public:
    ScriptedView(BRect frame, const char* name, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                 uint32 flags = B_WILL_DRAW)
        : BView(frame, name, resizingMode, flags)
    {
    }

    // Left empty, a callback is skipped and the call is just logged.
    std::function<void(ScriptedView*, BRect)> onDraw;
    std::function<void(ScriptedView*, BPoint)> onMouseDown;

    std::vector<BRect> updates;
    std::vector<BPoint> downs;
    std::vector<BPoint> ups;
    std::vector<std::pair<BPoint, uint32>> moves;
    std::vector<std::string> keys;
    std::vector<std::pair<float, float>> resizes;
    int32 focusChanges = 0;

    void Draw(BRect update) override
    {
        updates.push_back(update);
        if (onDraw)
            onDraw(this, update);
    }
    void MouseDown(BPoint where) override
    {
        downs.push_back(where);
        if (onMouseDown)
            onMouseDown(this, where);
    }
    void MouseUp(BPoint where) override { ups.push_back(where); }
    void MouseMoved(BPoint where, uint32 transit, const BMessage*) override
    {
        moves.push_back({where, transit});
    }
    void KeyDown(const char* bytes, int32 numBytes) override
    {
        // Takes the length from the count, so a key of several bytes stays one entry, then passes
        // it on for BView's own handling.
        keys.emplace_back(bytes, size_t(numBytes));
        BView::KeyDown(bytes, numBytes);
    }
    void FrameResized(float width, float height) override { resizes.push_back({width, height}); }
    void MakeFocus(bool focused) override
    {
        // Counts calls in both directions: gaining and then losing the focus adds two.
        focusChanges++;
        BView::MakeFocus(focused);
    }
};

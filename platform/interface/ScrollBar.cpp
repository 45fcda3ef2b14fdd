/*
 * Turns clicks, drags and wheel turns into a value between fMin and fMax and reports changes
 * through ValueChanged, which scrolls the target. User input goes through SetValue, while SetRange
 * clamps the value itself. The geometry methods build on each other, from the arrows to the track
 * between them to the thumb, and drawing and hit testing share them. When fMax is not above fMin
 * the bar is disabled: it has no thumb and ignores mouse presses.
 */
#include "platform/interface/ScrollBar.h"

#include "platform/app/Message.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMinThumb = 12;

} // namespace

BScrollBar::BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
                       orientation direction)
    : BView(frame, name,
            direction == B_VERTICAL ? B_FOLLOW_RIGHT | B_FOLLOW_TOP_BOTTOM
                                    : B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM,
            B_WILL_DRAW | B_FRAME_EVENTS),
      fTarget(target), fOrientation(direction), fMin(min), fMax(std::max(min, max))
{
    SetViewColor(232, 232, 232);
    // Stored directly and not through SetValue, so making a bar does not scroll the target.
    fValue = fMin;
}

BScrollBar::~BScrollBar() = default;

void BScrollBar::SetValue(float value)
{
    // Clamping comes after rounding so that a fractional limit still holds: 9.6 with an fMax of
    // 9.5 becomes 10, then 9.5.
    value = std::clamp(std::round(value), fMin, fMax);
    if (value == fValue)
        return;
    // Stored before ValueChanged runs, so a nested SetValue with the same value returns at once.
    fValue = value;
    Invalidate();
    ValueChanged(value);
}

void BScrollBar::ValueChanged(float newValue)
{
    if (fTarget == nullptr)
        return;
    // Starting from the present origin leaves the other axis where it is.
    BPoint origin = fTarget->Bounds().LeftTop();
    if (fOrientation == B_VERTICAL)
        origin.y = newValue;
    else
        origin.x = newValue;
    fTarget->ScrollTo(origin);
}

void BScrollBar::SetRange(float min, float max)
{
    fMin = min;
    fMax = std::max(min, max);
    // The thumb's place depends on the range, so the bar is redrawn even when the value stays.
    Invalidate();
    float clamped = std::clamp(fValue, fMin, fMax);
    if (clamped != fValue) {
        fValue = clamped;
        ValueChanged(clamped);
    }
}

void BScrollBar::GetRange(float* min, float* max) const
{
    if (min != nullptr)
        *min = fMin;
    if (max != nullptr)
        *max = fMax;
}

void BScrollBar::SetSteps(float smallStep, float bigStep)
{
    fSmallStep = smallStep;
    fBigStep = bigStep;
}

void BScrollBar::GetSteps(float* smallStep, float* bigStep) const
{
    if (smallStep != nullptr)
        *smallStep = fSmallStep;
    if (bigStep != nullptr)
        *bigStep = fBigStep;
}

void BScrollBar::SetProportion(float proportion)
{
    fProportion = std::clamp(proportion, 0.0f, 1.0f);
    Invalidate();
}

void BScrollBar::SetTarget(BView* target)
{
    fTarget = target;
}

// --- Geometry.

float BScrollBar::Along(BPoint point) const
{
    return fOrientation == B_VERTICAL ? point.y : point.x;
}

BRect BScrollBar::DecrementArrow() const
{
    BRect bounds = Bounds();
    // The arrow is a square as long as the bar is thick: a Width() of 13 covers 14 pixels, and so
    // does the arrow's height.
    if (fOrientation == B_VERTICAL)
        return BRect(bounds.left, bounds.top, bounds.right, bounds.top + bounds.Width());
    return BRect(bounds.left, bounds.top, bounds.left + bounds.Height(), bounds.bottom);
}

BRect BScrollBar::IncrementArrow() const
{
    BRect bounds = Bounds();
    if (fOrientation == B_VERTICAL)
        return BRect(bounds.left, bounds.bottom - bounds.Width(), bounds.right, bounds.bottom);
    return BRect(bounds.right - bounds.Height(), bounds.top, bounds.right, bounds.bottom);
}

float BScrollBar::TrackStart() const
{
    return Along(DecrementArrow().RightBottom()) + 1;
}

float BScrollBar::TrackLength() const
{
    // The increment arrow's first pixel is not part of the track. In a vertical bar from 0 to 99
    // with a Width() of 13, the arrows start at 0 and 86, so the track starts at 14 and is 72
    // long. A bar too short for both arrows gets 0.
    return std::max(0.0f, Along(IncrementArrow().LeftTop()) - TrackStart());
}

float BScrollBar::ThumbLength() const
{
    float track = TrackLength();
    // A proportion of 0 gives a quarter of the track, 18 of 72. A proportion of 0.1 gives 7, which
    // the next line raises to kMinThumb, though never beyond the track itself.
    float length = fProportion > 0 ? track * fProportion : track / 4;
    return std::min(track, std::max(kMinThumb, std::round(length)));
}

BRect BScrollBar::Thumb() const
{
    // Also keeps the division below from dividing by zero.
    if (fMax <= fMin)
        return BRect();
    float room = TrackLength() - ThumbLength();
    // The value's share of the range becomes the same share of the free room. With a track of 72
    // from 14 and a thumb of 18, the room is 54, so value 50 of 0 to 100 starts the thumb at 14 +
    // 27 = 41.
    float start = TrackStart() + std::round(room * (fValue - fMin) / (fMax - fMin));
    BRect bounds = Bounds();
    float end = start + ThumbLength() - 1;
    if (fOrientation == B_VERTICAL)
        return BRect(bounds.left + 2, start, bounds.right - 2, end);
    return BRect(start, bounds.top + 2, end, bounds.bottom - 2);
}

// --- Drawing.

void BScrollBar::Draw(BRect)
{
    BRect bounds = Bounds();
    bool enabled = fMax > fMin;
    SetHighColor(200, 200, 200);
    if (fOrientation == B_VERTICAL)
        StrokeLine(bounds.LeftTop(), bounds.LeftBottom());
    else
        StrokeLine(bounds.LeftTop(), bounds.RightTop());
    rgb_color arrow = enabled ? make_color(80, 80, 80) : make_color(170, 170, 170);
    for (int32 which = 0; which < 2; which++) {
        BRect box = which == 0 ? DecrementArrow() : IncrementArrow();
        float cx = std::floor(box.left + box.Width() / 2);
        float cy = std::floor(box.top + box.Height() / 2);
        SetHighColor(arrow);
        // A small triangle pointing away from the track.
        for (int32 row = 0; row < 4; row++) {
            float inset = float(3 - row);
            float offset = which == 0 ? float(row) - 2 : 2 - float(row);
            if (fOrientation == B_VERTICAL)
                StrokeLine(BPoint(cx - inset, cy + offset), BPoint(cx + inset, cy + offset));
            else
                StrokeLine(BPoint(cx + offset, cy - inset), BPoint(cx + offset, cy + inset));
        }
    }
    if (enabled) {
        SetHighColor(fDragging ? make_color(120, 120, 120) : make_color(160, 160, 160));
        FillRect(Thumb());
    }
}

// --- Input.

void BScrollBar::MouseDown(BPoint where)
{
    if (fMax <= fMin)
        return;
    if (DecrementArrow().Contains(where)) {
        SetValue(fValue - fSmallStep);
        return;
    }
    if (IncrementArrow().Contains(where)) {
        SetValue(fValue + fSmallStep);
        return;
    }
    BRect thumb = Thumb();
    if (thumb.Contains(where)) {
        fDragging = true;
        // Remembering where the thumb was taken keeps it from jumping its start to the pointer on
        // the first move.
        fGrab = Along(where) - Along(thumb.LeftTop());
        Invalidate();
        return;
    }
    SetValue(Along(where) < Along(thumb.LeftTop()) ? fValue - fBigStep : fValue + fBigStep);
}

void BScrollBar::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (!fDragging)
        return;
    float room = TrackLength() - ThumbLength();
    // A thumb that fills the track cannot move, and the division below needs some room.
    if (room <= 0)
        return;
    float start = Along(where) - fGrab - TrackStart();
    // The reverse of the sum in Thumb: with room 54 and the track at 14, a pointer at 46 that
    // grabbed 5 into the thumb gives 27 / 54 * 100 = 50.
    SetValue(fMin + start / room * (fMax - fMin));
}

void BScrollBar::MouseUp(BPoint where)
{
    if (!fDragging)
        return;
    // The last position is applied while fDragging is still set, since MouseMoved ignores it
    // otherwise.
    MouseMoved(where, B_INSIDE_VIEW, nullptr);
    fDragging = false;
    // The thumb has another colour while dragged, so it is redrawn even if the value did not
    // change.
    Invalidate();
}

void BScrollBar::MessageReceived(BMessage* message)
{
    if (message->what == B_MOUSE_WHEEL_CHANGED) {
        float delta = 0;
        message->FindFloat(fOrientation == B_VERTICAL ? "be:wheel_delta_y" : "be:wheel_delta_x",
                           &delta);
        // A horizontal bar also follows an ordinary wheel when there is no sideways movement.
        if (delta == 0 && fOrientation == B_HORIZONTAL)
            message->FindFloat("be:wheel_delta_y", &delta);
        SetValue(fValue + delta * 3 * fSmallStep);
        return;
    }
    BView::MessageReceived(message);
}

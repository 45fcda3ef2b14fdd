#pragma once

#include "platform/interface/View.h"

constexpr float B_V_SCROLL_BAR_WIDTH = 14;
constexpr float B_H_SCROLL_BAR_HEIGHT = 14;

// A bar that scrolls its target: the value is the target's left (or top) edge in the
// target's own coordinates, and setting it, from code or by the user, calls the target's
// ScrollTo. The arrows move by the small step, a click on the track beside the thumb by
// the big step; the thumb drags; the mouse wheel over the bar moves three small steps a
// line.
class BScrollBar : public BView
{
public:
    BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
               orientation direction);
    ~BScrollBar() override;

    void SetValue(float value);
    float Value() const { return fValue; }
    void SetRange(float min, float max);
    void GetRange(float* min, float* max) const;
    void SetSteps(float smallStep, float bigStep);
    void GetSteps(float* smallStep, float* bigStep) const;
    // How much of the whole the target shows, 0 to 1; the thumb's length follows it.
    void SetProportion(float proportion);
    float Proportion() const { return fProportion; }
    void SetTarget(BView* target);
    BView* Target() const { return fTarget; }
    orientation Orientation() const { return fOrientation; }

    // Called when the value changed; the default scrolls the target.
    virtual void ValueChanged(float newValue);

    void Draw(BRect update) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void MessageReceived(BMessage* message) override;

    // The parts of the bar, in its coordinates; for drawing and for tests.
    BRect DecrementArrow() const;
    BRect IncrementArrow() const;
    BRect Thumb() const;

private:
    float Along(BPoint point) const;
    float TrackStart() const;
    float TrackLength() const;
    float ThumbLength() const;

    BView* fTarget;
    orientation fOrientation;
    float fMin;
    float fMax;
    float fValue = 0;
    float fSmallStep = 1;
    float fBigStep = 10;
    float fProportion = 0;
    // While the thumb is dragged: how far into the thumb it was taken.
    bool fDragging = false;
    float fGrab = 0;
};

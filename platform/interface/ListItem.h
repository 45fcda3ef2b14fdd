#pragma once

#include "platform/interface/Rect.h"
#include "platform/kernel/Types.h"

class BView;

// One entry of a list of drawn items: it knows its size, whether it is selected, and how
// to draw itself into the view that shows the list.
class BListItem
{
public:
    explicit BListItem(uint32 outlineLevel = 0, bool expanded = true);
    virtual ~BListItem();

    BListItem(const BListItem&) = delete;
    BListItem& operator=(const BListItem&) = delete;

    // The size the item was given; nothing here measures it.
    float Height() const { return fHeight; }
    float Width() const { return fWidth; }
    void SetHeight(float height) { fHeight = height; }
    void SetWidth(float width) { fWidth = width; }

    bool IsSelected() const { return fSelected; }
    void Select() { fSelected = true; }
    void Deselect() { fSelected = false; }

    uint32 OutlineLevel() const { return fOutlineLevel; }
    bool IsExpanded() const { return fExpanded; }
    void SetExpanded(bool expanded) { fExpanded = expanded; }

    // Draws the item into `owner` within `frame` (the owner's coordinates). `complete`
    // asks for the background too, not only what differs from the owner's own colour.
    virtual void DrawItem(BView* owner, BRect frame, bool complete = false) = 0;

private:
    float fHeight = 0;
    float fWidth = 0;
    uint32 fOutlineLevel;
    bool fExpanded;
    bool fSelected = false;
};

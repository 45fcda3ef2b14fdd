#pragma once

#include "platform/interface/ListItem.h"

#include <memory>

// A list item that shows one line of text.
class BStringItem : public BListItem
{
public:
    // Copies the text; a null text stays null.
    explicit BStringItem(const char* text, uint32 outlineLevel = 0, bool expanded = true);
    ~BStringItem() override;

    // Copies the text (null allowed) and frees the one held before.
    virtual void SetText(const char* text);
    // The item's own copy, or null.
    const char* Text() const { return fText.get(); }

    // Fills the frame with the owner's low colour when `complete` or selected (selected
    // items darker), then draws the text in the owner's font and high colour, its left at
    // frame.left + 4 and its baseline the font's ascent below the top.
    void DrawItem(BView* owner, BRect frame, bool complete = false) override;

private:
    std::unique_ptr<char[]> fText;
};

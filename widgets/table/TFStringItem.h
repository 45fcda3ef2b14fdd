#pragma once

#include "platform/interface/Font.h"
#include "platform/interface/GraphicsDefs.h"
#include "platform/interface/StringItem.h"
#include "platform/interface/TextLine.h"

class BView;

// A cell of the table: a framed box in its own colour with its text inside, wrapped at
// word boundaries onto further lines when it is wider than the box (see TLineBreaker). A
// text that reads from right to left stands at the box's right instead of its left. The current
// cell is heavy: it gets a second, inner frame line.
class TFStringItem : public BStringItem
{
public:
    TFStringItem(const char* text, uint32 outlineLevel, bool expanded);
    ~TFStringItem() override;

    // Fills `frame` black, paints the colour one pixel inside (two when heavy) and draws
    // the text from frame.left + 3, first baseline the font's ascent + 1 below the top.
    // Nothing leaves the frame: the owner's clipping is constrained to it. `complete` is
    // not used.
    void DrawItem(BView* owner, BRect frame, bool complete = false) override;
    // Draws the text onto as many lines as it needs, the first with its baseline at y,
    // each further one lineHeight lower, all starting at x; the lines of a right-to-left
    // text (one whose first strong character is) end as far inside x + width instead.
    void DrawBreakString(BView* owner, float x, float width, float y, float lineHeight);

    // Stores all four components.
    void SetHighColor(rgb_color color) { fHighColor = color; }
    // Stores the low byte of each; the alpha stays.
    void SetHighColor(int32 red, int32 green, int32 blue);
    // Copies red, green and blue; the alpha of *color stays.
    void GetHighColor(rgb_color* color) const;

    void Heavy() { fHeavy = true; }
    void Unheavy() { fHeavy = false; }
    bool IsHeavy() const { return fHeavy; }

    void SetFont(BFont font) { fFont = font; }
    BFont Font() const { return fFont; }

    void SetHeight(float height) { BListItem::SetHeight(height); }
    void SetWidth(float width) { BListItem::SetWidth(width); }

private:
    // The black frame (two lines when heavy) and the colour inside it.
    void PaintBox(BView* owner, BRect frame) const;
    // The text's paragraph direction, which mirrors where its lines stand.
    TextLine::Direction TextDirection() const;
    static float LineStart(TextLine::Direction direction, float lineWidth, float x, float width);

    // A new cell is opaque white.
    rgb_color fHighColor = {255, 255, 255, 255};
    bool fHeavy = false;
    BFont fFont = *be_plain_font;
};

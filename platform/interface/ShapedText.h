#pragma once

#include "platform/kernel/Types.h"

#include <pango/pangocairo.h>

#include <vector>

class BFont;

// One line of text shaped for drawing and measuring. Text with no control characters (cell
// texts, labels) is kept as pango's shaped glyph runs, in either direction and any mix of
// them, put in the order they show in; that skips the line breaking and bookkeeping a
// layout does, which is most of what a new text costs. Text with control characters keeps
// a whole layout. Either way the width measured is the width drawn, and the pixels are a
// layout's. Use with the text engine's lock held.
class ShapedText {
public:
    ShapedText(PangoContext* context, const BFont& font, const char* text, int32 length);
    ~ShapedText();
    ShapedText(const ShapedText&) = delete;
    ShapedText& operator=(const ShapedText&) = delete;

    // The logical width, in pango units.
    int Width() const;
    // Whether the text reads from right to left: its first strong character does.
    bool IsRightToLeft() const;
    // The inked area relative to the start of the baseline, in pango units.
    PangoRectangle InkExtents() const;
    // Draws with the baseline starting at (x, y) in the source colour of `cairo`.
    void Draw(cairo_t* cairo, double x, double y) const;

private:
    struct Run {
        PangoItem* item;
        PangoGlyphString* glyphs;
    };

    void ShapeRuns(PangoContext* context, PangoFontDescription* description, const char* text,
                   int32 length);
    void PutInVisualOrder();
    void FreeRuns();

    std::vector<Run> fRuns; // left to right as they show
    bool fRightToLeft = false;
    PangoLayout* fLayout = nullptr;
};

#pragma once

#include "platform/kernel/Types.h"

#include <pango/pangocairo.h>

#include <vector>

class BFont;

// One line of text shaped for drawing and measuring. Text that runs left to right with
// no control characters (cell texts, labels) is kept as pango's shaped glyph runs, which
// skips the line breaking and bookkeeping a layout does; anything else keeps a whole
// layout, so bidirectional text is still ordered by pango. Either way the width measured
// is the width drawn. Use with the text engine's lock held.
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

    bool ShapeRuns(PangoContext* context, PangoFontDescription* description, const char* text,
                   int32 length);
    void FreeRuns();

    std::vector<Run> fRuns;
    PangoLayout* fLayout = nullptr;
};

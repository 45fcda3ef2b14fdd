#include "platform/interface/ShapedText.h"

#include "platform/interface/Font.h"
#include "platform/interface/TextEngine.h"

#include <algorithm>

namespace {

bool IsPlainLine(const char* text, int32 length)
{
    for (int32 i = 0; i < length; i++) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

PangoRectangle Union(const PangoRectangle& a, const PangoRectangle& b)
{
    if (a.width <= 0 || a.height <= 0)
        return b;
    if (b.width <= 0 || b.height <= 0)
        return a;
    int left = std::min(a.x, b.x);
    int top = std::min(a.y, b.y);
    int right = std::max(a.x + a.width, b.x + b.width);
    int bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

} // namespace

ShapedText::ShapedText(PangoContext* context, const BFont& font, const char* text, int32 length)
{
    // A length that ends inside a character, or bytes that are no UTF-8 at all, keep only
    // the whole characters before them.
    const gchar* end = text;
    g_utf8_validate(text, length, &end);
    length = int32(end - text);

    PangoFontDescription* description = font.PangoDescription();
    if (IsPlainLine(text, length))
        ShapeRuns(context, description, text, length);
    else
        fLayout = TextEngine::MakeLayout(font, text, length);
    pango_font_description_free(description);
}

ShapedText::~ShapedText()
{
    FreeRuns();
    if (fLayout != nullptr)
        g_object_unref(fLayout);
}

void ShapedText::ShapeRuns(PangoContext* context, PangoFontDescription* description,
                           const char* text, int32 length)
{
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_font_desc_new(description));
    GList* items = pango_itemize(context, text, 0, length, attributes, nullptr);
    pango_attr_list_unref(attributes);

    // Shaped as a layout shapes: positions rounded only when the context rounds them.
    auto flags = pango_context_get_round_glyph_positions(context) ? PANGO_SHAPE_ROUND_POSITIONS
                                                                  : PANGO_SHAPE_NONE;
    // The items come in reading order, each at its bidirectional embedding level; the
    // paragraph is right to left when its first strong character is, and then no item
    // stands below level 1.
    int lowest = G_MAXINT;
    for (GList* link = items; link != nullptr; link = link->next) {
        auto* item = static_cast<PangoItem*>(link->data);
        lowest = std::min(lowest, int(item->analysis.level));
        PangoGlyphString* glyphs = pango_glyph_string_new();
        pango_shape_with_flags(text + item->offset, item->length, text, length, &item->analysis,
                               glyphs, flags);
        fRuns.push_back({item, glyphs});
    }
    g_list_free(items);
    fRightToLeft = !fRuns.empty() && lowest % 2 == 1;
    PutInVisualOrder();
}

void ShapedText::PutInVisualOrder()
{
    // The runs of each level and above, from the highest level down to the lowest odd
    // one, are reversed where they stand together: the reordering of the bidirectional
    // algorithm, on runs that each keep one level.
    int highest = 0, lowestOdd = G_MAXINT;
    for (const Run& run : fRuns) {
        const int level = run.item->analysis.level;
        highest = std::max(highest, level);
        if (level % 2 == 1)
            lowestOdd = std::min(lowestOdd, level);
    }
    for (int level = highest; level >= lowestOdd; level--) {
        for (auto first = fRuns.begin(); first != fRuns.end();) {
            if (first->item->analysis.level < level) {
                ++first;
                continue;
            }
            auto last = std::find_if(first, fRuns.end(), [level](const Run& run) {
                return run.item->analysis.level < level;
            });
            std::reverse(first, last);
            first = last;
        }
    }
}

void ShapedText::FreeRuns()
{
    for (Run& run : fRuns) {
        pango_glyph_string_free(run.glyphs);
        pango_item_free(run.item);
    }
    fRuns.clear();
}

int ShapedText::Width() const
{
    if (fLayout != nullptr) {
        PangoRectangle logical;
        pango_layout_line_get_extents(pango_layout_get_line_readonly(fLayout, 0), nullptr,
                                      &logical);
        return logical.width;
    }
    int width = 0;
    for (const Run& run : fRuns)
        width += pango_glyph_string_get_width(run.glyphs);
    return width;
}

bool ShapedText::IsRightToLeft() const
{
    if (fLayout != nullptr)
        return pango_layout_get_line_readonly(fLayout, 0)->resolved_dir == PANGO_DIRECTION_RTL;
    return fRightToLeft;
}

PangoRectangle ShapedText::InkExtents() const
{
    PangoRectangle ink = {0, 0, 0, 0};
    if (fLayout != nullptr) {
        pango_layout_line_get_extents(pango_layout_get_line_readonly(fLayout, 0), &ink, nullptr);
        return ink;
    }
    int offset = 0;
    for (const Run& run : fRuns) {
        PangoRectangle runInk;
        pango_glyph_string_extents(run.glyphs, run.item->analysis.font, &runInk, nullptr);
        runInk.x += offset;
        ink = Union(ink, runInk);
        offset += pango_glyph_string_get_width(run.glyphs);
    }
    return ink;
}

void ShapedText::Draw(cairo_t* cairo, double x, double y) const
{
    if (fLayout != nullptr) {
        cairo_move_to(cairo, x, y);
        pango_cairo_show_layout_line(cairo, pango_layout_get_line_readonly(fLayout, 0));
        return;
    }
    double offset = 0;
    for (const Run& run : fRuns) {
        cairo_move_to(cairo, x + offset, y);
        pango_cairo_show_glyph_string(cairo, run.item->analysis.font, run.glyphs);
        offset += double(pango_glyph_string_get_width(run.glyphs)) / PANGO_SCALE;
    }
}

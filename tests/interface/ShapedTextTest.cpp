#include "platform/interface/ShapedText.h"

#include "platform/interface/Font.h"
#include "platform/interface/TextEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The pixels of a line drawn with its baseline at (4, 24) on white.
std::vector<uint32_t> Pixels(const std::function<void(cairo_t*)>& draw)
{
    constexpr int kWidth = 400, kHeight = 32;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_paint(cairo);
    cairo_set_source_rgb(cairo, 0, 0, 0);
    draw(cairo);
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    std::vector<uint32_t> pixels;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < kHeight; y++) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(surface));
        pixels.insert(pixels.end(), row, row + kWidth);
    }
    cairo_surface_destroy(surface);
    return pixels;
}

} // namespace

// A line shaped into glyph runs, in whatever mix of directions, measures and draws exactly
// as pango's own layout of it: the same width, the same ink, the same direction, the same
// pixels. The runs show in the order the bidirectional algorithm puts them.
TEST(ShapedTextTest, RunsInAnyDirectionDrawAsALayoutDoes)
{
    const char* texts[] = {
        "Lumora editor",
        "سلام عليكم",                           // Arabic
        "של 12",                                // Hebrew, then digits that read left to right
        "12 של",                                // digits before the first strong letter
        "abc سلام def",                         // an Arabic word inside English
        "سلام abc 123 def",                     // English and digits inside Arabic
        "שלום abc سلام 456 עוד",                // three scripts, two directions, digits
        "المدخل 12345، اللغة 7",                // Arabic digits and a comma
        "(abc) «سلام» [12]",                    // brackets that mirror
        "नमस्ते दुनिया",                           // Devanagari
        "สวัสดีครับ",                              // Thai
        "日本語のテキスト",                     // Japanese
        "👍🏽 👨‍👩‍👧 🇩🇪", // emoji sequences
        "123 456",                              // no strong character at all
    };
    std::lock_guard guard(TextEngine::Lock());
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const int32 length = int32(std::strlen(text));
        const ShapedText shaped(TextEngine::Context(), *be_plain_font, text, length);
        PangoLayout* layout = TextEngine::MakeLayout(*be_plain_font, text, length);
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
        PangoRectangle ink, logical;
        pango_layout_line_get_extents(line, &ink, &logical);

        EXPECT_EQ(shaped.Width(), logical.width);
        const PangoRectangle shapedInk = shaped.InkExtents();
        EXPECT_EQ(shapedInk.x, ink.x);
        EXPECT_EQ(shapedInk.width, ink.width);
        EXPECT_EQ(shapedInk.y, ink.y);
        EXPECT_EQ(shapedInk.height, ink.height);
        EXPECT_EQ(shaped.IsRightToLeft(), line->resolved_dir == PANGO_DIRECTION_RTL);
        const std::vector<uint32_t> drawn =
            Pixels([&](cairo_t* cairo) { shaped.Draw(cairo, 4, 24); });
        const std::vector<uint32_t> expected = Pixels([&](cairo_t* cairo) {
            cairo_move_to(cairo, 4, 24);
            pango_cairo_show_layout_line(cairo, line);
        });
        EXPECT_TRUE(drawn == expected) << "the pixels differ";
        EXPECT_NE(expected, Pixels([](cairo_t*) {})) << "the line must show at all";
        g_object_unref(layout);
    }
}

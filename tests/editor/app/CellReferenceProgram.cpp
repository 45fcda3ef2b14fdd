// Checks one cell of a screenshot of the editor against the same text drawn by pango and
// cairo directly, the way a cell draws it: in the grid's font (the plain font), its first
// baseline ceil(ascent) + 1 below the frame's top, a left-to-right text 3 pixels right of
// the frame's left line, a right-to-left one ending 2 pixels left of the right line, on the
// cell's own colour, with the text engine's font options (grey antialiasing, slight
// hinting, glyphs on whole pixels).
//
// Usage: cell_reference SCREENSHOT X Y TEXT OUTPUT_FOLDER
// (X, Y) is a pixel inside the cell that its text leaves blank. Writes the cell as shown
// and as drawn here (cell-shown.png, cell-reference.png) and exits 0 when they agree.
//
// Agreeing means: no pixel differs by more than kChannelTolerance in any channel. Both
// pictures come from the same glyph rasteriser with the same options at the same whole-pixel
// origin, so what may differ is only the rounding of the colour blend on its way through
// the display (a unit or two); a glyph placed one pixel off, another font, another shaping
// or another alignment moves whole stems, which differ by far more. To show that the check
// can fail, the text drawn at the mirrored place (left where it belongs right, or the other
// way round) must disagree with the screenshot.

#include "platform/interface/Font.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kChannelTolerance = 8;

struct SurfaceDeleter
{
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct Pixel
{
    int red, green, blue;
};

class Picture
{
public:
    explicit Picture(cairo_surface_t* surface) : fSurface(surface)
    {
        cairo_surface_flush(fSurface);
    }
    int Width() const { return cairo_image_surface_get_width(fSurface); }
    int Height() const { return cairo_image_surface_get_height(fSurface); }
    Pixel At(int x, int y) const
    {
        const unsigned char* row =
            cairo_image_surface_get_data(fSurface) + y * cairo_image_surface_get_stride(fSurface);
        uint32_t value = reinterpret_cast<const uint32_t*>(row)[x];
        return {int(value >> 16 & 0xff), int(value >> 8 & 0xff), int(value & 0xff)};
    }
    bool IsBlack(int x, int y) const
    {
        Pixel pixel = At(x, y);
        return pixel.red == 0 && pixel.green == 0 && pixel.blue == 0;
    }

private:
    cairo_surface_t* fSurface;
};

struct Frame
{
    int left, top, right, bottom;
    int inset; // 1 for a plain frame, 2 for the current cell's heavy one
};

// The black frame lines around (x, y): the nearest rows above and below that are black
// there, then the nearest columns left and right that are black down the whole height.
// Those are the inner lines of a heavy frame, whose outer lines lie one further out on
// both sides (a plain frame's neighbour shows its own colour there, not black).
bool FindFrame(const Picture& shot, int x, int y, Frame* frame)
{
    int top = y, bottom = y;
    while (top > 1 && !shot.IsBlack(x, top))
        top--;
    while (bottom < shot.Height() - 2 && !shot.IsBlack(x, bottom))
        bottom++;
    auto blackColumn = [&](int column) {
        for (int row = top; row <= bottom; row++) {
            if (!shot.IsBlack(column, row))
                return false;
        }
        return true;
    };
    int left = x, right = x;
    while (left > 1 && !blackColumn(left))
        left--;
    while (right < shot.Width() - 2 && !blackColumn(right))
        right++;
    if (!shot.IsBlack(x, top) || !shot.IsBlack(x, bottom) || !blackColumn(left) ||
        !blackColumn(right))
        return false;
    if (blackColumn(left - 1) && blackColumn(right + 1) && shot.IsBlack(x, top - 1) &&
        shot.IsBlack(x, bottom + 1)) {
        *frame = {left - 1, top - 1, right + 1, bottom + 1, 2};
        return true;
    }
    *frame = {left, top, right, bottom, 1};
    return true;
}

// The cell redrawn: the black frame, its colour inside, and the text.
Surface DrawCell(const Frame& frame, Pixel fill, const std::string& text, bool mirrored)
{
    const int width = frame.right - frame.left + 1;
    const int height = frame.bottom - frame.top + 1;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 0, 0, 0);
    cairo_paint(cairo);
    cairo_set_source_rgb(cairo, fill.red / 255.0, fill.green / 255.0, fill.blue / 255.0);
    cairo_rectangle(cairo, frame.inset, frame.inset, width - 2 * frame.inset,
                    height - 2 * frame.inset);
    cairo_fill(cairo);

    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, TRUE);

    PangoFontDescription* description = be_plain_font->PangoDescription();
    PangoFontMetrics* metrics = pango_context_get_metrics(context, description, nullptr);
    const double ascent = double(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
    pango_font_metrics_unref(metrics);
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, text.c_str(), -1);
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    PangoRectangle logical;
    pango_layout_line_get_extents(line, nullptr, &logical);
    const bool rightToLeft = (line->resolved_dir == PANGO_DIRECTION_RTL) != mirrored;
    const double textWidth = double(logical.width) / PANGO_SCALE;
    const double x = rightToLeft ? std::floor(width - 1 - 2 - textWidth + 0.5) : 3;
    const double baseline = std::ceil(ascent) + 2;

    cairo_set_source_rgb(cairo, 0, 0, 0);
    cairo_move_to(cairo, x, baseline);
    pango_cairo_show_layout_line(cairo, line);
    g_object_unref(layout);
    g_object_unref(context);
    g_object_unref(fontMap);
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    return Surface(surface);
}

// The pixels inside the frame lines that differ by more than the tolerance.
int Differing(const Picture& shot, const Frame& frame, const Picture& drawn, int* worst)
{
    int differing = 0;
    *worst = 0;
    for (int y = frame.top + frame.inset; y <= frame.bottom - frame.inset; y++) {
        for (int x = frame.left + frame.inset; x <= frame.right - frame.inset; x++) {
            Pixel a = shot.At(x, y);
            Pixel b = drawn.At(x - frame.left, y - frame.top);
            int difference = std::max(
                {std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
            *worst = std::max(*worst, difference);
            if (difference > kChannelTolerance)
                differing++;
        }
    }
    return differing;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s SCREENSHOT X Y TEXT OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[5];
    const Surface loaded(cairo_image_surface_create_from_png(argv[1]));
    if (cairo_surface_status(loaded.get()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    // Whatever the file's format, read it as 32-bit pixels.
    const Surface screenshot(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(loaded.get()),
                                   cairo_image_surface_get_height(loaded.get())));
    cairo_t* copy = cairo_create(screenshot.get());
    cairo_set_source_surface(copy, loaded.get(), 0, 0);
    cairo_paint(copy);
    cairo_destroy(copy);
    const Picture shot(screenshot.get());

    Frame frame;
    if (!FindFrame(shot, std::atoi(argv[2]), std::atoi(argv[3]), &frame)) {
        std::fprintf(stderr, "no cell frame around %s,%s\n", argv[2], argv[3]);
        return 1;
    }
    const Pixel fill = shot.At(frame.left + frame.inset, frame.top + frame.inset);
    std::printf("cell frame %d,%d to %d,%d, %s\n", frame.left, frame.top, frame.right, frame.bottom,
                frame.inset == 2 ? "heavy" : "plain");

    const Surface shown(cairo_image_surface_create(CAIRO_FORMAT_RGB24, frame.right - frame.left + 1,
                                                   frame.bottom - frame.top + 1));
    cairo_t* crop = cairo_create(shown.get());
    cairo_set_source_surface(crop, screenshot.get(), -frame.left, -frame.top);
    cairo_paint(crop);
    cairo_destroy(crop);
    cairo_surface_write_to_png(shown.get(), (folder + "/cell-shown.png").c_str());

    const Surface reference = DrawCell(frame, fill, argv[4], false);
    cairo_surface_write_to_png(reference.get(), (folder + "/cell-reference.png").c_str());
    int worst = 0;
    const int differing = Differing(shot, frame, Picture(reference.get()), &worst);
    std::printf("%d pixels differ by more than %d, the largest difference %d\n", differing,
                kChannelTolerance, worst);

    const Surface mirrored = DrawCell(frame, fill, argv[4], true);
    int mirroredWorst = 0;
    const int mirroredDiffering = Differing(shot, frame, Picture(mirrored.get()), &mirroredWorst);
    std::printf("drawn at the mirrored place: %d pixels differ\n", mirroredDiffering);
    if (mirroredDiffering < 10) {
        std::fprintf(stderr, "the check cannot tell the text's place apart\n");
        return 1;
    }
    return differing == 0 ? 0 : 1;
}

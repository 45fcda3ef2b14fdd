/*
 * Turns a view's drawing calls into writes on its window's surface. Lines, rectangles and regions
 * become a BRegion of window pixels that FillPixels paints with a pattern, while text, bitmaps and
 * inversion hand their own paint function to PaintWith. PaintWith clips, locks the surface, paints
 * and then tells the window what changed. Rectangle tracking bypasses cairo: it inverts pixels in
 * the surface's memory and keeps the old values, so HideTracking must run between two ShowTracking
 * calls. Invalidation paints nothing and just passes a region to the window.
 */
#include "platform/display/DisplaySurface.h"
#include "platform/interface/Bitmap.h"
#include "platform/interface/ColorMap.h"
#include "platform/interface/ShapedText.h"
#include "platform/interface/TextEngine.h"
#include "platform/interface/View.h"
#include "platform/interface/Window.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <climits>
#include <cstring>

// BView's drawing. Every shape is turned into whole window pixels first (the rule of
// PixelsOf: the nearest pixel centre, edges inclusive) and filled as pixel rectangles, so
// the pixels lit do not depend on cairo's antialiasing. Text and bitmaps go through cairo
// with the clipping set to the same pixels.
//
// Sections: helpers, the canvas, shapes, text, bitmaps, invalidation.

namespace {

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. A plain cast would round
// towards zero and shift shapes at negative coordinates.
int32 NearestPixel(float coordinate)
{
    return int32(std::floor(coordinate + 0.5f));
}

// Edges are inclusive, so left == right is still one pixel wide and not empty.
bool IsEmpty(const clipping_rect& rect)
{
    return rect.left > rect.right || rect.top > rect.bottom;
}

// The colour's alpha is not used: shapes and text get an opaque source.
void SetColor(cairo_t* cairo, rgb_color color)
{
    cairo_set_source_rgb(cairo, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
}

// Adds to the current path without painting, so the caller decides whether it becomes a clip or a
// fill. The + 1 turns inclusive edges into a size: 0 to 20 is 21 pixels wide.
void AddRects(cairo_t* cairo, const BRegion& region)
{
    for (int32 i = 0; i < region.CountRects(); i++) {
        clipping_rect rect = region.RectAtInt(i);
        cairo_rectangle(cairo, rect.left, rect.top, rect.right - rect.left + 1,
                        rect.bottom - rect.top + 1);
    }
}

bool AllBits(const pattern& fill, uint8 value)
{
    for (uint8 row : fill.data)
        if (row != value)
            return false;
    return true;
}

// Sets the source for a pattern. With B_OP_OVER the pattern's low-colour pixels are left
// out. Returns false when nothing would be drawn.
bool SetPatternSource(cairo_t* cairo, const pattern& fill, rgb_color high, rgb_color low,
                      drawing_mode mode)
{
    // Solid patterns need no tile, just a plain colour.
    if (AllBits(fill, 0xff)) {
        SetColor(cairo, high);
        return true;
    }
    if (AllBits(fill, 0x00)) {
        if (mode == B_OP_OVER)
            return false;
        SetColor(cairo, low);
        return true;
    }
    // The tile repeats from the surface's origin, not the shape's, so the patterns of adjoining
    // shapes line up.
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    unsigned char* data = cairo_image_surface_get_data(tile);
    int stride = cairo_image_surface_get_stride(tile);
    auto argb = [](rgb_color color) {
        return 0xff000000u | uint32(color.red) << 16 | uint32(color.green) << 8 | color.blue;
    };
    for (int y = 0; y < 8; y++) {
        for (int x = 0; x < 8; x++) {
            // The high bit is the leftmost pixel: a row of 0x80 sets x = 0 alone, and 0x0f sets x
            // = 4 to 7.
            bool set = (fill.data[y] >> (7 - x)) & 1;
            // Zero is a fully transparent pixel, which leaves what lies below as it was.
            uint32 pixel = set ? argb(high) : (mode == B_OP_OVER ? 0u : argb(low));
            std::memcpy(data + y * stride + x * 4, &pixel, 4);
        }
    }
    // Cairo must be told that the pixels were written behind its back before it reads them.
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* source = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
    cairo_set_source(cairo, source);
    // The context holds its own reference to the pattern, and the pattern one to the tile, so both
    // last until the context lets go of them.
    cairo_pattern_destroy(source);
    cairo_surface_destroy(tile);
    return true;
}

// The pixels of a line one pixel wide, end points included.
BRegion LinePixels(int32 x0, int32 y0, int32 x1, int32 y1)
{
    BRegion pixels;
    // A single rectangle covers straight lines, and also a single point, where both ends are
    // equal.
    if (x0 == x1 || y0 == y1) {
        pixels.Include(clipping_rect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1),
                                     std::max(y0, y1)});
        return pixels;
    }
    int32 dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int32 sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // Bresenham's algorithm: the error term decides whether to step in x, in y or in both. From
    // (0, 0) to (3, 1) it starts at 3 - 1 = 2 and lights (0, 0), (1, 0), (2, 1) and (3, 1).
    int32 error = dx + dy;
    for (;;) {
        pixels.Include(clipping_rect{x0, y0, x0, y0});
        if (x0 == x1 && y0 == y1)
            break;
        // Taken once, before either step, so that both tests judge the same error although the
        // first one changes it.
        int32 twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
    return pixels;
}

} // namespace

// --- The canvas.

void BView::PixelOffset(int32* dx, int32* dy) const
{
    // The offset is rounded once and the whole region moves by it, so the region keeps its shape
    // even if the view lies at a fraction of a pixel.
    BPoint offset = WindowOffset();
    *dx = NearestPixel(offset.x);
    *dy = NearestPixel(offset.y);
}

// `paint` runs before this returns, with the surface's mutex held, so it may capture locals by
// reference. It is not called at all when there is no window or surface, or when nothing of the
// extent can be reached.
void BView::PaintWith(const clipping_rect& extent,
                      const std::function<void(cairo_t*)>& paint) const
{
    if (fWindow == nullptr || IsEmpty(extent))
        return;
    std::shared_ptr<DisplaySurface> surface = fWindow->Surface();
    if (!surface)
        return;
    BRegion clip = DrawingRegion();
    BRegion reach(RectOf(extent));
    clip.IntersectWith(&reach);
    if (clip.IsEmpty())
        return;
    {
        std::lock_guard lock(surface->Mutex());
        // A context for this call alone: an operator or source that `paint` sets cannot leak into
        // later drawing.
        cairo_t* cairo = cairo_create(surface->Cairo());
        AddRects(cairo, clip);
        // Clipping also clears the path, so `paint` starts with an empty one.
        cairo_clip(cairo);
        paint(cairo);
        cairo_destroy(cairo);
    }
    // Reports the bounding box of what could be touched, which may be smaller than the extent,
    // once the mutex is released.
    fWindow->NoteDrawn(clip.FrameInt());
}

void BView::FillPixels(const BRegion& pixels, const pattern& fill) const
{
    if (pixels.IsEmpty())
        return;
    // The frame is merely the outer bound; the rectangles added below pick the exact pixels.
    PaintWith(pixels.FrameInt(), [&](cairo_t* cairo) {
        if (!SetPatternSource(cairo, fill, fHighColor, fLowColor, fDrawingMode))
            return;
        AddRects(cairo, pixels);
        cairo_fill(cairo);
    });
}

// --- Shapes.

void BView::StrokeLine(BPoint to, const pattern& fill)
{
    StrokeLine(fPen, to, fill);
}

void BView::StrokeLine(BPoint from, BPoint to, const pattern& fill)
{
    // The pen moves even if nothing gets drawn. `from` is a copy, so this is harmless when the
    // caller passed fPen itself.
    fPen = to;
    BPoint a = ConvertToWindow(from), b = ConvertToWindow(to);
    int32 x0 = NearestPixel(a.x), y0 = NearestPixel(a.y);
    int32 x1 = NearestPixel(b.x), y1 = NearestPixel(b.y);
    // Pen sizes below half a pixel would round to 0, so the result is held at 1 or more.
    int32 thickness = std::max(1, NearestPixel(fPenSize));
    if (thickness == 1) {
        FillPixels(LinePixels(x0, y0, x1, y1), fill);
        return;
    }
    // A thick line is the pen's square swept along the one-pixel line.
    BRegion thin = LinePixels(x0, y0, x1, y1);
    BRegion thick;
    // An even thickness puts its extra pixel to the right and below: 4 gives 1 before and 2 after,
    // 3 gives 1 and 1.
    int32 before = (thickness - 1) / 2, after = thickness / 2;
    for (int32 i = 0; i < thin.CountRects(); i++) {
        clipping_rect rect = thin.RectAtInt(i);
        // The squares overlap, and gathering them in one region merges them before the fill.
        thick.Include(clipping_rect{rect.left - before, rect.top - before, rect.right + after,
                                    rect.bottom + after});
    }
    FillPixels(thick, fill);
}

void BView::StrokeRect(BRect rect, const pattern& fill)
{
    clipping_rect pixels = PixelsOf(ConvertToWindow(rect));
    if (IsEmpty(pixels))
        return;
    int32 thickness = std::max(1, NearestPixel(fPenSize));
    BRegion outline;
    outline.Include(pixels);
    // The outline grows inwards from the rectangle's edge, unlike a thick line, which spreads to
    // both sides. For 0 to 20 and thickness 2 the hole is 2 to 18. At thickness 11 it would be 11
    // to 9, which is empty, so the rectangle is filled whole.
    clipping_rect inside = {pixels.left + thickness, pixels.top + thickness,
                            pixels.right - thickness, pixels.bottom - thickness};
    if (!IsEmpty(inside))
        outline.Exclude(inside);
    FillPixels(outline, fill);
}

void BView::FillRect(BRect rect, const pattern& fill)
{
    FillPixels(BRegion(ConvertToWindow(rect)), fill);
}

void BView::FillRegion(BRegion* region, const pattern& fill)
{
    if (region == nullptr)
        return;
    // Works on a copy, as the shift to window coordinates must not show in the caller's region.
    BRegion pixels = *region;
    int32 dx, dy;
    PixelOffset(&dx, &dy);
    pixels.OffsetBy(dx, dy);
    FillPixels(pixels, fill);
}

void BView::InvertRect(BRect rect)
{
    BRegion pixels(ConvertToWindow(rect));
    if (pixels.IsEmpty())
        return;
    PaintWith(pixels.FrameInt(), [&](cairo_t* cairo) {
        // The difference from white is 1 minus the old value, so 0x20 becomes 0xdf, and inverting
        // the same pixels again brings them back. The view's colours and drawing mode play no
        // part.
        cairo_set_operator(cairo, CAIRO_OPERATOR_DIFFERENCE);
        cairo_set_source_rgb(cairo, 1, 1, 1);
        AddRects(cairo, pixels);
        cairo_fill(cairo);
    });
}

// --- Text.

void BView::DrawString(const char* string, BPoint where)
{
    if (string != nullptr)
        DrawString(string, int32(std::strlen(string)), where);
}

void BView::DrawString(const char* string)
{
    DrawString(string, fPen);
}

void BView::DrawString(const char* string, int32 length)
{
    DrawString(string, length, fPen);
}

void BView::DrawString(const char* string, int32 length, BPoint where)
{
    // The pen goes to the start even for a null string or a length of zero or less.
    fPen = where;
    if (string == nullptr || length <= 0)
        return;
    // The length is an upper limit: a terminating zero before it ends the text.
    length = int32(strnlen(string, size_t(length)));
    // Held to the end of the method, since `shaped` is a reference that the painting below still
    // uses. The surface's mutex is taken after this one.
    std::lock_guard text(TextEngine::Lock());
    const ShapedText& shaped = TextEngine::Shaped(fFont, string, length);
    PangoRectangle ink = shaped.InkExtents();
    // Pango counts in units of 1/PANGO_SCALE, hence the division. The pen moves on before
    // painting, so it ends up in the same place when the text is clipped away.
    fPen.x += float(shaped.Width()) / PANGO_SCALE;

    // The pen names the pixel whose left edge the text starts at and whose bottom edge
    // the baseline runs along: text drawn at y sits on row y.
    BPoint origin = ConvertToWindow(where);
    // An origin at y = 20.2 rounds to row 20 and gives 21, the bottom edge of that row.
    double x = std::floor(origin.x + 0.5f);
    double y = std::floor(origin.y + 0.5f) + 1;
    // Taken from the ink, not the advance width, because glyphs can reach outside it. The edges
    // round outwards with a pixel to spare: PaintWith clips to this extent, so a tight one would
    // cut off soft edges.
    clipping_rect extent = {
        int32(std::floor(x + double(ink.x) / PANGO_SCALE)) - 1,
        int32(std::floor(y + double(ink.y) / PANGO_SCALE)) - 1,
        int32(std::ceil(x + double(ink.x + ink.width) / PANGO_SCALE)) + 1,
        int32(std::ceil(y + double(ink.y + ink.height) / PANGO_SCALE)) + 1,
    };
    PaintWith(extent, [&](cairo_t* cairo) {
        SetColor(cairo, fHighColor);
        shaped.Draw(cairo, x, y);
    });
}

// --- Bitmaps.

void BView::DrawBitmap(const BBitmap* bitmap)
{
    DrawBitmap(bitmap, fPen);
}

void BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
    if (bitmap == nullptr || bitmap->InitCheck() != B_OK)
        return;
    // The bitmap is drawn one to one, without scaling, and the pen stays where it is.
    int32 width = bitmap->PixelWidth(), height = bitmap->PixelHeight();
    BPoint origin = ConvertToWindow(where);
    int32 left = NearestPixel(origin.x), top = NearestPixel(origin.y);

    // The bitmap is first converted, pixel by pixel, into an image in cairo's own format.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return;
    }
    unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    // Outside B_OP_OVER each pixel is copied opaque, whatever its alpha or colour.
    const bool over = fDrawingMode == B_OP_OVER;
    const bool alpha = bitmap->ColorSpace() == B_RGBA32;
    for (int32 y = 0; y < height; y++) {
        for (int32 x = 0; x < width; x++) {
            rgb_color color = bitmap->ColorAt(x, y);
            uint32 a = 255;
            // Without an alpha channel the red, green and blue of the transparent colour are
            // enough to match; with one, the alpha has to match too.
            if (over && (color == B_TRANSPARENT_COLOR ||
                         (!alpha && color.red == B_TRANSPARENT_COLOR.red &&
                          color.green == B_TRANSPARENT_COLOR.green &&
                          color.blue == B_TRANSPARENT_COLOR.blue)))
                a = 0;
            else if (over && alpha)
                a = color.alpha;
            // Cairo wants premultiplied colour.
            uint32 pixel = a << 24 | (uint32(color.red) * a / 255) << 16 |
                           (uint32(color.green) * a / 255) << 8 | (uint32(color.blue) * a / 255);
            std::memcpy(data + y * stride + x * 4, &pixel, 4);
        }
    }
    cairo_surface_mark_dirty(image);
    // Inclusive edges again: 16 pixels from left 5 end at 20.
    clipping_rect extent = {left, top, left + width - 1, top + height - 1};
    PaintWith(extent, [&](cairo_t* cairo) {
        cairo_set_source_surface(cairo, image, left, top);
        // The filter belongs to the current source, so it has to follow the call that sets that
        // source.
        cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cairo, left, top, width, height);
        cairo_fill(cairo);
    });
    // PaintWith has finished with its context by now, so the image is no longer needed.
    cairo_surface_destroy(image);
}

// --- Rectangle tracking.

void BView::ShowTracking(BRect rect)
{
    // Recorded before any early return, so TrackingRect() follows the pointer even while no
    // outline can be shown.
    fTrackingRect = rect;
    if (fWindow == nullptr)
        return;
    std::shared_ptr<DisplaySurface> surface = fWindow->Surface();
    clipping_rect pixels = PixelsOf(ConvertToWindow(rect));
    if (!surface || IsEmpty(pixels))
        return;
    BRegion outline;
    outline.Include(pixels);
    outline.Exclude(clipping_rect{pixels.left + 1, pixels.top + 1, pixels.right - 1,
                                  pixels.bottom - 1});
    // The outline is limited by what is visible of the view, not by DrawingRegion as other drawing
    // is.
    BRegion visible = VisibleRegion();
    // The loop below writes straight into memory, so a pixel beyond the surface would land outside
    // its buffer.
    BRegion screen(BRect(0, 0, float(surface->Width() - 1), float(surface->Height() - 1)));
    outline.IntersectWith(&visible);
    outline.IntersectWith(&screen);
    if (outline.IsEmpty())
        return;
    {
        std::lock_guard lock(surface->Mutex());
        // Finishes cairo's pending drawing, so that the pixels read here are up to date.
        cairo_surface_flush(surface->Cairo());
        unsigned char* data = cairo_image_surface_get_data(surface->Cairo());
        size_t stride = size_t(cairo_image_surface_get_stride(surface->Cairo()));
        for (int32 i = 0; i < outline.CountRects(); i++) {
            clipping_rect part = outline.RectAtInt(i);
            for (int32 y = part.top; y <= part.bottom; y++) {
                for (int32 x = part.left; x <= part.right; x++) {
                    // With a stride of 400 bytes, pixel (5, 2) is at 2 * 400 + 5 * 4 = 820.
                    size_t offset = size_t(y) * stride + size_t(x) * 4;
                    uint32 pixel;
                    std::memcpy(&pixel, data + offset, 4);
                    // The old value is saved before it is inverted. Entries are appended, so the
                    // list must be empty when an outline goes up.
                    fTrackingSaved.push_back({offset, pixel});
                    // Inverted, the outline shows on any background.
                    pixel ^= 0x00ffffff;
                    std::memcpy(data + offset, &pixel, 4);
                }
            }
        }
        cairo_surface_mark_dirty(surface->Cairo());
    }
    // Kept with the saved pixels because their offsets hold for this surface's data and stride
    // alone.
    fTrackingSurface = surface;
    fWindow->NoteDrawn(outline.FrameInt());
}

void BView::HideTracking()
{
    // Both members are emptied before any early return, so a second call finds nothing to restore.
    std::shared_ptr<DisplaySurface> surface = std::move(fTrackingSurface);
    std::vector<std::pair<size_t, uint32>> saved = std::move(fTrackingSaved);
    // A moved-from vector has no specified content, and ShowTracking relies on an empty one.
    fTrackingSaved.clear();
    // A window that changed size since has drawn itself anew on a new surface.
    if (!surface || fWindow == nullptr || surface != fWindow->Surface() || saved.empty())
        return;
    // Starts inside out, so the first restored pixel sets all four edges; it stays empty if none
    // is restored.
    clipping_rect touched = {INT32_MAX, INT32_MAX, -1, -1};
    {
        std::lock_guard lock(surface->Mutex());
        cairo_surface_flush(surface->Cairo());
        unsigned char* data = cairo_image_surface_get_data(surface->Cairo());
        size_t stride = size_t(cairo_image_surface_get_stride(surface->Cairo()));
        // A pixel drawn anew since the outline went up keeps its new colour.
        for (auto entry = saved.begin(); entry != saved.end(); ++entry) {
            uint32 now;
            std::memcpy(&now, data + entry->first, 4);
            // Restores a pixel that is still the exact inverse of the saved one, or already equal
            // to it. A saved 0xff102030 is expected as 0xffefdfcf; any other colour was drawn
            // later and stays.
            if ((now ^ entry->second) != 0x00ffffff && now != entry->second)
                continue;
            std::memcpy(data + entry->first, &entry->second, 4);
            // Undoes the offset sum of ShowTracking: 820 with a stride of 400 gives y = 2 and x =
            // 20 / 4 = 5.
            int32 y = int32(entry->first / stride), x = int32((entry->first % stride) / 4);
            touched = {std::min(touched.left, x), std::min(touched.top, y),
                       std::max(touched.right, x), std::max(touched.bottom, y)};
        }
        cairo_surface_mark_dirty(surface->Cairo());
    }
    fWindow->NoteDrawn(touched);
}

// --- Invalidation.

void BView::Invalidate()
{
    Invalidate(Bounds());
}

void BView::Invalidate(BRect rect)
{
    if (fWindow == nullptr)
        return;
    // Cut to the view's frame, so an oversized rectangle does not make the window redraw areas
    // outside this view.
    BRegion region(ConvertToWindow(rect));
    BRegion frame = FrameRegionInWindow();
    region.IntersectWith(&frame);
    fWindow->Invalidate(region);
}

void BView::Invalidate(const BRegion* region)
{
    if (fWindow == nullptr || region == nullptr)
        return;
    // A copy, because the shift and the cut below would otherwise change the caller's region.
    BRegion pixels = *region;
    int32 dx, dy;
    PixelOffset(&dx, &dy);
    pixels.OffsetBy(dx, dy);
    BRegion frame = FrameRegionInWindow();
    pixels.IntersectWith(&frame);
    fWindow->Invalidate(pixels);
}

void BView::Flush() const
{
    // Does nothing for a view that is not in a window.
    if (fWindow != nullptr)
        fWindow->Flush();
}

void BView::Sync() const
{
    if (fWindow != nullptr)
        fWindow->Sync();
}

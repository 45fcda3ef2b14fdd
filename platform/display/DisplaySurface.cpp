/*
 * Allocates a cairo image surface and reads, copies or saves its pixels. The size is fixed at
 * construction, so bounds are checked without the lock, while pixel access happens under it. Reads
 * flush cairo first, so that pending drawing reaches memory; direct writes end by marking the area
 * dirty.
 */
#include "platform/display/DisplaySurface.h"

#include <algorithm>
#include <cstring>
#include <new>

DisplaySurface::DisplaySurface(int32 width, int32 height)
    : fWidth(std::max<int32>(width, 1)), fHeight(std::max<int32>(height, 1)),
      fSurface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, fWidth, fHeight))
{
    // Cairo reports failure through an error surface, not null. The destructor does not run when a
    // constructor throws, so the surface is released here.
    if (cairo_surface_status(fSurface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(fSurface);
        throw std::bad_alloc();
    }
}

DisplaySurface::~DisplaySurface()
{
    cairo_surface_destroy(fSurface);
}

uint32 DisplaySurface::PixelAt(int32 x, int32 y) const
{
    if (x < 0 || y < 0 || x >= fWidth || y >= fHeight)
        return 0;
    std::lock_guard lock(fMutex);
    cairo_surface_flush(fSurface);
    const unsigned char* data = cairo_image_surface_get_data(fSurface);
    int stride = cairo_image_surface_get_stride(fSurface);
    uint32 pixel;
    std::memcpy(&pixel, data + size_t(y) * size_t(stride) + size_t(x) * 4, 4);
    // Cairo leaves the top byte of an RGB24 pixel undefined; masking makes results comparable.
    return pixel & 0x00ffffff;
}

std::vector<uint32> DisplaySurface::CopyPixels() const
{
    std::vector<uint32> pixels(size_t(fWidth) * size_t(fHeight));
    std::lock_guard lock(fMutex);
    cairo_surface_flush(fSurface);
    const unsigned char* data = cairo_image_surface_get_data(fSurface);
    int stride = cairo_image_surface_get_stride(fSurface);
    // Rows go one by one because cairo's stride may be wider than the packed row.
    for (int32 y = 0; y < fHeight; y++) {
        std::memcpy(&pixels[size_t(y) * size_t(fWidth)], data + size_t(y) * size_t(stride),
                    size_t(fWidth) * 4);
    }
    for (uint32& pixel : pixels)
        pixel &= 0x00ffffff;
    return pixels;
}

void DisplaySurface::CopyFrom(const DisplaySurface& source, int32 left, int32 top, int32 right,
                              int32 bottom)
{
    left = std::max<int32>(left, 0);
    top = std::max<int32>(top, 0);
    // With widths 80 and 64, a right edge of 99 becomes 63; from left 0 that copies 64 pixels, 256
    // bytes a row.
    right = std::min({right, fWidth - 1, source.fWidth - 1});
    bottom = std::min({bottom, fHeight - 1, source.fHeight - 1});
    // Copying onto itself must stop here, or the same mutex would be locked twice.
    if (left > right || top > bottom || &source == this)
        return;
    // Taking both locks together avoids deadlock when two threads copy in opposite directions.
    std::scoped_lock lock(source.fMutex, fMutex);
    cairo_surface_flush(source.fSurface);
    cairo_surface_flush(fSurface);
    const unsigned char* from = cairo_image_surface_get_data(source.fSurface);
    unsigned char* to = cairo_image_surface_get_data(fSurface);
    const size_t fromStride = size_t(cairo_image_surface_get_stride(source.fSurface));
    const size_t toStride = size_t(cairo_image_surface_get_stride(fSurface));
    const size_t bytes = size_t(right - left + 1) * 4;
    for (int32 y = top; y <= bottom; y++)
        std::memcpy(to + size_t(y) * toStride + size_t(left) * 4,
                    from + size_t(y) * fromStride + size_t(left) * 4, bytes);
    cairo_surface_mark_dirty_rectangle(fSurface, left, top, right - left + 1, bottom - top + 1);
}

bool DisplaySurface::WritePng(const char* path) const
{
    std::lock_guard lock(fMutex);
    cairo_surface_flush(fSurface);
    return cairo_surface_write_to_png(fSurface, path) == CAIRO_STATUS_SUCCESS;
}

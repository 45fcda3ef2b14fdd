/*
 * Holds pixels in a byte vector and converts between palette and 32-bit layouts. ReadPixel and
 * WritePixel meet in rgb_color, so SetBits can turn one supported colour space into another, while
 * ColorAt uses the reading half alone. A failed constructor leaves the sizes at 0 and the vector
 * empty, and both methods check the status first.
 */
#include "platform/interface/Bitmap.h"

#include "platform/interface/ColorMap.h"

#include <algorithm>
#include <cstring>

namespace {

int32 BytesPerPixel(color_space space)
{
    switch (space) {
    case B_CMAP8:
        return 1;
    case B_RGB32:
    case B_RGBA32:
        return 4;
    default:
        // Zero marks an unsupported space; the constructor and SetBits both test for it before
        // touching pixels.
        return 0;
    }
}

rgb_color ReadPixel(const uint8* pixel, color_space space)
{
    switch (space) {
    case B_CMAP8:
        return system_colors()->color_list[pixel[0]];
    case B_RGB32:
        // Bytes lie in blue, green, red order, and the fourth byte of B_RGB32 is ignored in favour
        // of full opacity.
        return make_color(pixel[2], pixel[1], pixel[0], 255);
    default:
        return make_color(pixel[2], pixel[1], pixel[0], pixel[3]);
    }
}

void WritePixel(uint8* pixel, color_space space, rgb_color color)
{
    switch (space) {
    case B_CMAP8:
        // Alpha 0 goes straight to the transparent index; with any other alpha index_for_color
        // picks the entry.
        pixel[0] = color.alpha == 0 ? B_TRANSPARENT_MAGIC_CMAP8 : index_for_color(color);
        break;
    case B_RGB32:
        pixel[0] = color.blue;
        pixel[1] = color.green;
        pixel[2] = color.red;
        pixel[3] = 255;
        break;
    default:
        pixel[0] = color.blue;
        pixel[1] = color.green;
        pixel[2] = color.red;
        pixel[3] = color.alpha;
        break;
    }
}

} // namespace

int32 bytes_per_row(color_space space, int32 width)
{
    int32 bytes = width * BytesPerPixel(space);
    // Rounds up to a multiple of 4: a B_CMAP8 row 5 wide takes 8 bytes, a 32-bit one stays at 20.
    return (bytes + 3) & ~3;
}

BBitmap::BBitmap(BRect bounds, color_space space, bool acceptsViews, bool)
    : fBounds(bounds), fSpace(space)
{
    if (!bounds.IsValid() || BytesPerPixel(space) == 0 || acceptsViews) {
        fStatus = B_BAD_VALUE;
        return;
    }
    // Bounds include both edges, so 0 to 63 gives 64 pixels.
    fWidth = bounds.IntegerWidth() + 1;
    fHeight = bounds.IntegerHeight() + 1;
    fBytesPerRow = bytes_per_row(space, fWidth);
    fBits.assign(size_t(fBytesPerRow) * size_t(fHeight), 0);
    fStatus = B_OK;
}

BBitmap::~BBitmap() = default;

void BBitmap::SetBits(const void* data, int32 length, int32 offset, color_space space)
{
    if (data == nullptr || length <= 0 || offset < 0 || fStatus != B_OK)
        return;
    const uint8* source = static_cast<const uint8*>(data);
    if (space == fSpace) {
        if (offset >= BitsLength())
            return;
        size_t count = std::min<size_t>(size_t(length), size_t(BitsLength() - offset));
        std::memcpy(fBits.data() + offset, source, count);
        return;
    }
    int32 sourcePixel = BytesPerPixel(space);
    if (sourcePixel == 0)
        return;
    int32 sourceRow = bytes_per_row(space, fWidth);
    // Walk the source in its own layout, pixel by pixel.
    int64 end = int64(offset) + int64(length);
    for (int32 y = 0; y < fHeight; y++) {
        for (int32 x = 0; x < fWidth; x++) {
            int64 at = int64(y) * sourceRow + int64(x) * sourcePixel;
            // Offset counts bytes of the source layout, and data begins at that byte. For a 32-bit
            // source 2 wide, offset 8 and length 10 give end 18: the pixels at 8 and 12 are
            // converted, and the one at 16 stops the loop because it would need 20.
            if (at < offset)
                continue;
            if (at + sourcePixel > end)
                return;
            rgb_color color = ReadPixel(source + (at - offset), space);
            WritePixel(fBits.data() + size_t(y) * size_t(fBytesPerRow) +
                           size_t(x) * size_t(BytesPerPixel(fSpace)),
                       fSpace, color);
        }
    }
}

rgb_color BBitmap::ColorAt(int32 x, int32 y) const
{
    if (fStatus != B_OK || x < 0 || y < 0 || x >= fWidth || y >= fHeight)
        return make_color(0, 0, 0, 0);
    return ReadPixel(fBits.data() + size_t(y) * size_t(fBytesPerRow) +
                         size_t(x) * size_t(BytesPerPixel(fSpace)),
                     fSpace);
}

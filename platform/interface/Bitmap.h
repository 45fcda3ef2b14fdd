#pragma once

#include "platform/interface/GraphicsDefs.h"
#include "platform/interface/Rect.h"
#include "platform/kernel/Errors.h"

#include <vector>

// Pixels in memory, drawn with BView::DrawBitmap. Rows run top to bottom; a B_CMAP8 row is
// padded to a multiple of 4 bytes, a 32-bit row is 4 bytes a pixel.
class BBitmap {
public:
    // The bounds' left-top is normally (0, 0); (0, 0, 63, 63) is 64 × 64 pixels. Views
    // cannot draw into a bitmap here, so acceptsViews must be false.
    BBitmap(BRect bounds, color_space space, bool acceptsViews = false,
            bool needsContiguous = false);
    virtual ~BBitmap();
    BBitmap(const BBitmap&) = delete;
    BBitmap& operator=(const BBitmap&) = delete;

    // B_BAD_VALUE for an invalid rectangle, an unknown colour space or views.
    status_t InitCheck() const { return fStatus; }
    bool IsValid() const { return fStatus == B_OK; }

    BRect Bounds() const { return fBounds; }
    color_space ColorSpace() const { return fSpace; }
    void* Bits() { return fBits.empty() ? nullptr : fBits.data(); }
    const void* Bits() const { return fBits.empty() ? nullptr : fBits.data(); }
    int32 BitsLength() const { return int32(fBits.size()); }
    int32 BytesPerRow() const { return fBytesPerRow; }

    // Copies pixel data in: in the bitmap's own colour space `length` bytes go to byte
    // `offset` of Bits(); data of another colour space (rows laid out the way a bitmap of
    // that space lays them out) is converted pixel by pixel, starting at the pixel that
    // `offset` bytes of the source make. Whatever would run past the end is left out.
    void SetBits(const void* data, int32 length, int32 offset, color_space space);

    int32 PixelWidth() const { return fWidth; }
    int32 PixelHeight() const { return fHeight; }
    // The colour of one pixel, alpha included (B_TRANSPARENT_COLOR for the magic index).
    rgb_color ColorAt(int32 x, int32 y) const;

private:
    BRect fBounds;
    color_space fSpace;
    status_t fStatus = B_NO_INIT;
    int32 fWidth = 0;
    int32 fHeight = 0;
    int32 fBytesPerRow = 0;
    std::vector<uint8> fBits;
};

// Bytes in one row of a bitmap of the given width.
int32 bytes_per_row(color_space space, int32 width);

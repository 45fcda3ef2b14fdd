#pragma once

#include "platform/kernel/Types.h"

#include <cairo.h>

#include <mutex>
#include <vector>

// The pixels of one window: a cairo image surface in the server's pixel format (32 bits a
// pixel, 0x00RRGGBB, opaque). A window draws into one surface of its own and presents
// from it into the front surface that the display server keeps for the window; whoever
// touches the pixels holds Mutex().
class DisplaySurface
{
public:
    DisplaySurface(int32 width, int32 height);
    ~DisplaySurface();
    DisplaySurface(const DisplaySurface&) = delete;
    DisplaySurface& operator=(const DisplaySurface&) = delete;

    int32 Width() const { return fWidth; }
    int32 Height() const { return fHeight; }
    cairo_surface_t* Cairo() const { return fSurface; }
    std::mutex& Mutex() const { return fMutex; }

    // 0x00RRGGBB of one pixel; 0 outside. Takes the mutex.
    uint32 PixelAt(int32 x, int32 y) const;
    // A copy of every pixel, row by row, taken under the mutex.
    std::vector<uint32> CopyPixels() const;
    // Copies the rectangle (inclusive edges, clipped to both surfaces) from `source` to
    // the same place here, holding both mutexes.
    void CopyFrom(const DisplaySurface& source, int32 left, int32 top, int32 right, int32 bottom);
    // Writes a PNG file; false when it cannot be written.
    bool WritePng(const char* path) const;

private:
    int32 fWidth;
    int32 fHeight;
    cairo_surface_t* fSurface;
    mutable std::mutex fMutex;
};

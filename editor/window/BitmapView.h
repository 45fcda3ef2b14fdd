#pragma once

#include "platform/interface/Bitmap.h"
#include "platform/interface/View.h"

#include <memory>

// A view that shows one bitmap with its left-top at the view's origin.
class BitmapView : public BView
{
public:
    // Takes ownership of the bitmap, which may be null (then nothing is drawn).
    BitmapView(BRect frame, BBitmap* bitmap);
    ~BitmapView() override;

    void Draw(BRect update) override;

private:
    std::unique_ptr<BBitmap> fBitmap;
};

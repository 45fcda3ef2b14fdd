/*
 * Draws the owned bitmap unscaled at the view's origin, whichever part needs the update.
 */
#include "editor/window/BitmapView.h"

BitmapView::BitmapView(BRect frame, BBitmap* bitmap)
    : BView(frame, "bitmap", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW), fBitmap(bitmap)
{
}

BitmapView::~BitmapView() = default;

void BitmapView::Draw(BRect)
{
    if (fBitmap)
        DrawBitmap(fBitmap.get(), B_ORIGIN);
}

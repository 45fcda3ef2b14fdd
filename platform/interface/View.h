#pragma once

#include "platform/app/Handler.h"
#include "platform/interface/Font.h"
#include "platform/interface/GraphicsDefs.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/Rect.h"
#include "platform/interface/Region.h"

#include <functional>
#include <memory>
#include <vector>

class BBitmap;
class BMessage;
class BScrollView;
class BWindow;
class DisplaySurface;
struct PointerState;

// A rectangle of a window that draws itself and takes input, with child views inside it.
//
// Coordinates. Frame() is in the parent's coordinates; Bounds() is the same rectangle in
// the view's own, whose left-top is (0, 0) until ScrollTo moves it. Edges are inclusive
// and pixel centres lie on integer coordinates: a line from (0, 0) to (10, 0) lights 11
// pixels, and FillRect(BRect(0, 0, 20, 20)) 21 × 21. A coordinate that is not whole goes to
// the nearest pixel.
//
// Threads. A view belongs to its window's thread: call it from there, or from any thread
// that holds the window's lock.
//
// Sections: construction and the tree, geometry, hooks, colours and state, drawing,
// clipping, input and focus.
class BView : public BHandler
{
public:
    BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
    // Deletes the children. Remove a view from its parent before deleting it.
    ~BView() override;

    // --- The tree.
    // Adds the child at the end, or before `before`. A view has at most one parent.
    void AddChild(BView* child, BView* before = nullptr);
    bool RemoveChild(BView* child);
    bool RemoveSelf();
    BView* Parent() const { return fParent; }
    int32 CountChildren() const { return int32(fChildren.size()); }
    BView* ChildAt(int32 index) const;
    BView* NextSibling() const;
    BView* PreviousSibling() const;
    // The first view with the name at any depth below this one (this one included), in
    // the order of the tree.
    BView* FindView(const char* name) const;
    BWindow* Window() const { return fWindow; }

    // --- Geometry.
    BRect Frame() const { return fFrame; }
    BRect Bounds() const;
    void MoveTo(BPoint where);
    void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
    void MoveBy(float dx, float dy);
    void ResizeTo(float width, float height);
    void ResizeBy(float dx, float dy);
    // Shows the content from `where` at the left-top: the bounds move, the frame stays.
    virtual void ScrollTo(BPoint where);
    void ScrollTo(float x, float y) { ScrollTo(BPoint(x, y)); }
    void ScrollBy(float dx, float dy);

    BPoint ConvertToParent(BPoint point) const;
    BRect ConvertToParent(BRect rect) const;
    BPoint ConvertFromParent(BPoint point) const;
    BRect ConvertFromParent(BRect rect) const;
    BPoint ConvertToWindow(BPoint point) const;
    BRect ConvertToWindow(BRect rect) const;
    BPoint ConvertFromWindow(BPoint point) const;
    BRect ConvertFromWindow(BRect rect) const;
    BPoint ConvertToScreen(BPoint point) const;
    BRect ConvertToScreen(BRect rect) const;
    BPoint ConvertFromScreen(BPoint point) const;
    BRect ConvertFromScreen(BRect rect) const;

    uint32 ResizingMode() const { return fResizingMode; }
    void SetResizingMode(uint32 mode) { fResizingMode = mode; }
    uint32 Flags() const { return fFlags; }
    void SetFlags(uint32 flags) { fFlags = flags; }

    void Hide();
    void Show();
    bool IsHidden() const;

    // --- Hooks.
    virtual void AttachedToWindow();
    virtual void AllAttached();
    virtual void DetachedFromWindow();
    virtual void AllDetached();
    // Draws the part `update` (in the view's coordinates); the clipping region is set to
    // what needs drawing, and the view has already been filled with its view colour.
    virtual void Draw(BRect update);
    virtual void MouseDown(BPoint where);
    virtual void MouseUp(BPoint where);
    virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
    // The default moves the focus on Tab (back with Shift) among B_NAVIGABLE views.
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void KeyUp(const char* bytes, int32 numBytes);
    // With B_FRAME_EVENTS, after the frame changed.
    virtual void FrameMoved(BPoint parentWhere);
    virtual void FrameResized(float width, float height);
    virtual void WindowActivated(bool active);
    virtual void MakeFocus(bool focused = true);
    virtual void TargetedByScrollView(BScrollView* scrollView);
    void MessageReceived(BMessage* message) override;

    bool IsFocus() const;

    // --- Colours and drawing state.
    void SetViewColor(rgb_color color);
    void SetViewColor(uchar red, uchar green, uchar blue, uchar alpha = 255);
    rgb_color ViewColor() const { return fViewColor; }
    void SetHighColor(rgb_color color) { fHighColor = color; }
    void SetHighColor(uchar red, uchar green, uchar blue, uchar alpha = 255);
    rgb_color HighColor() const { return fHighColor; }
    void SetLowColor(rgb_color color) { fLowColor = color; }
    void SetLowColor(uchar red, uchar green, uchar blue, uchar alpha = 255);
    rgb_color LowColor() const { return fLowColor; }
    void SetDrawingMode(drawing_mode mode) { fDrawingMode = mode; }
    drawing_mode DrawingMode() const { return fDrawingMode; }
    void SetPenSize(float size) { fPenSize = size > 0 ? size : 1; }
    float PenSize() const { return fPenSize; }
    void MovePenTo(BPoint where) { fPen = where; }
    void MovePenTo(float x, float y) { fPen = BPoint(x, y); }
    void MovePenBy(float dx, float dy) { fPen += BPoint(dx, dy); }
    BPoint PenLocation() const { return fPen; }

    void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
    void GetFont(BFont* font) const;
    void SetFontSize(float size);
    void GetFontHeight(font_height* height) const;
    float StringWidth(const char* string) const;
    float StringWidth(const char* string, int32 length) const;

    // --- Drawing. Shapes take the pattern's colours (B_SOLID_HIGH: the high colour).
    // Outside Draw the pixels go to the window at once and show at the next Flush (the
    // window flushes when it runs out of messages and in GetMouse).
    void StrokeLine(BPoint to, const pattern& fill = B_SOLID_HIGH);
    void StrokeLine(BPoint from, BPoint to, const pattern& fill = B_SOLID_HIGH);
    void StrokeRect(BRect rect, const pattern& fill = B_SOLID_HIGH);
    void FillRect(BRect rect, const pattern& fill = B_SOLID_HIGH);
    void FillRegion(BRegion* region, const pattern& fill = B_SOLID_HIGH);
    void InvertRect(BRect rect);
    // Text with its baseline at the pen, which then moves on by the text's width. Text
    // is shaped by pango: complex scripts, right-to-left runs and fonts that fall back
    // for missing characters all show as they should. Text is blended over what lies
    // below in either drawing mode.
    void DrawString(const char* string, BPoint where);
    void DrawString(const char* string);
    void DrawString(const char* string, int32 length, BPoint where);
    void DrawString(const char* string, int32 length);
    // The bitmap's left-top at the point (the pen when none is given).
    void DrawBitmap(const BBitmap* bitmap);
    void DrawBitmap(const BBitmap* bitmap, BPoint where);

    void Invalidate();
    void Invalidate(BRect rect);
    void Invalidate(const BRegion* region);
    void Flush() const;
    void Sync() const;

    // --- Clipping. The region (in the view's coordinates) further limits all drawing
    // until it is constrained again; null lifts it. It lasts until the end of the update
    // in which it was set, so that drawing after an update is clipped only to the view.
    void ConstrainClippingRegion(BRegion* region);
    // What drawing reaches now: the visible part of the view (inside the update being
    // drawn, if any) within the constraint.
    void GetClippingRegion(BRegion* region) const;

    // --- Input and focus.
    // The pointer in the view's coordinates and the buttons held, as they are now. Draws
    // what is dirty and flushes the window first, so a polling loop shows what it drew
    // and what it invalidated is redrawn; the views' colours, pens and fonts are the
    // loop's again afterwards.
    void GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue = true);
    // Shows the outline of a rectangle (in the view's coordinates, inverting the pixels
    // under it) that follows the pointer (B_TRACK_WHOLE_RECT) or whose right-bottom corner
    // does (B_TRACK_RECT_CORNER), moved each time GetMouse looks at the pointer, until
    // EndRectTracking puts the pixels back.
    void BeginRectTracking(BRect rect, uint32 how = B_TRACK_WHOLE_RECT);
    void EndRectTracking();
    bool IsRectTracking() const { return fTracking; }
    // Where the outline is now, in the view's coordinates.
    BRect TrackingRect() const { return fTrackingRect; }

private:
    friend class BWindow;

    void AttachTo(BWindow* window);
    void DetachFrom();
    void LayoutChildren(float dx, float dy);
    void ApplyParentResize(float dx, float dy);
    void SetFrame(BRect frame);
    BPoint WindowOffset() const;
    // The pointer on the screen of the view's window.
    PointerState Pointer() const;
    // The window pixels the view covers, within every ancestor and without its visible
    // children (unless B_DRAW_ON_CHILDREN).
    BRegion VisibleRegion() const;
    BRegion FrameRegionInWindow() const;
    // The pixels drawing may touch now, in window coordinates.
    BRegion DrawingRegion() const;
    BView* ViewAt(BPoint windowPoint);
    void CollectNavigable(std::vector<BView*>& views);
    void CollectTree(std::vector<BView*>& views);

    // Drawing helpers (ViewDrawing.cpp). PaintWith runs `paint` on the window's pixels,
    // clipped to what drawing may reach now, and notes `extent` (window pixels) as drawn.
    void PaintWith(const clipping_rect& extent,
                   const std::function<void(struct _cairo*)>& paint) const;
    void FillPixels(const BRegion& pixels, const pattern& fill) const;
    // Rectangle tracking (ViewDrawing.cpp): draws the outline at the rectangle and puts
    // back what lay under it.
    void ShowTracking(BRect rect);
    void HideTracking();
    void MoveTracking(BPoint pointer);
    // The window offset in whole pixels, for regions kept in view coordinates.
    void PixelOffset(int32* dx, int32* dy) const;

    BWindow* fWindow = nullptr;
    BView* fParent = nullptr;
    std::vector<BView*> fChildren;

    BRect fFrame;
    BPoint fOrigin;
    uint32 fResizingMode;
    uint32 fFlags;
    int32 fHideLevel = 0;

    rgb_color fViewColor = {255, 255, 255, 255};
    rgb_color fHighColor = {0, 0, 0, 255};
    rgb_color fLowColor = {255, 255, 255, 255};
    drawing_mode fDrawingMode = B_OP_COPY;
    float fPenSize = 1;
    BPoint fPen;
    BFont fFont;

    // The constraint, in the view's coordinates, and the part of the window being
    // updated while Draw runs (null otherwise).
    std::unique_ptr<BRegion> fConstraint;
    const BRegion* fUpdateRegion = nullptr;

    bool fTracking = false;
    BRect fTrackingRect;
    BRect fTrackingStartRect;
    BPoint fTrackingStart;
    uint32 fTrackingMode = B_TRACK_WHOLE_RECT;
    // The pixels under the outline shown, as byte offsets into that surface's data.
    std::shared_ptr<DisplaySurface> fTrackingSurface;
    std::vector<std::pair<size_t, uint32>> fTrackingSaved;
};

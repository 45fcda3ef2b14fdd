/*
 * Keeps views in a tree of nested frames and ties that tree to a window: attaching, moving,
 * scrolling, hiding, finding the view under a point and passing the focus on. Each view stores its
 * frame in its parent's coordinates and its scroll position in fOrigin, and coordinate conversions
 * add up these two along the parent chain. Changes of geometry or visibility compute the area
 * touched in window coordinates and invalidate it there, so nothing is drawn at once. Clipping
 * starts from the same regions, narrowed by children, the update under way and the caller's
 * constraint. The rectangle tracking at the end draws a moving outline for loops that poll the
 * mouse.
 */
#include "platform/interface/View.h"

#include "platform/app/Message.h"
#include "platform/display/DisplayServer.h"
#include "platform/interface/Window.h"
#include "platform/kernel/TypeConstants.h"

#include <algorithm>
#include <cstring>

// Sections: construction and the tree, geometry, conversions, hooks, state, clipping
// regions, input and focus. Drawing is in ViewDrawing.cpp.

// --- Construction and the tree.

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name), fFrame(frame), fResizingMode(resizingMode), fFlags(flags)
{
}

// Unlinks itself first, while its children still exist and can be detached from the window with
// it. A view owns its children: each is removed before it is deleted, so its own destructor finds
// no parent and does not touch this list again.
BView::~BView()
{
    if (fParent != nullptr)
        fParent->RemoveChild(this);
    while (!fChildren.empty()) {
        BView* child = fChildren.back();
        RemoveChild(child);
        delete child;
    }
}

void BView::AddChild(BView* child, BView* before)
{
    // A view has one parent at a time, so a child that still has one is ignored and must be
    // removed from there first.
    if (child == nullptr || child->fParent != nullptr || child == this)
        return;
    // A null `before`, or one that is not a child here, is not found, which makes the position the
    // end of the list: the child is appended and drawn on top.
    auto position = std::find(fChildren.begin(), fChildren.end(), before);
    fChildren.insert(position, child);
    child->fParent = this;
    // In a tree without a window this waits until the tree itself is attached, when AttachTo goes
    // down through the children.
    if (fWindow != nullptr) {
        child->AttachTo(fWindow);
        child->Invalidate();
    }
}

bool BView::RemoveChild(BView* child)
{
    auto found = std::find(fChildren.begin(), fChildren.end(), child);
    if (child == nullptr || found == fChildren.end())
        return false;
    if (fWindow != nullptr) {
        // What the child covered shows the parent again.
        BRegion covered = child->FrameRegionInWindow();
        // The region is taken before this and the child is still linked here, because both its
        // place in the window and the invalidation depend on the parent and window pointers.
        child->DetachFrom();
        fWindow->Invalidate(covered);
    }
    // Searched for again because the detach hooks may have changed the list, which would leave the
    // earlier iterator invalid.
    fChildren.erase(std::find(fChildren.begin(), fChildren.end(), child));
    child->fParent = nullptr;
    return true;
}

bool BView::RemoveSelf()
{
    if (fParent == nullptr)
        return false;
    return fParent->RemoveChild(this);
}

BView* BView::ChildAt(int32 index) const
{
    if (index < 0 || size_t(index) >= fChildren.size())
        return nullptr;
    return fChildren[size_t(index)];
}

BView* BView::NextSibling() const
{
    if (fParent == nullptr)
        return nullptr;
    auto& siblings = fParent->fChildren;
    auto found = std::find(siblings.begin(), siblings.end(), this);
    return found == siblings.end() || found + 1 == siblings.end() ? nullptr : *(found + 1);
}

BView* BView::PreviousSibling() const
{
    if (fParent == nullptr)
        return nullptr;
    auto& siblings = fParent->fChildren;
    auto found = std::find(siblings.begin(), siblings.end(), this);
    return found == siblings.begin() || found == siblings.end() ? nullptr : *(found - 1);
}

// Looks at this view first, then depth first through the children in order, so among equal names
// the outermost and earliest on that path wins.
BView* BView::FindView(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    if (Name() != nullptr && std::strcmp(Name(), name) == 0)
        return const_cast<BView*>(this);
    for (BView* child : fChildren) {
        if (BView* found = child->FindView(name))
            return found;
    }
    return nullptr;
}

// The window pointer and the handler are set before the first hook, so that hook can already use
// the window. AllAttached comes after the children, so it can count on the whole subtree being
// attached.
void BView::AttachTo(BWindow* window)
{
    fWindow = window;
    window->AddHandler(this);
    AttachedToWindow();
    for (BView* child : fChildren)
        child->AttachTo(window);
    AllAttached();
}

// Runs children first, the reverse of attaching. fWindow is cleared last, because the hooks and
// the two calls on the window still need it.
void BView::DetachFrom()
{
    for (BView* child : fChildren)
        child->DetachFrom();
    DetachedFromWindow();
    AllDetached();
    fWindow->ViewDetached(this);
    fWindow->RemoveHandler(this);
    fWindow = nullptr;
}

// --- Geometry.

BRect BView::Bounds() const
{
    // The frame's size, placed at the scroll position. A frame from (10, 10) to (109, 59) scrolled
    // to (0, 20) has bounds from (0, 20) to (99, 69).
    return BRect(fOrigin.x, fOrigin.y, fOrigin.x + fFrame.Width(), fOrigin.y + fFrame.Height());
}

void BView::SetFrame(BRect frame)
{
    BRegion before;
    // The old area has to be taken before fFrame changes; joined with the new one it covers both
    // what is uncovered and what is newly covered. A view without a parent just stores the frame.
    if (fWindow != nullptr && fParent != nullptr)
        before = FrameRegionInWindow();
    fFrame = frame;
    if (fWindow != nullptr && fParent != nullptr) {
        before.Include(&static_cast<const BRegion&>(FrameRegionInWindow()));
        fWindow->Invalidate(before);
    }
}

void BView::MoveTo(BPoint where)
{
    if (where == fFrame.LeftTop())
        return;
    SetFrame(fFrame.OffsetToCopy(where.x, where.y));
    if (fFlags & B_FRAME_EVENTS)
        FrameMoved(where);
}

void BView::MoveBy(float dx, float dy)
{
    MoveTo(fFrame.LeftTop() + BPoint(dx, dy));
}

// Children are laid out by the difference in size, so it is worked out before the frame changes.
// The hook runs last and finds the children in their new places.
void BView::ResizeTo(float width, float height)
{
    float dx = width - fFrame.Width();
    float dy = height - fFrame.Height();
    if (dx == 0 && dy == 0)
        return;
    BRect frame = fFrame;
    frame.right = frame.left + width;
    frame.bottom = frame.top + height;
    SetFrame(frame);
    LayoutChildren(dx, dy);
    if (fFlags & B_FRAME_EVENTS)
        FrameResized(width, height);
}

void BView::ResizeBy(float dx, float dy)
{
    ResizeTo(fFrame.Width() + dx, fFrame.Height() + dy);
}

void BView::LayoutChildren(float dx, float dy)
{
    // Copy: a child's hooks may add or remove views.
    std::vector<BView*> children = fChildren;
    for (BView* child : children)
        child->ApplyParentResize(dx, dy);
}

namespace {

// How far an edge that follows `mode` moves when its parent grows by `delta`.
float EdgeShift(uint32 mode, float delta)
{
    // An edge with mode 2 follows the parent's far edge, one with mode 3 follows its centre, and
    // others keep their distance from the left or top.
    switch (mode) {
    case 2:
        return delta;
    case 3:
        return delta / 2;
    default:
        return 0;
    }
}

} // namespace

void BView::ApplyParentResize(float dx, float dy)
{
    // Four bits for each edge. If the parent grows by 20 and just the right edge has mode 2, the
    // view becomes 20 wider; if left and right both have it, the view moves by 20 and keeps its
    // width.
    uint32 mode = fResizingMode;
    float left = EdgeShift((mode >> 12) & 0xf, dx);
    float right = EdgeShift((mode >> 8) & 0xf, dx);
    float top = EdgeShift((mode >> 4) & 0xf, dy);
    float bottom = EdgeShift(mode & 0xf, dy);
    if (left != 0 || top != 0)
        MoveTo(fFrame.left + left, fFrame.top + top);
    // Moving first does no harm to this sum, since MoveTo keeps the width and height it starts
    // from.
    if (right - left != 0 || bottom - top != 0)
        ResizeTo(fFrame.Width() + right - left, fFrame.Height() + bottom - top);
}

void BView::ScrollTo(BPoint where)
{
    if (where == fOrigin)
        return;
    // Children need no update of their own: their place in the window is worked out through this
    // origin. The whole frame is invalidated, which includes their areas.
    fOrigin = where;
    if (fWindow != nullptr)
        fWindow->Invalidate(FrameRegionInWindow());
}

void BView::ScrollBy(float dx, float dy)
{
    ScrollTo(fOrigin + BPoint(dx, dy));
}

// --- Conversions.

BPoint BView::ConvertToParent(BPoint point) const
{
    // The scroll position is the view's top left corner in its own coordinates, so that point
    // lands on the frame's corner in the parent.
    return point - fOrigin + fFrame.LeftTop();
}

BRect BView::ConvertToParent(BRect rect) const
{
    BPoint delta = fFrame.LeftTop() - fOrigin;
    return rect.OffsetByCopy(delta.x, delta.y);
}

BPoint BView::ConvertFromParent(BPoint point) const
{
    return point - fFrame.LeftTop() + fOrigin;
}

BRect BView::ConvertFromParent(BRect rect) const
{
    BPoint delta = fOrigin - fFrame.LeftTop();
    return rect.OffsetByCopy(delta.x, delta.y);
}

BPoint BView::WindowOffset() const
{
    // The top view's frame is the window's bounds, so the chain ends in window coordinates.
    BPoint offset;
    // Each step is the same shift as ConvertToParent. For a view at (10, 5) in a top view at (0,
    // 0) scrolled to (0, 20), the offset is (10, -15), and the view's point (3, 30) is at (13, 15)
    // in the window.
    for (const BView* view = this; view != nullptr; view = view->fParent)
        offset += view->fFrame.LeftTop() - view->fOrigin;
    return offset;
}

BPoint BView::ConvertToWindow(BPoint point) const
{
    return point + WindowOffset();
}

BRect BView::ConvertToWindow(BRect rect) const
{
    BPoint offset = WindowOffset();
    return rect.OffsetByCopy(offset.x, offset.y);
}

BPoint BView::ConvertFromWindow(BPoint point) const
{
    return point - WindowOffset();
}

BRect BView::ConvertFromWindow(BRect rect) const
{
    BPoint offset = WindowOffset();
    return rect.OffsetByCopy(-offset.x, -offset.y);
}

BPoint BView::ConvertToScreen(BPoint point) const
{
    BPoint inWindow = ConvertToWindow(point);
    // Without a window, window coordinates stand in for screen coordinates, here and in the way
    // back.
    return fWindow == nullptr ? inWindow : inWindow + fWindow->Frame().LeftTop();
}

BRect BView::ConvertToScreen(BRect rect) const
{
    // Just the corner is converted. There is no scaling, so the size carries over unchanged.
    BPoint leftTop = ConvertToScreen(rect.LeftTop());
    return rect.OffsetToCopy(leftTop.x, leftTop.y);
}

BPoint BView::ConvertFromScreen(BPoint point) const
{
    BPoint inWindow = fWindow == nullptr ? point : point - fWindow->Frame().LeftTop();
    return ConvertFromWindow(inWindow);
}

BRect BView::ConvertFromScreen(BRect rect) const
{
    BPoint leftTop = ConvertFromScreen(rect.LeftTop());
    return rect.OffsetToCopy(leftTop.x, leftTop.y);
}

void BView::Hide()
{
    // Hides are counted, and the view shows again after as many calls of Show. Only the step from
    // zero to one changes anything on the screen.
    if (fHideLevel++ == 0 && fWindow != nullptr) {
        BRegion covered = FrameRegionInWindow();
        if (fWindow->fFocus != nullptr) {
            // If the focus is on this view or somewhere below it, the window is left without a
            // focus, so keys do not go to a view that cannot be seen.
            for (BView* view = fWindow->fFocus; view != nullptr; view = view->fParent)
                if (view == this)
                    fWindow->SetFocus(nullptr);
        }
        fWindow->Invalidate(covered);
    }
}

void BView::Show()
{
    // A Show without an earlier Hide does nothing; the count does not fall below zero.
    if (fHideLevel > 0 && --fHideLevel == 0)
        Invalidate();
}

// A view whose own count is zero is still hidden when an ancestor is.
bool BView::IsHidden() const
{
    for (const BView* view = this; view != nullptr; view = view->fParent)
        if (view->fHideLevel > 0)
            return true;
    return false;
}

// --- Hooks: the defaults do nothing unless said otherwise.

void BView::AttachedToWindow() {}
void BView::AllAttached() {}
void BView::DetachedFromWindow() {}
void BView::AllDetached() {}
void BView::Draw(BRect) {}
void BView::MouseDown(BPoint) {}
void BView::MouseUp(BPoint) {}
void BView::MouseMoved(BPoint, uint32, const BMessage*) {}
void BView::KeyUp(const char*, int32) {}
void BView::FrameMoved(BPoint) {}
void BView::FrameResized(float, float) {}
void BView::WindowActivated(bool) {}
void BView::TargetedByScrollView(BScrollView*) {}

void BView::KeyDown(const char* bytes, int32 numBytes)
{
    if (fWindow == nullptr || numBytes != 1 || bytes[0] != B_TAB)
        return;
    const BMessage* message = fWindow->CurrentMessage();
    int32 modifiers = 0;
    if (message != nullptr)
        message->FindInt32("modifiers", &modifiers);
    // Tab together with the command or option key is left alone, so the focus stays where it is.
    if (modifiers & (B_COMMAND_KEY | B_OPTION_KEY))
        return;
    fWindow->MoveFocus((modifiers & B_SHIFT_KEY) != 0);
}

void BView::MessageReceived(BMessage* message)
{
    // A wheel turned over a view that does not scroll itself scrolls whatever holds it,
    // such as a scroll view.
    if (message->what == B_MOUSE_WHEEL_CHANGED && fParent != nullptr) {
        fParent->MessageReceived(message);
        return;
    }
    BHandler::MessageReceived(message);
}

void BView::MakeFocus(bool focused)
{
    if (fWindow == nullptr)
        return;
    if (focused) {
        if (fWindow->fFocus != this)
            fWindow->SetFocus(this);
    } else if (fWindow->fFocus == this) {
        // Giving up the focus has an effect just for the view that holds it, so a late call cannot
        // take it from another view.
        fWindow->SetFocus(nullptr);
    }
}

bool BView::IsFocus() const
{
    return fWindow != nullptr && fWindow->fFocus == this;
}

// Gathers views parent first and then children in list order. A hidden view ends the search on its
// branch, so nothing beneath it is collected either.
void BView::CollectNavigable(std::vector<BView*>& views)
{
    if (fHideLevel > 0)
        return;
    if (fFlags & B_NAVIGABLE)
        views.push_back(this);
    for (BView* child : fChildren)
        child->CollectNavigable(views);
}

// --- State.

void BView::SetViewColor(rgb_color color)
{
    // The view colour fills the background, so a change needs a redraw. The high and low colours
    // below affect just later drawing calls and ask for none.
    if (fViewColor == color)
        return;
    fViewColor = color;
    Invalidate();
}

void BView::SetViewColor(uchar red, uchar green, uchar blue, uchar alpha)
{
    SetViewColor(make_color(red, green, blue, alpha));
}

void BView::SetHighColor(uchar red, uchar green, uchar blue, uchar alpha)
{
    fHighColor = make_color(red, green, blue, alpha);
}

void BView::SetLowColor(uchar red, uchar green, uchar blue, uchar alpha)
{
    fLowColor = make_color(red, green, blue, alpha);
}

// A partial mask copies just the parts it names and keeps the rest of the present font: with the
// size bit alone, family and style stay. No redraw is asked for, which is left to the caller.
void BView::SetFont(const BFont* font, uint32 mask)
{
    if (font == nullptr)
        return;
    if ((mask & B_FONT_ALL) == B_FONT_ALL) {
        fFont = *font;
        return;
    }
    if (mask & B_FONT_FAMILY_AND_STYLE) {
        font_family family;
        font_style style;
        font->GetFamilyAndStyle(&family, &style);
        fFont.SetFamilyAndStyle(family, style);
    }
    if (mask & B_FONT_SIZE)
        fFont.SetSize(font->Size());
}

void BView::GetFont(BFont* font) const
{
    if (font != nullptr)
        *font = fFont;
}

void BView::SetFontSize(float size)
{
    fFont.SetSize(size);
}

void BView::GetFontHeight(font_height* height) const
{
    fFont.GetHeight(height);
}

float BView::StringWidth(const char* string) const
{
    return fFont.StringWidth(string);
}

float BView::StringWidth(const char* string, int32 length) const
{
    return fFont.StringWidth(string, length);
}

// --- Clipping regions.

BRegion BView::FrameRegionInWindow() const
{
    // The frame within every ancestor's frame: what the view and its children may cover.
    BRegion region(ConvertToWindow(Bounds()));
    // Each ancestor clips in turn, so a view scrolled partly out of its parent gives just the part
    // inside, and one wholly outside gives an empty region.
    for (const BView* view = fParent; view != nullptr; view = view->fParent) {
        BRegion ancestor(view->ConvertToWindow(view->Bounds()));
        region.IntersectWith(&ancestor);
    }
    return region;
}

// Takes away the areas of children that are not hidden themselves, so a parent does not paint over
// them, unless the flag asks for that. Overlapping siblings are not taken away.
BRegion BView::VisibleRegion() const
{
    if (fWindow == nullptr || IsHidden())
        return BRegion();
    BRegion region = FrameRegionInWindow();
    if (!(fFlags & B_DRAW_ON_CHILDREN)) {
        for (const BView* child : fChildren) {
            if (child->fHideLevel == 0)
                region.Exclude(child->ConvertToWindow(child->Bounds()));
        }
    }
    return region;
}

BRegion BView::DrawingRegion() const
{
    BRegion region = VisibleRegion();
    // While an update is under way, drawing is kept to the part being updated. Both regions are in
    // window coordinates and can be intersected directly.
    if (fUpdateRegion != nullptr)
        region.IntersectWith(fUpdateRegion);
    if (fConstraint) {
        // The constraint is kept in view coordinates.
        BRegion constraint = *fConstraint;
        // Worked out at each call, so the constraint keeps its place in the view's content when
        // the view scrolls or moves.
        int32 dx, dy;
        PixelOffset(&dx, &dy);
        constraint.OffsetBy(dx, dy);
        region.IntersectWith(&constraint);
    }
    return region;
}

void BView::ConstrainClippingRegion(BRegion* region)
{
    if (region == nullptr) {
        fConstraint.reset();
        return;
    }
    // Stores a copy, so the caller may change or delete its region afterwards.
    fConstraint = std::make_unique<BRegion>(*region);
}

void BView::GetClippingRegion(BRegion* region) const
{
    if (region == nullptr)
        return;
    *region = DrawingRegion();
    // The region was built in window coordinates; the negative offset turns it back into the
    // view's own.
    int32 dx, dy;
    PixelOffset(&dx, &dy);
    region->OffsetBy(-dx, -dy);
}

// --- Input and focus.

BView* BView::ViewAt(BPoint windowPoint)
{
    // A point outside this view ends the search here, so a child's part that sticks out of its
    // parent cannot be hit.
    if (fHideLevel > 0 || !ConvertToWindow(Bounds()).Contains(windowPoint))
        return nullptr;
    // Children drawn later lie on top.
    for (auto child = fChildren.rbegin(); child != fChildren.rend(); ++child) {
        if (BView* found = (*child)->ViewAt(windowPoint))
            return found;
    }
    return this;
}

namespace {

// What GetMouse saves of one view's drawing state around an update. The entries line up by index
// with the list of views they were taken from.
struct DrawingState
{
    rgb_color high, low;
    drawing_mode mode;
    float penSize;
    BPoint pen;
    BFont font;
};

} // namespace

void BView::CollectTree(std::vector<BView*>& views)
{
    views.push_back(this);
    for (BView* child : fChildren)
        child->CollectTree(views);
}

void BView::GetMouse(BPoint* location, uint32* buttons, bool)
{
    // A loop that polls the mouse keeps the window from its update messages; what it
    // invalidated (the outline it drew a moment ago) is redrawn here, so it does not stay.
    // The loop goes on drawing with the state it set up, whatever Draw sets meanwhile.
    if (fWindow != nullptr) {
        std::vector<BView*> views;
        fWindow->fTopView->CollectTree(views);
        std::vector<DrawingState> states;
        for (BView* view : views)
            states.push_back({view->fHighColor, view->fLowColor, view->fDrawingMode, view->fPenSize,
                              view->fPen, view->fFont});
        // The outline is taken away before the views redraw, so that they do not draw over it and
        // upset its removal later. MoveTracking below shows it again at the new place.
        if (fTracking)
            HideTracking();
        fWindow->UpdateIfNeeded();
        // A Draw hook may remove views from the tree. The tree is collected again and the old
        // pointers are just compared with it, so a view that has gone is skipped without being
        // touched.
        std::vector<BView*> after;
        fWindow->fTopView->CollectTree(after);
        for (size_t i = 0; i < views.size(); i++) {
            if (std::find(after.begin(), after.end(), views[i]) == after.end())
                continue;
            BView* view = views[i];
            view->fHighColor = states[i].high;
            view->fLowColor = states[i].low;
            view->fDrawingMode = states[i].mode;
            view->fPenSize = states[i].penSize;
            view->fPen = states[i].pen;
            view->fFont = states[i].font;
        }
    }
    PointerState pointer = Pointer();
    BPoint where = ConvertFromScreen(BPoint(pointer.x, pointer.y));
    if (fTracking)
        MoveTracking(where);
    if (fWindow != nullptr)
        fWindow->Flush();
    if (location != nullptr)
        *location = where;
    if (buttons != nullptr)
        *buttons = pointer.buttons;
}

PointerState BView::Pointer() const
{
    // A view without a window can still be asked for the mouse and then uses the default display.
    return fWindow != nullptr ? fWindow->fDisplay->Pointer() : DisplayServer::Default().Pointer();
}

void BView::BeginRectTracking(BRect rect, uint32 how)
{
    // One outline at a time for each view: an earlier one is removed before the new start values
    // replace those it was drawn with.
    if (fTracking)
        EndRectTracking();
    PointerState pointer = Pointer();
    fTracking = true;
    fTrackingMode = how;
    fTrackingStartRect = rect;
    fTrackingStart = ConvertFromScreen(BPoint(pointer.x, pointer.y));
    // Called for a click, the outline moves from where the click was, wherever the
    // pointer has gone since.
    const BMessage* message = fWindow != nullptr ? fWindow->CurrentMessage() : nullptr;
    const void* data = nullptr;
    ssize_t size = 0;
    // The point is used just when it is exactly two floats, as it is read straight from the
    // message's bytes. It is in window coordinates, unlike the pointer position above, hence the
    // other conversion.
    if (message != nullptr && (message->what == B_MOUSE_DOWN || message->what == B_MOUSE_MOVED) &&
        message->FindData("where", B_POINT_TYPE, &data, &size) == B_OK &&
        size == sizeof(float) * 2) {
        const float* where = static_cast<const float*>(data);
        fTrackingStart = ConvertFromWindow(BPoint(where[0], where[1]));
    }
    // Shows the outline at once. When the rectangle is dragged whole, the start point gives a
    // shift of zero, so it first appears just where the caller put it.
    MoveTracking(fTrackingStart);
    if (fWindow != nullptr)
        fWindow->Flush();
}

void BView::EndRectTracking()
{
    // Calling this without a tracking under way is allowed and does nothing.
    if (!fTracking)
        return;
    HideTracking();
    fTracking = false;
    if (fWindow != nullptr)
        fWindow->Flush();
}

void BView::MoveTracking(BPoint pointer)
{
    // Starts from the original rectangle each time and not from the last one shown, so rounding
    // does not add up over a long drag.
    BRect rect = fTrackingStartRect;
    if (fTrackingMode == B_TRACK_RECT_CORNER) {
        // The left and top edges stay put. With left at 20 and the pointer at x 5, the swap below
        // gives a rectangle from 5 to 20.
        rect.right = pointer.x;
        rect.bottom = pointer.y;
        // A corner dragged past the opposite one still gives a rectangle.
        rect = BRect(std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                     std::max(rect.left, rect.right), std::max(rect.top, rect.bottom));
    } else {
        // The whole rectangle shifts by the pointer's way since the start: from (50, 50) to (60,
        // 45) it moves 10 right and 5 up.
        rect.OffsetBy(pointer.x - fTrackingStart.x, pointer.y - fTrackingStart.y);
    }
    // The old outline has to go before the new one is shown, or both would stay on the screen.
    HideTracking();
    ShowTracking(rect);
}

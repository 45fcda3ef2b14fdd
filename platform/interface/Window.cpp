/*
 * Ties a looper, a tree of views and the display server together as one window on the screen. The
 * display posts input as messages, and DispatchMessage turns them into calls on views or into
 * changes of the frame and the active state. Invalidate and NoteDrawn collect what needs drawing
 * or presenting and share one pending update message, which brings the work to the window's
 * thread. Views draw into a pixel surface, and Flush hands the display the box of pixels that
 * changed. Static initialization also registers the window hooks with the application kit.
 */
#include "platform/interface/Window.h"

#include "platform/app/AppDefs.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/display/DisplayServer.h"
#include "platform/interface/Cursor.h"
#include "platform/interface/DisplayClipboard.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/View.h"
#include "platform/kernel/TypeConstants.h"

#include <cctype>
#include <cmath>
#include <cstring>

// Sections: construction, showing, frame and title, views and focus, updates, input,
// hooks.

namespace {

// Asks the window's thread to draw what is dirty.
constexpr uint32 kUpdateMessage = FourCC("_UPD");

// Edges are inclusive, so the count is one more than the rounded extent: 99 gives 100 pixels, and
// 0 still gives 1.
int32 PixelCount(float extent)
{
    return int32(std::floor(extent + 0.5f)) + 1;
}

// Floor after adding a half rounds negative coordinates the same way as positive ones: -1.2 gives
// -1 and -1.7 gives -2, where a plain cast would give -1 for both.
int32 NearestPixel(float coordinate)
{
    return int32(std::floor(coordinate + 0.5f));
}

bool FindPoint(const BMessage* message, const char* name, BPoint* point)
{
    const void* data = nullptr;
    ssize_t size = 0;
    // The data is read as two floats below, so any other size is refused; on failure the caller's
    // point keeps its value.
    if (message->FindData(name, B_POINT_TYPE, &data, &size) != B_OK || size != sizeof(float) * 2)
        return false;
    const float* values = static_cast<const float*>(data);
    *point = BPoint(values[0], values[1]);
    return true;
}

// Smallest box around both. An empty box has left > right or top > bottom and must be passed over:
// merging {0, 0, -1, -1} with {10, 10, 20, 20} by min and max alone would give {0, 0, 20, 20}.
clipping_rect Union(const clipping_rect& a, const clipping_rect& b)
{
    if (a.left > a.right || a.top > a.bottom)
        return b;
    if (b.left > b.right || b.top > b.bottom)
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The application kit learns from here which loopers are windows, how to set the cursor
// and where the desktop's clipboard is; every program with windows links this file.
DisplayClipboard sDesktopClipboard;

bool InstallInterfaceHooks()
{
    BApplication::SetWindowCast([](BLooper* looper) { return dynamic_cast<BWindow*>(looper); });
    BApplication::SetCursorHook(set_display_cursor);
    BClipboard::SetSystemBridge(&sDesktopClipboard);
    return true;
}

// The initializer exists to run the function before main. It must stay below sDesktopClipboard,
// because objects in one file are constructed in the order they are defined.
const bool sHooksInstalled = InstallInterfaceHooks();

} // namespace

// --- Construction.

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32)
    : BLooper(title), fFrame(frame), fTitle(title != nullptr ? title : ""), fType(type),
      fFlags(flags), fDisplay(DisplayServer::Shared())
{
    fSurface =
        std::make_shared<DisplaySurface>(PixelCount(frame.Width()), PixelCount(frame.Height()));
    // The top view spans the whole content and is the parent of the views added through AddChild.
    // Lookups and input treat it as bare background and do not hand it out.
    fTopView = new BView(Bounds(), nullptr, B_FOLLOW_ALL_SIDES, 0);
    fTopView->AttachTo(this);

    DisplayWindowShape shape;
    shape.title = fTitle;
    shape.left = NearestPixel(frame.left);
    shape.top = NearestPixel(frame.top);
    // Taken from the surface rather than the frame, so that the display's window and the pixel
    // buffer have the same size.
    shape.width = fSurface->Width();
    shape.height = fSurface->Height();
    shape.resizable = !(flags & B_NOT_RESIZABLE) && type != B_MODAL_WINDOW;
    shape.decorated = type != B_BORDERED_WINDOW;
    // The server posts from its own thread; posting only queues, it never waits.
    fDisplayId =
        fDisplay->CreateWindow(shape, [this](BMessage& message) { PostMessage(&message); });
}

BWindow::~BWindow()
{
    // After Quit the id is already -1, so the display's window is not destroyed a second time
    // here.
    if (fDisplayId != -1)
        fDisplay->DestroyWindow(fDisplayId);
    fTopView->DetachFrom();
    delete fTopView;
}

void BWindow::Quit()
{
    // The display must stop posting before the looper goes.
    if (fDisplayId != -1) {
        fDisplay->DestroyWindow(fDisplayId);
        fDisplayId = -1;
    }
    // This can delete the window, so no member may be touched after it.
    BLooper::Quit();
}

bool BWindow::QuitRequested()
{
    return true;
}

// --- Showing.

void BWindow::Show()
{
    // The level starts at 1, so the first Show brings it to 0 and the window appears. Show on a
    // visible window leaves it at 0, so surplus calls do not build up against a later Hide.
    if (fShowLevel > 0 && --fShowLevel == 0) {
        if (fDisplayId != -1)
            fDisplay->ShowWindow(fDisplayId);
        // UpdateIfNeeded discards the dirty region while the window is hidden, so the whole
        // content has to be marked again.
        Invalidate(BRegion(Bounds()));
    }
    // Independent of the level: if Hide came before the first Show, the level only drops from 2 to
    // 1, yet the thread starts.
    if (!fRunning) {
        fRunning = true;
        Run();
    }
}

void BWindow::Hide()
{
    // Only the step from 0 to 1 reaches the display; deeper hides just count.
    if (fShowLevel++ == 0 && fDisplayId != -1)
        fDisplay->HideWindow(fDisplayId);
}

void BWindow::Activate(bool active)
{
    // A false argument does nothing. fActive is not set here either: it changes when a
    // B_WINDOW_ACTIVATED message arrives.
    if (active && fDisplayId != -1)
        fDisplay->ActivateWindow(fDisplayId);
}

// --- Frame and title.

BRect BWindow::Bounds() const
{
    return BRect(0, 0, fFrame.Width(), fFrame.Height());
}

void BWindow::MoveTo(BPoint where)
{
    if (where == fFrame.LeftTop())
        return;
    // The frame is updated first, so a B_WINDOW_MOVED message carrying this same position is
    // dropped in DispatchMessage and FrameMoved is not called twice for it.
    fFrame.OffsetTo(where);
    if (fDisplayId != -1)
        fDisplay->MoveWindow(fDisplayId, NearestPixel(where.x), NearestPixel(where.y));
    FrameMoved(where);
}

void BWindow::MoveBy(float dx, float dy)
{
    MoveTo(fFrame.LeftTop() + BPoint(dx, dy));
}

void BWindow::ResizeTo(float width, float height)
{
    width = std::max(width, 0.0f);
    height = std::max(height, 0.0f);
    if (width == fFrame.Width() && height == fFrame.Height())
        return;
    // Must come before the display call, which reads the size of the surface made here.
    ApplySize(width, height);
    if (fDisplayId != -1)
        fDisplay->ResizeWindow(fDisplayId, fSurface->Width(), fSurface->Height());
}

void BWindow::ResizeBy(float dx, float dy)
{
    ResizeTo(fFrame.Width() + dx, fFrame.Height() + dy);
}

// Shared by ResizeTo and the display's B_WINDOW_RESIZED message. It does not call the display
// itself, so a size that came from there is not sent back.
void BWindow::ApplySize(float width, float height)
{
    if (width == fFrame.Width() && height == fFrame.Height())
        return;
    fFrame.right = fFrame.left + width;
    fFrame.bottom = fFrame.top + height;
    // A caller still holding the old surface from Surface() keeps it alive, but later drawing goes
    // to the new one.
    fSurface = std::make_shared<DisplaySurface>(PixelCount(width), PixelCount(height));
    // The noted pixels belonged to the old surface; kept, they could reach past the edge of a
    // smaller new one.
    fDrawn = {0, 0, -1, -1};
    fTopView->ResizeTo(width, height);
    Invalidate(BRegion(Bounds()));
    FrameResized(width, height);
}

void BWindow::SetTitle(const char* title)
{
    fTitle = title != nullptr ? title : "";
    SetName(fTitle.c_str());
    if (fDisplayId != -1)
        fDisplay->SetTitle(fDisplayId, fTitle);
}

// --- Views and focus.

void BWindow::AddChild(BView* child, BView* before)
{
    fTopView->AddChild(child, before);
}

bool BWindow::RemoveChild(BView* child)
{
    return fTopView->RemoveChild(child);
}

int32 BWindow::CountChildren() const
{
    return fTopView->CountChildren();
}

BView* BWindow::ChildAt(int32 index) const
{
    return fTopView->ChildAt(index);
}

BView* BWindow::FindView(const char* name) const
{
    // Starts at the children, so the top view itself is not a candidate.
    for (int32 i = 0; i < fTopView->CountChildren(); i++) {
        if (BView* found = fTopView->ChildAt(i)->FindView(name))
            return found;
    }
    return nullptr;
}

BView* BWindow::FindView(BPoint point) const
{
    BView* view = fTopView->ViewAt(point);
    return view == fTopView ? nullptr : view;
}

void BWindow::SetFocus(BView* view)
{
    BView* old = fFocus;
    if (old == view)
        return;
    // Stored before the old view is told, so CurrentFocus already gives the new view inside that
    // call.
    fFocus = view;
    if (old != nullptr)
        old->MakeFocus(false);
}

void BWindow::SetTextInputRect(BRect rect)
{
    TextInputRect pixels;
    // Rounds outward to whole pixels with inclusive edges: left 10.2 and right 11.5 become 10 and
    // 12, a width of 3. The lower limit of 1 covers a rectangle whose right lies left of its left.
    pixels.left = int32(std::floor(rect.left));
    pixels.top = int32(std::floor(rect.top));
    pixels.width = std::max(int32(std::ceil(rect.right)) - pixels.left + 1, 1);
    pixels.height = std::max(int32(std::ceil(rect.bottom)) - pixels.top + 1, 1);
    fDisplay->SetTextInputRect(fDisplayId, pixels);
}

void BWindow::MoveFocus(bool backward)
{
    std::vector<BView*> views;
    fTopView->CollectNavigable(views);
    if (views.empty())
        return;
    auto current = std::find(views.begin(), views.end(), fFocus);
    // The views form a ring. With three views, going back from index 0 gives (0 + 3 - 1) % 3 = 2;
    // adding the size first keeps the unsigned value from wrapping below zero. If the focus is not
    // in the list, the walk enters at the first view, or at the last when going backward.
    size_t index;
    if (current == views.end())
        index = backward ? views.size() - 1 : 0;
    else if (backward)
        index = (size_t(current - views.begin()) + views.size() - 1) % views.size();
    else
        index = (size_t(current - views.begin()) + 1) % views.size();
    views[index]->MakeFocus(true);
}

// The window keeps plain pointers to these views, so each must be cleared when its view leaves.
// HandleMouse relies on this when a hook removes views while it runs.
void BWindow::ViewDetached(BView* view)
{
    if (fFocus == view)
        fFocus = nullptr;
    if (fMouseView == view)
        fMouseView = nullptr;
    if (fCaptureView == view)
        fCaptureView = nullptr;
}

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target)
{
    if (message == nullptr)
        return;
    // Key and modifiers are normalized the same way in AddShortcut, RemoveShortcut and
    // TryShortcut, or lookups would miss. 'C' and 'c' are one key; Shift counts only through its
    // modifier bit.
    key = uint32(std::tolower(int(key & 0xff)));
    modifiers &= B_SHIFT_KEY | B_OPTION_KEY | B_CONTROL_KEY;
    // Adding the same combination again replaces the entry and deletes its earlier message.
    fShortcuts[{key, modifiers}] = Shortcut{std::unique_ptr<BMessage>(message), target};
}

void BWindow::RemoveShortcut(uint32 key, uint32 modifiers)
{
    key = uint32(std::tolower(int(key & 0xff)));
    modifiers &= B_SHIFT_KEY | B_OPTION_KEY | B_CONTROL_KEY;
    fShortcuts.erase({key, modifiers});
}

bool BWindow::TryShortcut(const char* bytes, uint32 modifiers)
{
    // Only a single-byte key can match, so a character of several UTF-8 bytes is never a shortcut.
    // Command is required here and therefore left out of the map's key.
    if (!(modifiers & B_COMMAND_KEY) || bytes[0] == '\0' || bytes[1] != '\0')
        return false;
    uint32 key = uint32(std::tolower(int(uint8(bytes[0]))));
    auto found = fShortcuts.find({key, modifiers & (B_SHIFT_KEY | B_OPTION_KEY | B_CONTROL_KEY)});
    if (found == fShortcuts.end())
        return false;
    BHandler* target = found->second.target;
    // A target in another looper gets the message through that looper's queue, and so on its
    // thread. Without a target the window itself handles it.
    if (target != nullptr && target->Looper() != nullptr && target->Looper() != this)
        target->Looper()->PostMessage(found->second.message.get(), target);
    else
        PostMessage(found->second.message.get(), target != nullptr ? target : this);
    return true;
}

bool BWindow::TryMenuShortcut(const char* bytes, uint32 modifiers)
{
    // Command with a key fires an item; Alt with a letter opens the menu of the bar
    // whose title starts with it, the desktop's way into a menu bar from the keyboard.
    bool command = (modifiers & B_COMMAND_KEY) != 0;
    bool opening = !command && (modifiers & B_OPTION_KEY) != 0;
    if ((!command && !opening) || bytes[0] == '\0' || bytes[1] != '\0')
        return false;
    uint32 key = uint32(std::tolower(int(uint8(bytes[0]))));
    // Depth-first walk with a stack. Children are pushed last to first, so they are popped in
    // their own order and the first matching bar wins; the walk does not descend into a bar.
    std::vector<BView*> pending{fTopView};
    while (!pending.empty()) {
        BView* view = pending.back();
        pending.pop_back();
        if (auto* bar = dynamic_cast<BMenuBar*>(view)) {
            if (bar->IsHidden())
                continue;
            if (command && bar->InvokeShortcut(key, modifiers))
                return true;
            if (opening && bar->OpenMenuByInitial(key))
                return true;
            continue;
        }
        for (int32 i = view->CountChildren() - 1; i >= 0; i--)
            pending.push_back(view->ChildAt(i));
    }
    return false;
}

// --- Updates.

void BWindow::Invalidate(const BRegion& windowRegion)
{
    if (windowRegion.IsEmpty())
        return;
    fDirty.Include(&windowRegion);
    // The exchange lets only the first call since the last update post, so many invalidations cost
    // one message.
    if (!fUpdatePosted.exchange(true))
        PostMessage(kUpdateMessage);
}

void BWindow::NoteDrawn(const clipping_rect& pixels)
{
    // Kept as one bounding box, so two distant drawings also present the pixels between them.
    fDrawn = Union(fDrawn, pixels);
    // Drawing outside an update, by a thread that locked the window, is presented once
    // the window's thread has the lock again and runs out of messages.
    if (!fDrawing && !fUpdatePosted.exchange(true))
        PostMessage(kUpdateMessage);
}

void BWindow::UpdateIfNeeded()
{
    // The fDrawing test stops a Draw hook that calls this from starting a nested update.
    if (fDirty.IsEmpty() || fDrawing)
        return;
    // Copied and emptied before drawing, so that what a Draw hook invalidates lands in fDirty for
    // the next update instead of being wiped.
    BRegion dirty = fDirty;
    fDirty.MakeEmpty();
    // A hidden window draws everything when it shows again.
    if (IsHidden())
        return;
    fDrawing = true;
    DrawTree(fTopView, dirty);
    fDrawing = false;
    NoteDrawn(dirty.FrameInt());
    Flush();
}

void BWindow::DrawTree(BView* view, const BRegion& dirty)
{
    // A Draw hook may take a view out of the window while the parent's copied list still names it;
    // the window test skips it.
    if (view->fHideLevel > 0 || view->fWindow != this)
        return;
    // If the view's frame misses the dirty region, its whole subtree is skipped.
    BRegion reach = view->FrameRegionInWindow();
    reach.IntersectWith(&dirty);
    if (reach.IsEmpty())
        return;
    BRegion area = view->VisibleRegion();
    area.IntersectWith(&dirty);
    if (!area.IsEmpty()) {
        // Points at a local, so it must be cleared again before this block ends.
        view->fUpdateRegion = &area;
        view->fConstraint.reset();
        if (view->fViewColor != B_TRANSPARENT_COLOR) {
            // The background fill borrows the view's own high colour and drawing mode, and both
            // are put back so that Draw starts with the view's settings.
            rgb_color high = view->fHighColor;
            drawing_mode mode = view->fDrawingMode;
            view->fHighColor = view->fViewColor;
            view->fDrawingMode = B_OP_COPY;
            view->FillPixels(area, B_SOLID_HIGH);
            view->fHighColor = high;
            view->fDrawingMode = mode;
        }
        if (view->fFlags & B_WILL_DRAW)
            view->Draw(view->ConvertFromWindow(area.Frame()));
        view->fUpdateRegion = nullptr;
        view->fConstraint.reset();
    }
    // Copied because a child's Draw may change the list during the loop. It is taken after this
    // view's Draw, so children added there are included.
    std::vector<BView*> children = view->fChildren;
    for (BView* child : children)
        DrawTree(child, dirty);
}

void BWindow::Flush()
{
    if (fDrawn.left > fDrawn.right || fDrawn.top > fDrawn.bottom)
        return;
    if (fDisplayId != -1)
        fDisplay->Present(fDisplayId, *fSurface, fDrawn.left, fDrawn.top, fDrawn.right,
                          fDrawn.bottom);
    // Emptied so that the next Flush sends nothing unless something was drawn since.
    fDrawn = {0, 0, -1, -1};
}

void BWindow::Sync()
{
    Flush();
    fDisplay->Sync();
}

void BWindow::QueueIdle()
{
    UpdateIfNeeded();
    // Needed on its own, since UpdateIfNeeded returns without flushing when nothing is dirty.
    Flush();
}

// --- Input.

void BWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
    // Only messages for the window itself, or for no handler, are interpreted below.
    if (handler != this && handler != nullptr) {
        BLooper::DispatchMessage(message, handler);
        return;
    }
    switch (message->what) {
    case kUpdateMessage:
        // Cleared before drawing: an Invalidate from a Draw hook would otherwise see an update
        // still pending and post none.
        fUpdatePosted = false;
        UpdateIfNeeded();
        return;
    case B_MOUSE_DOWN:
    case B_MOUSE_UP:
    case B_MOUSE_MOVED:
        HandleMouse(message);
        return;
    case B_KEY_DOWN:
    case B_KEY_UP:
        HandleKey(message);
        return;
    case B_INPUT_METHOD_EVENT:
        if (fFocus != nullptr)
            fFocus->MessageReceived(message);
        return;
    case B_MOUSE_WHEEL_CHANGED: {
        BPoint where;
        // A message without a position goes to the view the pointer was last over.
        BView* view = fMouseView;
        if (FindPoint(message, "where", &where))
            view = fTopView->ViewAt(where);
        if (view != nullptr && view != fTopView)
            view->MessageReceived(message);
        return;
    }
    case B_WINDOW_ACTIVATED: {
        bool active = false;
        // Repeated reports of the same state are dropped, so the hooks run only on a change.
        if (message->FindBool("active", &active) != B_OK || active == fActive)
            return;
        fActive = active;
        WindowActivated(active);
        TellActivated(fTopView, active);
        return;
    }
    case B_WINDOW_MOVED: {
        BPoint where;
        if (!FindPoint(message, "where", &where) || where == fFrame.LeftTop())
            return;
        fFrame.OffsetTo(where);
        FrameMoved(where);
        return;
    }
    case B_WINDOW_RESIZED: {
        float width = 0, height = 0;
        if (message->FindFloat("width", &width) == B_OK &&
            message->FindFloat("height", &height) == B_OK)
            ApplySize(width, height);
        return;
    }
    default:
        BLooper::DispatchMessage(message, handler);
        return;
    }
}

void BWindow::MessageReceived(BMessage* message)
{
    BLooper::MessageReceived(message);
}

void BWindow::TellActivated(BView* view, bool active)
{
    // Taken before the hook runs, so views it adds are not visited; views it removes fail the
    // window test below.
    std::vector<BView*> children = view->fChildren;
    if (view != fTopView)
        view->WindowActivated(active);
    for (BView* child : children)
        if (child->fWindow == this)
            TellActivated(child, active);
}

void BWindow::HandleMouse(BMessage* message)
{
    BPoint where;
    if (!FindPoint(message, "where", &where))
        return;
    int32 buttons = 0;
    message->FindInt32("buttons", &buttons);
    BView* under = fTopView->ViewAt(where);
    if (under == fTopView)
        under = nullptr;

    switch (message->what) {
    case B_MOUSE_DOWN:
        // Every press sets the capture anew, so a second button pressed over another view moves it
        // there.
        fCaptureView = under;
        fMouseView = under;
        if (under != nullptr)
            under->MouseDown(under->ConvertFromWindow(where));
        return;
    case B_MOUSE_UP: {
        BView* target = fCaptureView != nullptr ? fCaptureView : under;
        // Releasing one of two held buttons leaves the capture in place; it ends when none is
        // down.
        if (buttons == 0)
            fCaptureView = nullptr;
        if (target != nullptr)
            target->MouseUp(target->ConvertFromWindow(where));
        return;
    }
    default:
        break;
    }

    int32 windowTransit = B_INSIDE_VIEW;
    message->FindInt32("be:transit", &windowTransit);
    // Once the pointer has left the window, no view counts as under it, whatever the position
    // says.
    if (windowTransit == int32(B_EXITED_VIEW) || windowTransit == int32(B_OUTSIDE_VIEW))
        under = nullptr;
    // While a button is held the view it went down in follows the pointer everywhere.
    if (fCaptureView != nullptr) {
        BView* view = fCaptureView;
        // Dragging out of the captured view gives B_EXITED_VIEW once and then B_OUTSIDE_VIEW;
        // coming back gives B_ENTERED_VIEW. Other views hear nothing until the capture ends.
        bool inside = under == view;
        bool wasInside = fMouseView == view;
        uint32 transit = inside ? (wasInside ? B_INSIDE_VIEW : B_ENTERED_VIEW)
                                : (wasInside ? B_EXITED_VIEW : B_OUTSIDE_VIEW);
        fMouseView = inside ? view : nullptr;
        view->MouseMoved(view->ConvertFromWindow(where), transit, nullptr);
        return;
    }
    BView* old = fMouseView;
    // Set before the exit hook, so that ViewDetached can clear it if that hook removes the new
    // view.
    fMouseView = under;
    if (old != under && old != nullptr)
        old->MouseMoved(old->ConvertFromWindow(where), B_EXITED_VIEW, nullptr);
    // The exited view's hook may have removed the view now under the pointer.
    if (under != nullptr && fMouseView == under)
        under->MouseMoved(under->ConvertFromWindow(where),
                          old == under ? B_INSIDE_VIEW : B_ENTERED_VIEW, nullptr);
}

void BWindow::HandleKey(BMessage* message)
{
    const char* bytes = nullptr;
    if (message->FindString("bytes", &bytes) != B_OK || bytes == nullptr || bytes[0] == '\0')
        return;
    int32 modifiers = 0;
    message->FindInt32("modifiers", &modifiers);
    if (message->what == B_KEY_DOWN) {
        // Shortcuts come first; a key no shortcut claims goes to the focus view.
        if (TryMenuShortcut(bytes, uint32(modifiers)) || TryShortcut(bytes, uint32(modifiers)))
            return;
        // A focus view receives Tab like other keys; the window moves the focus itself only when
        // no view has it.
        if (fFocus != nullptr)
            fFocus->KeyDown(bytes, int32(std::strlen(bytes)));
        else if (bytes[0] == B_TAB && bytes[1] == '\0' && !(modifiers & B_COMMAND_KEY))
            MoveFocus((modifiers & B_SHIFT_KEY) != 0);
        return;
    }
    // Releases skip the shortcut tests, so the focus view can get a key up whose key down was
    // taken by a shortcut.
    if (fFocus != nullptr)
        fFocus->KeyUp(bytes, int32(std::strlen(bytes)));
}

// --- Hooks.

void BWindow::FrameMoved(BPoint) {}
void BWindow::FrameResized(float, float) {}
void BWindow::WindowActivated(bool) {}

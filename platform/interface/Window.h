#pragma once

#include "platform/app/Looper.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/Rect.h"
#include "platform/interface/Region.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>

class BMessage;
class BView;
class DisplayServer;
class DisplaySurface;

// A window on the screen: a looper with its own thread that owns a tree of views, turns
// the display's input into calls on them and redraws what was invalidated.
//
// Lifecycle. Made with new and hidden; the first Show starts its thread. Until then the
// constructing thread holds its lock. Quit closes it and deletes it (see BLooper::Quit).
//
// Updates. Invalidate collects the dirty part of the window; the window's thread then
// fills every view in it with its view colour and calls Draw, parents before children,
// with the clipping set to what is dirty, and presents the result.
//
// Sections: construction, showing, frame and title, views and focus, updates, hooks.
class BWindow : public BLooper
{
public:
    // `frame` is the content area in screen coordinates, edges inclusive.
    BWindow(BRect frame, const char* title, window_type type, uint32 flags,
            uint32 workspace = B_CURRENT_WORKSPACE);
    ~BWindow() override;

    void Quit() override;
    bool QuitRequested() override;
    void DispatchMessage(BMessage* message, BHandler* handler) override;
    void MessageReceived(BMessage* message) override;

    // --- Showing. Show and Hide nest: a window hidden twice needs two Shows.
    virtual void Show();
    virtual void Hide();
    bool IsHidden() const { return fShowLevel > 0; }
    void Activate(bool active = true);
    bool IsActive() const { return fActive; }

    // --- Frame and title.
    BRect Frame() const { return fFrame; }
    // The content in the window's coordinates: (0, 0) to the frame's width and height.
    BRect Bounds() const;
    void MoveTo(BPoint where);
    void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
    void MoveBy(float dx, float dy);
    void ResizeTo(float width, float height);
    void ResizeBy(float dx, float dy);
    void SetTitle(const char* title);
    const char* Title() const { return fTitle.c_str(); }
    window_type Type() const { return fType; }
    uint32 Flags() const { return fFlags; }

    // --- Views and focus.
    void AddChild(BView* child, BView* before = nullptr);
    bool RemoveChild(BView* child);
    int32 CountChildren() const;
    BView* ChildAt(int32 index) const;
    BView* FindView(const char* name) const;
    // The deepest visible view under a point in window coordinates.
    BView* FindView(BPoint point) const;
    BView* CurrentFocus() const { return fFocus; }
    // Where the focus view's text input stands (window coordinates, edges inclusive): the
    // input method shows its candidate window there. The focus view gets what the method
    // composes as B_INPUT_METHOD_EVENT messages.
    void SetTextInputRect(BRect rect);

    // Sends a message to a handler when the key is typed with the Command key (Ctrl) and
    // the modifiers; tried before the focus view gets the key. The window owns the message.
    void AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target = nullptr);
    void RemoveShortcut(uint32 key, uint32 modifiers);

    // --- Updates.
    // Puts what was drawn on the screen now.
    void Flush();
    // Flush and wait until the display has taken it.
    void Sync();
    // Draws every dirty part now, in the calling thread (which must hold the lock).
    void UpdateIfNeeded();
    // The display's id of the window and the pixels the window draws into, which the
    // display shows only once they are presented (see DisplayServer::PresentedSurface).
    int32 DisplayId() const { return fDisplayId; }
    std::shared_ptr<DisplaySurface> Surface() const { return fSurface; }

    // --- Hooks.
    virtual void FrameMoved(BPoint newPosition);
    virtual void FrameResized(float width, float height);
    virtual void WindowActivated(bool active);

protected:
    void QueueIdle() override;

private:
    friend class BView;

    void Invalidate(const BRegion& windowRegion);
    void NoteDrawn(const clipping_rect& pixels);
    void DrawTree(BView* view, const BRegion& dirty);
    void TellActivated(BView* view, bool active);
    void ViewDetached(BView* view);
    void SetFocus(BView* view);
    void ApplySize(float width, float height);
    void HandleMouse(BMessage* message);
    void HandleKey(BMessage* message);
    bool TryShortcut(const char* bytes, uint32 modifiers);
    // The items of the window's menu bars, before its own shortcuts; Alt with a letter
    // opens a menu.
    bool TryMenuShortcut(const char* bytes, uint32 modifiers);
    void MoveFocus(bool backward);

    BRect fFrame;
    std::string fTitle;
    window_type fType;
    uint32 fFlags;
    int32 fShowLevel = 1;
    bool fRunning = false;
    bool fActive = false;

    // Kept for the window's life: the server must outlive the window's thread.
    std::shared_ptr<DisplayServer> fDisplay;
    int32 fDisplayId = -1;
    std::shared_ptr<DisplaySurface> fSurface;

    BView* fTopView = nullptr;
    BView* fFocus = nullptr;
    BView* fMouseView = nullptr;   // the view the pointer is over
    BView* fCaptureView = nullptr; // the view a button went down in, while it is held

    BRegion fDirty;
    std::atomic<bool> fUpdatePosted{false};
    bool fDrawing = false;
    clipping_rect fDrawn = {0, 0, -1, -1};

    struct Shortcut
    {
        std::unique_ptr<BMessage> message;
        BHandler* target;
    };
    std::map<std::pair<uint32, uint32>, Shortcut> fShortcuts;
};

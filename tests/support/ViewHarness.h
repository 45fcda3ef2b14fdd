#pragma once

#include "platform/interface/GraphicsDefs.h"
#include "platform/interface/Point.h"
#include "platform/interface/Rect.h"
#include "platform/kernel/Types.h"

#include <functional>
#include <string>
#include <thread>

class BApplication;
class BView;
class BWindow;

// Drives windows in this process the way a person would, on the headless display: input
// goes in through the display server's own input path, so windows get exactly the
// messages real input gives them. The harness starts a fresh headless screen and stops it
// again at the end; windows made meanwhile must be quit by the test (or by QuitAll).
//
// Typical use:
//     ViewHarness harness;
//     auto* window = new BWindow(BRect(0, 0, 199, 99), "w", B_TITLED_WINDOW, 0);
//     window->AddChild(new MyView(...));
//     window->Show();
//     harness.WaitUntilIdle();
//     harness.Click(harness.FindView(window, "name"), BPoint(5, 5));
//     harness.WaitUntilIdle();
//     EXPECT_EQ(harness.ColorAt(window, 10, 10), make_color(255, 0, 0));
class ViewHarness {
public:
    explicit ViewHarness(int32 screenWidth = 1024, int32 screenHeight = 768);
    ~ViewHarness();
    ViewHarness(const ViewHarness&) = delete;
    ViewHarness& operator=(const ViewHarness&) = delete;

    // Runs an application object the way main runs it: `make` constructs it in a thread
    // of its own, which then runs it. Stopped (and deleted) by StopApplication or at the
    // end of the harness.
    BApplication* StartApplication(const std::function<BApplication*()>& make);
    void StopApplication();

    // Returns once the display has carried out everything asked of it and every looper
    // has an empty queue, twice in a row. Fails the test after `timeoutSeconds`.
    void WaitUntilIdle(double timeoutSeconds = 10);

    // --- Mouse, at a point in the view's coordinates. A view's window must be shown.
    void MoveMouse(BView* view, BPoint where);
    void MouseDown(BView* view, BPoint where, uint32 buttons = 1);
    void MouseUp(BView* view, BPoint where, uint32 buttons = 1);
    // Down and up at one point; a second Click soon after counts as a double click.
    void Click(BView* view, BPoint where);
    // Where a point of a view lies on the screen. A window that polls the mouse in a
    // loop (GetMouse while a button is held) keeps its lock meanwhile, so take the
    // points before the button goes down and drive the drag with the screen forms.
    BPoint ScreenPoint(BView* view, BPoint where);
    // At a point in screen coordinates.
    void MoveMouseOnScreen(BPoint where);
    void MouseDownOnScreen(BPoint where, uint32 buttons = 1);
    void MouseUpOnScreen(BPoint where, uint32 buttons = 1);

    // --- Keys, to the active window. `bytes` is a character in UTF-8 or a key byte
    // (B_ENTER, B_TAB, B_LEFT_ARROW ...).
    void PressKey(const std::string& bytes, uint32 modifiers = 0);
    void PressKey(uint8 keyByte, uint32 modifiers = 0);
    // Every character of the text, one key each.
    void Type(const std::string& text);
    // An input method, to the active window: the preedit it shows (empty: withdrawn) with
    // its selection or cursor (byte offsets), and the text it commits.
    void Preedit(const std::string& text, int32 selectionStart = 0, int32 selectionEnd = 0);
    void CommitText(const std::string& text);

    // --- Looking at windows. These lock the window while they look.
    BView* FindView(BWindow* window, const char* name);
    // The colour of a window pixel (window coordinates), as presented on the screen.
    rgb_color ColorAt(BWindow* window, int32 x, int32 y);
    // The colour at a point of a view.
    rgb_color ColorAt(BView* view, BPoint where);
    // Where the window last told the display its text input stands (window coordinates),
    // for the input method's candidate window.
    BRect TextInputRect(BWindow* window);
    // Writes the window as presented to a PNG file for a person to look at.
    bool SavePng(BWindow* window, const std::string& path);

    // Quits every window still open.
    void QuitAll();

private:

    BApplication* fApplication = nullptr;
    std::thread fApplicationThread;
};

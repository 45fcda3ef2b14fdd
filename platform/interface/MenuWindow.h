#pragma once

#include "platform/app/Messenger.h"
#include "platform/interface/Window.h"

class BMenu;

// The borderless window an open column menu shows in. It tells the view that opened it
// (a menu bar, also the one inside a menu field) how it closed with kMenuDone, after it
// has given the menu back, so the opener may then use the menu's items in its own thread.
// Nothing here ever locks the opener's window, so the opener may lock this one.
class MenuWindow : public BWindow
{
public:
    enum : uint32 {
        // To the opener. Fields "serial" (int32, as given to Open), "index" (int32, the
        // item chosen, -1 for none), "move" (int32: -1 or 1 to open the bar's previous or
        // next menu instead), "lost" (bool: it closed because another window became
        // active).
        kMenuDone = FourCC("_MND"),
        // From the opener while the button that opened the menu is still held. Fields
        // "x", "y" (floats, the pointer on the screen) and "released" (bool).
        kMenuTrack = FourCC("_MTR"),
    };

    // Shows the menu with its left-top at the screen point (moved to stay on the screen),
    // with the item at `highlight` highlighted, and makes it the active window.
    static BMessenger Open(BMenu* menu, BPoint screenWhere, BMessenger opener, int32 serial,
                           int32 highlight);

    // Closes the menu, telling the opener; in this window's thread.
    void Close(int32 index, int32 move, bool lost = false);
    // Closes the menu without telling anybody; from the opener's thread, with this
    // window locked through its messenger. The window is gone when it returns, and with
    // it the lock.
    void Abandon();

    void MessageReceived(BMessage* message) override;
    void WindowActivated(bool active) override;

private:
    MenuWindow(BMenu* menu, BRect frame, BMessenger opener, int32 serial);

    BMenu* fMenu;
    BMessenger fOpener;
    int32 fSerial;
    bool fClosed = false;
    bool fWasActive = false;
};

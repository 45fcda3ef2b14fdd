/*
 * Shows a borrowed menu in a window of its own and hands it back when that closes. Open sizes and
 * places the menu; afterwards the choice, a release outside or the loss of activation leads to
 * Close, which reports to the opener, while Abandon ends without a report. Both set fClosed first,
 * so the menu is given back only once.
 */
#include "platform/interface/MenuWindow.h"

#include "platform/app/Message.h"
#include "platform/interface/Menu.h"
#include "platform/interface/Screen.h"

BMessenger MenuWindow::Open(BMenu* menu, BPoint screenWhere, BMessenger opener, int32 serial,
                            int32 highlight)
{
    // The same menu is opened again and again, so position, size and scrolling left from the last
    // time are reset before measuring.
    menu->MoveTo(0, 0);
    menu->ResizeToPreferred();
    menu->ScrollTo(0, 0);
    BRect frame = menu->Frame();
    BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
    // A menu taller than the screen gets the screen's height and scrolls.
    if (frame.Height() > screen.Height()) {
        frame.bottom = frame.top + screen.Height();
        menu->ResizeTo(frame.Width(), frame.Height());
    }
    // Right and bottom are corrected before left and top, so a menu too large for the screen still
    // shows its start. With a screen bottom of 599, a menu of height 100 opened at 550 moves up
    // 51, to 499.
    frame.OffsetTo(screenWhere);
    if (frame.bottom > screen.bottom)
        frame.OffsetBy(0, screen.bottom - frame.bottom);
    if (frame.right > screen.right)
        frame.OffsetBy(screen.right - frame.right, 0);
    if (frame.top < screen.top)
        frame.OffsetBy(0, screen.top - frame.top);
    if (frame.left < screen.left)
        frame.OffsetBy(screen.left - frame.left, 0);

    auto* window = new MenuWindow(menu, frame, opener, serial);
    menu->SetHighlighted(highlight);
    window->Show();
    window->Activate();
    return BMessenger(window);
}

MenuWindow::MenuWindow(BMenu* menu, BRect frame, BMessenger opener, int32 serial)
    : BWindow(frame, "", B_BORDERED_WINDOW, B_NOT_MOVABLE | B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fMenu(menu), fOpener(opener), fSerial(serial)
{
    AddChild(menu);
    menu->MakeFocus(true);
}

void MenuWindow::Close(int32 index, int32 move, bool lost)
{
    if (fClosed)
        return;
    // Set before the steps below, which may deactivate the window and so call Close again.
    fClosed = true;
    fMenu->SetHighlighted(-1);
    // The menu must leave the window before the message goes out, since the opener may use it on
    // receipt, and before Quit, so that it outlives the window.
    RemoveChild(fMenu);
    BMessage done(kMenuDone);
    done.AddInt32("serial", fSerial);
    done.AddInt32("index", index);
    done.AddInt32("move", move);
    done.AddBool("lost", lost);
    fOpener.SendMessage(&done);
    Quit();
}

void MenuWindow::Abandon()
{
    // Close has already given the menu back, so only the caller's lock is left to release.
    if (fClosed) {
        Unlock();
        return;
    }
    fClosed = true;
    fMenu->SetHighlighted(-1);
    RemoveChild(fMenu);
    Quit();
}

void MenuWindow::MessageReceived(BMessage* message)
{
    // Once closed, the menu is no longer in this window and its coordinates cannot be converted.
    if (message->what != kMenuTrack || fClosed) {
        BWindow::MessageReceived(message);
        return;
    }
    float x = 0, y = 0;
    bool released = false;
    message->FindFloat("x", &x);
    message->FindFloat("y", &y);
    message->FindBool("released", &released);
    BPoint where = fMenu->ConvertFromScreen(BPoint(x, y));
    bool inside = fMenu->Bounds().Contains(where);
    int32 index = inside ? fMenu->IndexAt(where) : -1;
    if (!released) {
        fMenu->SetHighlighted(index);
        return;
    }
    if (!inside) {
        Close(-1, 0);
        return;
    }
    fMenu->SetHighlighted(index);
    // A release over a separator or a disabled item leaves the menu open, as a click does.
    fMenu->MouseUp(where);
}

void MenuWindow::WindowActivated(bool active)
{
    // Only a window that has been active can lose that state; a notice before the first activation
    // must not close the menu.
    if (active)
        fWasActive = true;
    else if (fWasActive)
        Close(-1, 0, true);
}

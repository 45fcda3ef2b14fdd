/*
 * Opens the submenus of its items in separate windows, either as a bar of titles or, when fField
 * is set, as the single box of a menu field. OpenMenu records the open index, a fresh serial and a
 * messenger to the menu window. While the button is held, Track passes the pointer on to that
 * window. The window answers with kMenuDone, upon which MessageReceived clears the open state and
 * then invokes the choice or opens a neighbouring menu. CloseMenu ends the menu from the bar's
 * side.
 */
#include "platform/interface/MenuBar.h"

#include "platform/app/Message.h"
#include "platform/interface/MenuField.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/MenuWindow.h"
#include "platform/interface/Window.h"
#include "platform/kernel/Time.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

constexpr float kFieldArrowRoom = 16;

} // namespace

BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
                   bool resizeToFit)
    : BMenu(name, layout), fResizeToFit(resizeToFit)
{
    // The BMenu constructor sets an empty frame and B_FOLLOW_NONE, so the real geometry is applied
    // here.
    MoveTo(frame.LeftTop());
    ResizeTo(frame.Width(), frame.Height());
    SetResizingMode(resizingMode);
    SetViewColor(235, 235, 235);
    if (resizeToFit) {
        float height;
        GetPreferredSize(nullptr, &height);
        ResizeTo(frame.Width(), height);
    }
}

BMenuBar::~BMenuBar()
{
    CloseMenu();
}

void BMenuBar::AttachedToWindow()
{
    if (fField != nullptr) {
        FitToField();
        return;
    }
    if (!fResizeToFit)
        return;
    float width, height;
    GetPreferredSize(&width, &height);
    float parentWidth =
        Parent() != nullptr ? Parent()->Bounds().Width() : Window()->Bounds().Width();
    // The bar reaches from its own left edge to the parent's right edge: at left 10 in a parent
    // 400 wide, it becomes 390 wide.
    ResizeTo(parentWidth - Frame().left, height);
}

void BMenuBar::DetachedFromWindow()
{
    CloseMenu();
}

void BMenuBar::ItemChanged(BMenuItem* item)
{
    if (fField != nullptr) {
        // The field follows its box: it keeps the room it had right of the box, and
        // never cuts the box off.
        float before = Frame().right;
        FitToField();
        // If the box's right edge moves from 120 to 140 in a field whose right edge is 200, the
        // field's becomes 220.
        float right = std::max(fField->Bounds().right + Frame().right - before, Frame().right);
        if (right != fField->Bounds().right)
            fField->ResizeTo(right, fField->Bounds().Height());
        if (Window() != nullptr)
            Invalidate();
        // The base method is skipped, since for a column layout it would resize the box to its
        // items and undo FitToField.
        return;
    }
    // The height fits the items at once, so that whoever builds a window's bar can read
    // it before the bar is in the window.
    if (fResizeToFit) {
        float height;
        GetPreferredSize(nullptr, &height);
        if (height != Bounds().Height())
            ResizeTo(Bounds().Width(), height);
    }
    BMenu::ItemChanged(item);
}

void BMenuBar::FitToField()
{
    BMenuItem* item = ItemAt(0);
    float label = item != nullptr ? std::ceil(StringWidth(item->Label())) : 0;
    // The 8 covers the 4 pixels left of the label and 4 after it. A label 52 wide gives 52 + 8 +
    // 16 = 76.
    ResizeTo(label + 8 + kFieldArrowRoom, fField->Bounds().Height());
}

int32 BMenuBar::TitleAt(BPoint where) const
{
    // In a field the whole box, arrow included, counts as title 0.
    if (fField != nullptr)
        return Bounds().Contains(where) && CountItems() > 0 ? 0 : -1;
    return IndexAt(where);
}

void BMenuBar::Draw(BRect update)
{
    if (fField == nullptr) {
        BMenu::Draw(update);
        SetHighColor(200, 200, 200);
        StrokeLine(Bounds().LeftBottom(), Bounds().RightBottom());
        return;
    }
    // In a field: a box showing the choice, with an arrow that says it pops up.
    BRect bounds = Bounds();
    bool enabled = fField->IsEnabled();
    SetHighColor(IsOpen() ? make_color(215, 225, 240) : make_color(250, 250, 250));
    FillRect(bounds);
    bool focus = fField->IsFocus() && Window() != nullptr && Window()->IsActive();
    SetHighColor(focus     ? make_color(0, 95, 200)
                 : enabled ? make_color(118, 118, 118)
                           : make_color(180, 180, 180));
    StrokeRect(bounds);
    BMenuItem* item = ItemAt(0);
    font_height height;
    GetFontHeight(&height);
    // Centres the text vertically: with a height of 21, ascent 11 and descent 3, the baseline is
    // (22 - 14) / 2 + 11 = 15 below the top.
    float baseline = std::floor(
        bounds.top + (bounds.Height() + 1 - (height.ascent + height.descent)) / 2 + height.ascent);
    SetHighColor(enabled ? make_color(0, 0, 0) : make_color(150, 150, 150));
    if (item != nullptr)
        DrawString(item->Label(), BPoint(bounds.left + 4, baseline));
    float centreX = bounds.right - kFieldArrowRoom / 2;
    float centreY = std::floor(bounds.top + bounds.Height() / 2) + 1;
    // The rows are 7, 5, 3 and 1 pixels wide, which makes a triangle pointing down.
    for (int32 row = 0; row < 4; row++)
        StrokeLine(BPoint(centreX - 3 + row, centreY - 2 + row),
                   BPoint(centreX + 3 - row, centreY - 2 + row));
}

void BMenuBar::OpenMenu(int32 index, bool fromKeyboard)
{
    // The open menu is closed even when the new one turns out not to be available.
    CloseMenu();
    BMenu* menu = SubmenuAt(index);
    if (menu == nullptr || Window() == nullptr || !ItemAt(index)->IsEnabled() ||
        (fField != nullptr && !fField->IsEnabled()))
        return;
    fOpenIndex = index;
    // A new number for each opening lets MessageReceived tell this menu's report from a late one
    // of an earlier menu.
    fSerial++;
    SetHighlighted(fField != nullptr ? -1 : index);
    Invalidate();
    BRect title = fField != nullptr ? Bounds() : ItemFrame(index);
    BPoint where = ConvertToScreen(BPoint(title.left, title.bottom + 1));
    int32 highlight = -1;
    // A marked item starts out highlighted, whether the pointer or the keyboard opened the menu.
    if (BMenuItem* marked = menu->FindMarked())
        highlight = menu->IndexOf(marked);
    if (highlight < 0 && fromKeyboard) {
        for (int32 i = 0; i < menu->CountItems() && highlight < 0; i++) {
            if (menu->IndexAt(menu->ItemFrame(i).LeftTop() + BPoint(2, 2)) == i)
                highlight = i;
        }
    }
    // The menu lays itself out in its own window; it needs its size first.
    menu->ResizeToPreferred();
    fOpenWindow = MenuWindow::Open(menu, where, BMessenger(this), fSerial, highlight);
}

bool BMenuBar::OpenMenuByInitial(uint32 letter)
{
    if (fField != nullptr)
        return false;
    for (int32 i = 0; i < CountItems(); i++) {
        BMenuItem* item = ItemAt(i);
        if (item->Submenu() == nullptr || !item->IsEnabled())
            continue;
        // The letter must come in lower case. An empty label has 0 as its first byte, which the
        // test for 0 keeps from matching.
        if (uint32(std::tolower(uint8(item->Label()[0]))) == letter && letter != 0) {
            OpenMenu(i, true);
            return true;
        }
    }
    return false;
}

void BMenuBar::CloseMenu()
{
    if (fOpenIndex < 0)
        return;
    // With the index cleared first, a kMenuDone message that is already on its way is ignored.
    fOpenIndex = -1;
    fPressed = false;
    if (fOpenWindow.LockTarget()) {
        BLooper* looper = nullptr;
        fOpenWindow.Target(&looper);
        // Abandon is called with the window's lock held, and the lock is not released here
        // afterwards; any other looper is unlocked.
        if (auto* window = dynamic_cast<MenuWindow*>(looper))
            window->Abandon();
        else if (looper != nullptr)
            looper->Unlock();
    }
    fOpenWindow = BMessenger();
    SetHighlighted(-1);
    if (Window() != nullptr)
        Invalidate();
}

void BMenuBar::MouseDown(BPoint where)
{
    int32 index = TitleAt(where);
    if (index >= 0 && index == fOpenIndex) {
        CloseMenu();
        return;
    }
    // The press that takes the user away from an open menu may itself land on that menu's title.
    // Within 0.3 seconds (system_time counts microseconds) it counts as closing the menu, not as
    // opening it again. Clearing fLostIndex lets the next press open it.
    if (index >= 0 && index == fLostIndex && system_time() - fLostTime < 300000) {
        fLostIndex = -1;
        return;
    }
    CloseMenu();
    BMenuItem* item = ItemAt(index);
    if (item == nullptr || !item->IsEnabled())
        return;
    if (fField != nullptr)
        fField->MakeFocus(true);
    if (item->Submenu() == nullptr) {
        item->Invoke();
        return;
    }
    OpenMenu(index, false);
    // Set after OpenMenu, because OpenMenu calls CloseMenu, which clears the flag.
    fPressed = true;
}

void BMenuBar::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (!fPressed)
        return;
    // Held over another title of the bar: that menu opens instead.
    int32 index = TitleAt(where);
    if (index >= 0 && index != fOpenIndex && SubmenuAt(index) != nullptr &&
        ItemAt(index)->IsEnabled()) {
        OpenMenu(index, false);
        fPressed = true;
        return;
    }
    Track(where, false);
}

void BMenuBar::MouseUp(BPoint where)
{
    if (!fPressed)
        return;
    fPressed = false;
    // Released on the title it went down on: a click, which leaves the menu open.
    if (TitleAt(where) == fOpenIndex)
        return;
    Track(where, true);
}

void BMenuBar::Track(BPoint where, bool released)
{
    if (fOpenIndex < 0)
        return;
    // The menu is in another window, so the point is sent in screen coordinates, which both share.
    BPoint screen = ConvertToScreen(where);
    BMessage track(MenuWindow::kMenuTrack);
    track.AddFloat("x", screen.x);
    track.AddFloat("y", screen.y);
    track.AddBool("released", released);
    fOpenWindow.SendMessage(&track);
}

void BMenuBar::MessageReceived(BMessage* message)
{
    if (message->what != MenuWindow::kMenuDone) {
        BMenu::MessageReceived(message);
        return;
    }
    int32 serial = -1, index = -1, move = 0;
    bool lost = false;
    message->FindBool("lost", &lost);
    message->FindInt32("serial", &serial);
    message->FindInt32("index", &index);
    message->FindInt32("move", &move);
    // Drops reports from a menu that was replaced or already closed from this side.
    if (serial != fSerial || fOpenIndex < 0)
        return;
    int32 open = fOpenIndex;
    // The bar counts as closed before the choice is invoked or another menu opened; the old index
    // lives on in open.
    fOpenIndex = -1;
    fPressed = false;
    fOpenWindow = BMessenger();
    SetHighlighted(-1);
    Invalidate();
    if (lost) {
        // The user went to another window; the focus stays there.
        fLostIndex = open;
        fLostTime = system_time();
        return;
    }
    if (Window() != nullptr)
        Window()->Activate();
    BMenu* menu = SubmenuAt(open);
    // An index of -1 finds no item, and control goes on to the move below.
    if (BMenuItem* item = menu != nullptr ? menu->ItemAt(index) : nullptr) {
        if (item->IsEnabled())
            item->Invoke();
        return;
    }
    if (move != 0 && fField == nullptr && CountItems() > 0) {
        int32 next = open;
        for (int32 tried = 0; tried < CountItems(); tried++) {
            // Adding the count keeps the remainder from going negative: with 4 titles, moving by
            // -1 from 0 gives 3. The last try comes back to the same title, so a bar with a single
            // usable menu opens it again.
            next = (next + move + CountItems()) % CountItems();
            if (SubmenuAt(next) != nullptr && ItemAt(next)->IsEnabled()) {
                OpenMenu(next, true);
                break;
            }
        }
    }
}

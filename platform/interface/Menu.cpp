/*
 * Keeps an owned list of items and turns it into geometry, drawing and input for a row or a
 * column. Item positions are not stored: ItemFrame adds up the sizes of the items before it, and
 * drawing, hit testing, highlighting and scrolling all rely on it. Changes to items arrive through
 * ItemMarked and ItemChanged, which lay out and redraw once the menu is in a window. While the
 * menu is open in a MenuWindow, pointer and keys move fHighlighted, and Choose hands the chosen
 * index to that window instead of invoking the item itself.
 */
#include "platform/interface/Menu.h"

#include "platform/app/Message.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/MenuWindow.h"
#include "platform/interface/SeparatorItem.h"
#include "platform/interface/Window.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

// Sections: construction and items, marks, geometry, drawing, input.

namespace {

constexpr float kColumnMarkRoom = 20;  // left of a column item's label, for its mark
constexpr float kColumnRightRoom = 12; // right of the label or shortcut
constexpr float kShortcutGap = 24;     // between a label and its shortcut
constexpr float kRowPadding = 8;       // each side of a bar item's label
constexpr float kSeparatorHeight = 7;

bool IsSeparator(const BMenuItem* item)
{
    return dynamic_cast<const BSeparatorItem*>(item) != nullptr;
}

// Builds the text drawn at the right of a column item; an item without a shortcut gives an empty
// string. The key is shown in upper case, so 's' with B_SHIFT_KEY becomes "Ctrl+Shift+S".
std::string ShortcutText(const BMenuItem* item)
{
    uint32 modifiers = 0;
    char key = item->Shortcut(&modifiers);
    if (key == 0)
        return std::string();
    std::string text = "Ctrl+";
    if (modifiers & B_SHIFT_KEY)
        text += "Shift+";
    if (modifiers & B_OPTION_KEY)
        text += "Alt+";
    text += char(std::toupper(uint8(key)));
    return text;
}

} // namespace

// --- Construction and items.

BMenu::BMenu(const char* name, menu_layout layout)
    : BView(BRect(0, 0, 0, 0), name, B_FOLLOW_NONE, B_WILL_DRAW), fLayout(layout)
{
    SetFont(be_plain_font);
    SetViewColor(245, 245, 245);
}

BMenu::~BMenu() = default;

const char* BMenu::Name() const
{
    const char* name = BHandler::Name();
    return name != nullptr ? name : "";
}

bool BMenu::AddItem(BMenuItem* item)
{
    return AddItem(item, CountItems());
}

bool BMenu::AddItem(BMenuItem* item, int32 index)
{
    // A refused item still belongs to the caller. An index equal to CountItems() is valid and
    // appends.
    if (item == nullptr || item->fMenu != nullptr || index < 0 || index > CountItems())
        return false;
    item->fMenu = this;
    fItems.emplace(fItems.begin() + index, item);
    // An item that was marked before it was added must still unmark the others in radio mode and
    // update the superitem's label.
    if (item->IsMarked())
        ItemMarked(item);
    ItemChanged(item);
    return true;
}

bool BMenu::AddItem(BMenu* submenu)
{
    if (submenu == nullptr)
        return false;
    return AddItem(new BMenuItem(submenu));
}

bool BMenu::AddSeparatorItem()
{
    return AddItem(new BSeparatorItem());
}

BMenuItem* BMenu::RemoveItem(int32 index)
{
    if (index < 0 || index >= CountItems())
        return nullptr;
    BMenuItem* item = fItems[size_t(index)].release();
    fItems.erase(fItems.begin() + index);
    // Without this, AddItem would refuse the item when the caller puts it into a menu again.
    item->fMenu = nullptr;
    if (fHighlighted >= CountItems())
        fHighlighted = -1;
    ItemChanged(nullptr);
    return item;
}

bool BMenu::RemoveItem(BMenuItem* item)
{
    int32 index = IndexOf(item);
    if (index < 0)
        return false;
    // Unlike the overload that takes an index, this one deletes the item, so the caller's pointer
    // is dead afterwards.
    delete RemoveItem(index);
    return true;
}

BMenuItem* BMenu::ItemAt(int32 index) const
{
    if (index < 0 || index >= CountItems())
        return nullptr;
    return fItems[size_t(index)].get();
}

BMenu* BMenu::SubmenuAt(int32 index) const
{
    BMenuItem* item = ItemAt(index);
    return item != nullptr ? item->Submenu() : nullptr;
}

int32 BMenu::IndexOf(const BMenuItem* item) const
{
    auto found = std::find_if(fItems.begin(), fItems.end(),
                              [item](const auto& owned) { return owned.get() == item; });
    return found == fItems.end() ? -1 : int32(found - fItems.begin());
}

// Searches depth first and returns the first exact match: each item is compared before its submenu
// is searched, and the submenu before the next item.
BMenuItem* BMenu::FindItem(const char* label) const
{
    if (label == nullptr)
        return nullptr;
    for (const auto& item : fItems) {
        if (std::strcmp(item->Label(), label) == 0)
            return item.get();
        if (BMenu* submenu = item->Submenu()) {
            if (BMenuItem* found = submenu->FindItem(label))
                return found;
        }
    }
    return nullptr;
}

BMenuItem* BMenu::FindMarked() const
{
    for (const auto& item : fItems) {
        if (item->IsMarked())
            return item.get();
    }
    return nullptr;
}

BMenu* BMenu::Supermenu() const
{
    return fSuperitem != nullptr ? fSuperitem->Menu() : nullptr;
}

// --- Marks.

void BMenu::SetRadioMode(bool on)
{
    fRadioMode = on;
}

void BMenu::SetLabelFromMarked(bool on)
{
    fLabelFromMarked = on;
    if (on)
        ShowMarkedLabel();
}

// In radio mode the other items' flags are written directly, so unmarking them does not call back
// into this method. The item's own flag is left as it is.
void BMenu::ItemMarked(BMenuItem* item)
{
    if (fRadioMode) {
        for (const auto& other : fItems) {
            if (other.get() != item)
                other->fMarked = false;
        }
    }
    ShowMarkedLabel();
    ItemChanged(item);
}

void BMenu::ShowMarkedLabel()
{
    if (!fLabelFromMarked || fSuperitem == nullptr)
        return;
    // With nothing marked, the superitem keeps the label it has.
    if (BMenuItem* marked = FindMarked())
        fSuperitem->SetLabel(marked->Label());
}

void BMenu::ItemChanged(BMenuItem*)
{
    // Outside a window there is nothing to redraw, and BMenuBar::OpenMenu calls ResizeToPreferred
    // before it shows a menu.
    if (Window() == nullptr)
        return;
    // An open menu keeps the size its window gave it.
    if (fLayout == B_ITEMS_IN_COLUMN && dynamic_cast<MenuWindow*>(Window()) == nullptr)
        ResizeToPreferred();
    Invalidate();
}

// --- Geometry.

float BMenu::ItemHeight() const
{
    font_height height;
    GetFontHeight(&height);
    // The 6 extra pixels include the 3 that DrawItem leaves above the ascent. An ascent of 11.2
    // and a descent of 2.9 give 15 + 6 = 21.
    return std::ceil(height.ascent + height.descent) + 6;
}

// Works out right and bottom coordinates, which are one less than the pixels covered. In a row,
// labels 30 and 41 wide take 46 + 57 = 103 pixels, so the width is 102. Either pointer may be
// null.
void BMenu::GetPreferredSize(float* width, float* height) const
{
    float w = 0, h = 0;
    if (fLayout == B_ITEMS_IN_ROW) {
        for (const auto& item : fItems)
            w += std::ceil(StringWidth(item->Label())) + 2 * kRowPadding;
        h = ItemHeight() - 1;
        // The max keeps an empty row at width 0 instead of -1.
        w = std::max(w, 1.0f) - 1;
    } else {
        float label = 0, shortcut = 0;
        for (const auto& item : fItems) {
            if (IsSeparator(item.get())) {
                h += kSeparatorHeight;
                continue;
            }
            h += ItemHeight();
            label = std::max(label, std::ceil(StringWidth(item->Label())));
            shortcut = std::max(shortcut, std::ceil(StringWidth(ShortcutText(item.get()).c_str())));
        }
        // A widest label of 50 and a widest shortcut of 40 give 20 + 50 + 24 + 40 + 12 = 146, and
        // 147 after the frame is added below. The two maxima may come from different items, so
        // that all shortcuts fit in one column.
        w = kColumnMarkRoom + label + (shortcut > 0 ? kShortcutGap + shortcut : 0) +
            kColumnRightRoom;
        // Two pixels of frame around the items.
        w += 2 - 1;
        h += 2 - 1;
        w = std::max(w, 60.0f);
    }
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
}

void BMenu::ResizeToPreferred()
{
    float width, height;
    GetPreferredSize(&width, &height);
    ResizeTo(width, height);
}

// Gives the frame with inclusive edges. With items 21 high, a column of item, separator, item has
// frames from 1 to 21, 22 to 28 and 29 to 49. The row and column sums here must match those in
// GetPreferredSize, or items would fall outside the menu.
BRect BMenu::ItemFrame(int32 index) const
{
    if (index < 0 || index >= CountItems())
        return BRect();
    if (fLayout == B_ITEMS_IN_ROW) {
        float left = 0;
        for (int32 i = 0; i < index; i++)
            left += std::ceil(StringWidth(fItems[size_t(i)]->Label())) + 2 * kRowPadding;
        float width = std::ceil(StringWidth(fItems[size_t(index)]->Label())) + 2 * kRowPadding;
        return BRect(left, 0, left + width - 1, ItemHeight() - 1);
    }
    float top = 1;
    for (int32 i = 0; i < index; i++)
        top += IsSeparator(fItems[size_t(i)].get()) ? kSeparatorHeight : ItemHeight();
    float height = IsSeparator(fItems[size_t(index)].get()) ? kSeparatorHeight : ItemHeight();
    // A column item is as wide as the menu is now, so the menu must have its size before frames
    // are used for hit testing.
    return BRect(1, top, Bounds().right - 1, top + height - 1);
}

int32 BMenu::IndexAt(BPoint where) const
{
    for (int32 i = 0; i < CountItems(); i++) {
        if (ItemFrame(i).Contains(where))
            return IsSeparator(ItemAt(i)) ? -1 : i;
    }
    return -1;
}

void BMenu::SetHighlighted(int32 index)
{
    // Moving the pointer within one item ends here, without redrawing or scrolling.
    if (index == fHighlighted)
        return;
    // The old item is invalidated as well, so that its highlight is painted over.
    if (fHighlighted >= 0)
        Invalidate(ItemFrame(fHighlighted));
    fHighlighted = index;
    if (index >= 0) {
        Invalidate(ItemFrame(index));
        ScrollToShow(index);
    }
}

void BMenu::ScrollToShow(int32 index)
{
    if (fLayout != B_ITEMS_IN_COLUMN)
        return;
    // One pixel beyond the item is brought into view for the menu's frame line. With bounds from 0
    // to 100 and an item from 90 to 110, the menu scrolls by 110 + 1 - 100 = 11.
    BRect frame = ItemFrame(index);
    BRect bounds = Bounds();
    if (frame.top < bounds.top + 1)
        ScrollMenuBy(frame.top - 1 - bounds.top);
    else if (frame.bottom > bounds.bottom - 1)
        ScrollMenuBy(frame.bottom + 1 - bounds.bottom);
}

void BMenu::ScrollMenuBy(float dy)
{
    float preferred;
    GetPreferredSize(nullptr, &preferred);
    BRect bounds = Bounds();
    // The top stays between 0 and the part that does not fit. With 400 preferred and 300 shown, a
    // request to go 150 down from 0 stops at 100. A menu that fits has an upper limit of 0 and
    // stays put.
    float top = std::clamp(bounds.top + dy, 0.0f, std::max(0.0f, preferred - bounds.Height()));
    if (top != bounds.top) {
        ScrollTo(BPoint(bounds.left, top));
        Invalidate();
    }
}

void BMenu::MessageReceived(BMessage* message)
{
    // A menu taller than the screen scrolls with the wheel.
    if (message->what == B_MOUSE_WHEEL_CHANGED && fLayout == B_ITEMS_IN_COLUMN) {
        // A message without the field leaves the delta at 0, and nothing scrolls.
        float delta = 0;
        message->FindFloat("be:wheel_delta_y", &delta);
        ScrollMenuBy(delta * 3 * ItemHeight());
        return;
    }
    BView::MessageReceived(message);
}

// Steps with wrap-around past separators; disabled items are not skipped. An index of -1 means no
// highlight: stepping forward then starts at item 0 and backward at the last one. KeyDown uses
// this for Home (-1, 1), and for End (0, -1), which wraps from the first item to the last. The
// count of tries ends the search in a menu that is empty or holds nothing but separators, and the
// result is -1.
int32 BMenu::NextSelectable(int32 index, int32 step) const
{
    int32 count = CountItems();
    for (int32 tried = 0; tried < count; tried++) {
        index = index < 0 && step < 0 ? count - 1 : (index + step + count) % count;
        if (!IsSeparator(ItemAt(index)))
            return index;
    }
    return -1;
}

bool BMenu::InvokeShortcut(uint32 key, uint32 modifiers)
{
    // Only these modifiers have to match exactly; any others that are held are ignored.
    constexpr uint32 kCompared = B_SHIFT_KEY | B_OPTION_KEY | B_CONTROL_KEY;
    for (const auto& item : fItems) {
        // A disabled item is passed over together with its whole submenu, so no shortcut inside it
        // works.
        if (!item->IsEnabled())
            continue;
        if (BMenu* submenu = item->Submenu()) {
            if (submenu->InvokeShortcut(key, modifiers))
                return true;
            continue;
        }
        uint32 itemModifiers = 0;
        char shortcut = item->Shortcut(&itemModifiers);
        // The item's key is lowered but the argument is not, so the caller has to pass a
        // lower-case key.
        if (shortcut != 0 && uint32(std::tolower(uint8(shortcut))) == key &&
            (itemModifiers & kCompared) == (modifiers & kCompared)) {
            item->Invoke();
            return true;
        }
    }
    return false;
}

// --- Drawing.

void BMenu::Draw(BRect update)
{
    for (int32 i = 0; i < CountItems(); i++) {
        BRect frame = ItemFrame(i);
        if (frame.Intersects(update))
            DrawItem(ItemAt(i), frame, i == fHighlighted);
    }
    // The frame is drawn around the visible bounds, after the items, and so stays at the edges of
    // a scrolled menu. This is why ScrollMenuBy redraws the whole menu and not just the newly
    // shown strip.
    if (fLayout == B_ITEMS_IN_COLUMN) {
        SetHighColor(140, 140, 140);
        StrokeRect(Bounds());
    }
}

void BMenu::DrawItem(BMenuItem* item, BRect frame, bool highlighted)
{
    if (IsSeparator(item)) {
        float y = std::floor(frame.top + frame.Height() / 2);
        SetHighColor(200, 200, 200);
        StrokeLine(BPoint(frame.left + 4, y), BPoint(frame.right - 4, y));
        return;
    }
    // Items also look disabled when the item that opens this menu is disabled.
    bool enabled = item->IsEnabled() && (Supermenu() == nullptr || fSuperitem->IsEnabled());
    rgb_color text = enabled ? make_color(0, 0, 0) : make_color(150, 150, 150);
    if (highlighted) {
        // A disabled item gets a grey highlight and keeps its grey text, which shows that it can
        // be reached but not chosen.
        SetHighColor(enabled ? make_color(0, 95, 200) : make_color(215, 215, 215));
        FillRect(frame);
        if (enabled)
            text = make_color(255, 255, 255);
    }
    font_height height;
    GetFontHeight(&height);
    float baseline = std::floor(frame.top + 3 + std::ceil(height.ascent));
    SetHighColor(text);
    if (fLayout == B_ITEMS_IN_ROW) {
        DrawString(item->Label(), BPoint(frame.left + kRowPadding, baseline));
        return;
    }
    // The check mark is drawn twice, one pixel apart, to make it thicker. It spans 5 to 14 pixels
    // from the frame's left, clear of the label at 19.
    if (item->IsMarked()) {
        float x = frame.left + 5, y = frame.top + frame.Height() / 2;
        StrokeLine(BPoint(x, y), BPoint(x + 3, y + 3));
        StrokeLine(BPoint(x + 3, y + 3), BPoint(x + 9, y - 3));
        StrokeLine(BPoint(x, y - 1), BPoint(x + 3, y + 2));
        StrokeLine(BPoint(x + 3, y + 2), BPoint(x + 9, y - 4));
    }
    DrawString(item->Label(), BPoint(frame.left + kColumnMarkRoom - 1, baseline));
    std::string shortcut = ShortcutText(item);
    if (!shortcut.empty()) {
        float width = StringWidth(shortcut.c_str());
        // The 2 makes up for the frame line and the inclusive right edge, so that exactly
        // kColumnRightRoom pixels stay free. In a menu of width 147, frame.right is 146, and a
        // shortcut 40 wide starts at 146 - 12 + 2 - 40 = 96.
        DrawString(shortcut.c_str(), BPoint(frame.right - kColumnRightRoom + 2 - width, baseline));
    }
}

// --- Input. These run while the menu is open in its own window.

void BMenu::MouseMoved(BPoint where, uint32 transit, const BMessage*)
{
    if (transit == B_EXITED_VIEW || transit == B_OUTSIDE_VIEW) {
        SetHighlighted(-1);
        return;
    }
    // At the top or bottom edge of a menu that does not fit, the menu scrolls on.
    BRect bounds = Bounds();
    // In a menu that fits, ScrollMenuBy clamps both of these to no movement.
    if (where.y < bounds.top + 4)
        ScrollMenuBy(-ItemHeight());
    else if (where.y > bounds.bottom - 4)
        ScrollMenuBy(ItemHeight());
    SetHighlighted(IndexAt(where));
}

void BMenu::MouseUp(BPoint where)
{
    int32 index = IndexAt(where);
    // Releasing over a separator or outside the items leaves the menu open.
    if (index >= 0)
        Choose(index);
}

void BMenu::KeyDown(const char* bytes, int32 numBytes)
{
    auto* window = dynamic_cast<MenuWindow*>(Window());
    // Keys are handled here only while the menu is open in its own window; a bar in an ordinary
    // window passes them on, as does a key that yields several bytes.
    if (window == nullptr || numBytes != 1) {
        BView::KeyDown(bytes, numBytes);
        return;
    }
    switch (uint8(bytes[0])) {
    case B_UP_ARROW:
        SetHighlighted(NextSelectable(fHighlighted, -1));
        break;
    case B_DOWN_ARROW:
        SetHighlighted(NextSelectable(fHighlighted, 1));
        break;
    case B_HOME:
        SetHighlighted(NextSelectable(-1, 1));
        break;
    case B_END:
        SetHighlighted(NextSelectable(0, -1));
        break;
    case B_ENTER:
    case B_SPACE:
        if (fHighlighted >= 0)
            Choose(fHighlighted);
        break;
    case B_ESCAPE:
        // The first argument is the chosen index, -1 for none; the second is the step to a
        // neighbouring menu of the bar, 0 for none.
        window->Close(-1, 0);
        break;
    case B_LEFT_ARROW:
        window->Close(-1, -1);
        break;
    case B_RIGHT_ARROW:
        window->Close(-1, 1);
        break;
    default:
        break;
    }
}

void BMenu::Choose(int32 index)
{
    BMenuItem* item = ItemAt(index);
    auto* window = dynamic_cast<MenuWindow*>(Window());
    // Choosing a disabled item does nothing, and the menu stays open.
    if (item == nullptr || window == nullptr || !item->IsEnabled())
        return;
    window->Close(index, 0);
}

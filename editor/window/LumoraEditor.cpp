/*
 * Builds and runs the editing window: menus from constant tables, and a scrolling grid framed by a
 * label view, a column header and a row header. Most menu commands go straight to the application
 * object, while fonts, sizes, the two walks and the statistics come back to MessageReceived.
 * Labels start as placeholders until UpdateLanguage fills them from the program's own dictionary,
 * matching table rows to menu items by index. Changes to columns and rows go to the grid first,
 * then to its scroll bars, and then invalidate the parts of grid and headers that moved. The
 * statistics window is reached only through a messenger, and closing is left to the application.
 */
#include "editor/window/LumoraEditor.h"

#include "client/LumoraDictionary.h"
#include "client/VuBackdrop.h"
#include "editor/app/DictionaryList.h"
#include "editor/app/EditorCommands.h"
#include "editor/app/EntryFormat.h"
#include "editor/window/LumoraAppInterface.h"
#include "editor/window/LumoraDictionaryTable.h"
#include "editor/window/LumoraHeader.h"
#include "editor/window/LumoraLabelView.h"
#include "editor/window/LumoraSider.h"
#include "editor/window/StatisticsWindow.h"
#include "platform/app/AppDefs.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/Screen.h"
#include "platform/interface/ScrollView.h"

#include <cstdlib>
#include <cstring>
#include <string>

// Sections: the menus as tables, construction, messages, relabelling, the grid's columns
// and rows, colours, closing.

namespace {

// One item of the File or Edit menu: the entry ID of its label (0 for a separator), its
// command and its shortcut.
struct MenuItemLayout {
    // The IDs with the top bit set become negative as int32, so code that tells labels from
    // separators compares with 0 and not with "greater than 0".
    int32 entry;
    uint32 command;
    char shortcut;
};

constexpr int32 kAboutEntry = int32(0x80020009);

// The position in this table is also the position in the menu, because separators count as menu
// items too. UpdateLanguage relies on that. SetupMenus takes the Close, Save and Save As items
// from here and then uses them unchecked, so those three rows have to stay.
constexpr MenuItemLayout kFileItems[] = {
    {kAboutEntry, EditorCommand::kAbout, 0},
    {0, 0, 0},
    {int32(0x80020000), EditorCommand::kNew, 'N'},
    {int32(0x80020001), EditorCommand::kOpen, 'O'},
    {int32(0x80020002), EditorCommand::kClose, 'W'},
    {0, 0, 0},
    {int32(0x80020003), EditorCommand::kSave, 'S'},
    {32, EditorCommand::kSaveAll, 0},
    {int32(0x80020004), EditorCommand::kSaveAs, 0},
    {81, EditorCommand::kImportPo, 0},
    {82, EditorCommand::kExportPo, 0},
    {0, 0, 0},
    {int32(0x8002000B), B_QUIT_REQUESTED, 'Q'},
};

// Delete Entry must stay in this table: SetupMenus stores its item in fDeleteEntryItem, which the
// methods for columns and rows use unchecked.
constexpr MenuItemLayout kEditItems[] = {
    {int32(0x8002000C), EditorCommand::kUndo, 'Z'},
    {int32(0x8002001C), EditorCommand::kRedo, 'R'},
    {0, 0, 0},
    {int32(0x8002000E), EditorCommand::kCut, 'X'},
    {int32(0x8002000F), EditorCommand::kCopy, 'C'},
    {int32(0x80020010), EditorCommand::kPaste, 'P'},
    {int32(0x80020011), EditorCommand::kClear, 'B'},
    {0, 0, 0},
    {33, EditorCommand::kNewEntry, 'K'},
    {34, EditorCommand::kDeleteEntry, 'D'},
    {int32(0x80020014), EditorCommand::kFind, 'F'},
    {70, LumoraEditor::kNextProblem, 'E'},
    {71, LumoraEditor::kNextUntranslated, 'U'},
    {72, LumoraEditor::kShowStatistics, 0},
    {0, 0, 0},
    {int32(0x80020013), EditorCommand::kPreferences, 0},
};

struct MenuLayout {
    int32 entry;
    const MenuItemLayout* items;
    int32 count;
};

// The File and Edit menus, which are relabelled item by item; Font and Size keep their
// item labels.
constexpr MenuLayout kCommandMenus[] = {
    {int32(0x80010000), kFileItems, int32(std::size(kFileItems))},
    {int32(0x80010001), kEditItems, int32(std::size(kEditItems))},
};
constexpr int32 kFontMenuEntry = int32(0x80010002);
constexpr int32 kSizeMenuEntry = int32(0x80010003);
// Font and Size are added to the bar after the menus of kCommandMenus, which has two, hence 2 and
// 3. Another entry in kCommandMenus would shift both indexes.
constexpr int32 kFontMenu = 2;
constexpr int32 kSizeMenu = 3;
// AddSizeItem marks 10 at the start. Later marks are found by comparing labels, so a font size not
// listed here leaves the menu without a mark.
constexpr int32 kSizes[] = {9, 10, 12, 14, 18, 24, 36, 72};

constexpr int32 kTitleEntry = 1;
constexpr int32 kFilenameEntry = 48;
constexpr int32 kLanguageEntry = 49;
constexpr int32 kIDEntry = 50;
constexpr int32 kAuthorEntry = 69;

constexpr const char* kPlaceholderLabel = "temp";
constexpr const char* kProgramName = "Lumora";
// The grey behind the views.
constexpr uchar kBackdropGrey = 179;
// The label view's width and the column header's height, less one: the grid starts right
// of and below them.
constexpr float kSiderRight = 74;
constexpr float kHeaderBottom = 96;
// Room kept free at the right and bottom edges for the scroll bars. The initial frame is 489 by
// 275, so the grid's right edge lies at 475 and its bottom at 261.
constexpr float kBarThickness = 14;

// A text of the own dictionary, copied: the dictionary keeps what it hands out.
char* CopyOf(const char* text)
{
    // strdup must not be given null, so a missing text becomes an empty string. The copy is
    // allocated with malloc and is the receiver's to keep.
    return strdup(text != nullptr ? text : "");
}

} // namespace

// --- Construction.

LumoraEditor::LumoraEditor(DictionaryList* dictionaries, LumoraDictionary* ownDictionary)
    : BWindow(BRect(20, 30, 509, 305), kPlaceholderLabel, B_DOCUMENT_WINDOW, 0),
      fDictionaries(dictionaries),
      fOwnDictionary(ownDictionary)
{
    // The menus come first because everything else is placed below them. If the bar were 18 high,
    // top would be 19, the label view and column header would span 19 to 115, and the grid and row
    // header would start at 116.
    auto* backdrop = new VuBackdrop(this, kBackdropGrey);
    const float top = SetupMenus(backdrop) + 1;
    const BRect bounds = Bounds();
    const float right = bounds.right - kBarThickness;
    const float bottom = bounds.bottom - kBarThickness;

    // The grid starts with no columns and no rows; AddColumn and AddRows fill it later. It has to
    // exist before the two headers, which are given a pointer to it.
    fTable = new LumoraDictionaryTable(BRect(kSiderRight + 1, top + kHeaderBottom + 1, right, bottom),
                                       0, 0);
    backdrop->AddChild(new BScrollView("ScrollView", fTable, B_FOLLOW_ALL_SIDES, 0, true, true,
                                       B_NO_BORDER));
    backdrop->AddChild(new LumoraLabelView(BRect(0, top, kSiderRight, top + kHeaderBottom)));
    fHeader = new LumoraHeader(BRect(kSiderRight + 1, top, right, top + kHeaderBottom), fTable,
                               fDictionaries);
    backdrop->AddChild(fHeader);
    fSider = new LumoraSider(BRect(0, top + kHeaderBottom + 1, kSiderRight, bottom), fTable);
    backdrop->AddChild(fSider);

    // Resizing comes after the views are added, so that those which follow the window's sides grow
    // with it. On a 1920 by 1080 screen the frame ends at 1919, 1079; inset by 100 it gives a
    // window 1819 wide and 979 high, placed at 50, 50.
    BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
    screen.InsetBy(100, 100);
    ResizeTo(screen.right, screen.bottom);
    MoveTo(50, 50);
}

// The application is told to forget this window before anything else, so that it keeps no pointer
// to a dead one. If it is not already quitting, the end of this window ends the program as well.
LumoraEditor::~LumoraEditor()
{
    if (LumoraAppInterface* application = LumoraAppInterface::Get()) {
        application->ForgetEdWin();
        if (!application->IsQuitting())
            be_app->PostMessage(B_QUIT_REQUESTED);
    }
}

// Returns the height of the menu bar, measured after the bar has been added to the backdrop, since
// the 20 by 20 frame it is created with is only provisional.
float LumoraEditor::SetupMenus(VuBackdrop* backdrop)
{
    auto* bar = new BMenuBar(BRect(0, 0, 20, 20), "menubar");
    for (const MenuLayout& layout : kCommandMenus) {
        auto* menu = new BMenu(kPlaceholderLabel, B_ITEMS_IN_COLUMN);
        for (int32 i = 0; i < layout.count; i++) {
            const MenuItemLayout& item = layout.items[i];
            if (item.entry == 0) {
                menu->AddSeparatorItem();
                continue;
            }
            auto* added = new BMenuItem(kPlaceholderLabel, new BMessage(item.command),
                                        item.shortcut, 0);
            // The walks move the grid's current cell: the window does them itself.
            const bool walks = item.command == kNextProblem || item.command == kNextUntranslated ||
                               item.command == kShowStatistics;
            added->SetTarget(walks ? static_cast<BHandler*>(this) : be_app);
            menu->AddItem(added);
            // Keeps the items whose state changes later. Undo, Redo and Delete Entry start
            // disabled, as a new window has nothing to undo and no row to delete.
            switch (item.command) {
            case EditorCommand::kUndo:
            case EditorCommand::kRedo:
                added->SetEnabled(false);
                break;
            case EditorCommand::kDeleteEntry:
                fDeleteEntryItem = added;
                added->SetEnabled(false);
                break;
            case EditorCommand::kClose:
                fCloseItem = added;
                break;
            case EditorCommand::kSave:
                fSaveItem = added;
                break;
            case EditorCommand::kSaveAs:
                fSaveAsItem = added;
                break;
            default:
                break;
            }
        }
        bar->AddItem(menu);
    }

    auto* fonts = new BMenu(kPlaceholderLabel, B_ITEMS_IN_COLUMN);
    font_family plain = "";
    font_style plainStyle = "";
    be_plain_font->GetFamilyAndStyle(&plain, &plainStyle);
    const int32 families = count_font_families();
    for (int32 i = 0; i < families; i++) {
        font_family family = "";
        uint32 flags = 0;
        // A family that cannot be read leaves a gap: "fontindex" is not the item's index.
        if (get_font_family(i, &family, &flags) != B_OK)
            continue;
        // The message carries the system's font index, so SetFontFamily can ask for the family
        // again by number and does not depend on the item's place in the menu.
        auto* message = new BMessage(kFontFamily);
        message->AddInt32("fontindex", i);
        auto* item = new BMenuItem(family, message);
        item->SetTarget(this);
        item->SetMarked(std::strstr(plain, family) != nullptr);
        fonts->AddItem(item);
    }
    bar->AddItem(fonts);

    auto* sizes = new BMenu(kPlaceholderLabel, B_ITEMS_IN_COLUMN);
    for (int32 size : kSizes)
        AddSizeItem(sizes, size);
    bar->AddItem(sizes);

    // No column is selected yet. ColumnSelectionChanged enables these three once the header
    // reports one.
    fCloseItem->SetEnabled(false);
    fSaveItem->SetEnabled(false);
    fSaveAsItem->SetEnabled(false);
    backdrop->AddChild(bar);
    return bar->Bounds().bottom - bar->Bounds().top;
}

void LumoraEditor::AddSizeItem(BMenu* menu, int32 size)
{
    auto* message = new BMessage(kFontSize);
    message->AddInt32("fontsize", size);
    auto* item = new BMenuItem(std::to_string(size).c_str(), message);
    item->SetMarked(size == 10);
    menu->AddItem(item);
}

// Returns null when the bar is not attached under its name or has no menu at that index; callers
// test for it and then simply leave the marks alone.
BMenu* LumoraEditor::MenuAt(int32 index) const
{
    auto* bar = dynamic_cast<BMenuBar*>(FindView("menubar"));
    return bar != nullptr ? bar->SubmenuAt(index) : nullptr;
}

// --- Messages.

void LumoraEditor::MessageReceived(BMessage* message)
{
    // Messages not listed here go to BWindow, which handles the standard window messages; dropping
    // the default case would lose them.
    switch (message->what) {
    case kFontSize:
        SetFontSize(message);
        break;
    case kFontFamily:
        SetFontFamily(message);
        break;
    case kColumnSelected:
        ColumnSelectionChanged();
        break;
    case kNextProblem:
    case kNextUntranslated:
        // The walk moves the current cell: an open editor commits to its own cell first.
        if (LumoraAppInterface* application = LumoraAppInterface::Get())
            application->DestroyEditor();
        fTable->SelectNext(message->what == kNextProblem ? CellProblems::Walk::Problem
                                                         : CellProblems::Walk::Untranslated);
        break;
    case kShowStatistics:
        ShowStatistics();
        break;
    case kRecount:
        SendCounts();
        break;
    default:
        BWindow::MessageReceived(message);
    }
}

void LumoraEditor::SetFontSize(const BMessage* message)
{
    // A message without a size is ignored. Otherwise the mark moves to the item whose label is the
    // number as text, "12" for 12, and the grid's present font is set again with only its size
    // changed.
    int32 size = 0;
    if (message->FindInt32("fontsize", &size) != B_OK)
        return;
    if (BMenu* menu = MenuAt(kSizeMenu)) {
        const std::string label = std::to_string(size);
        for (int32 i = 0; i < menu->CountItems(); i++)
            menu->ItemAt(i)->SetMarked(label == menu->ItemAt(i)->Label());
    }
    BFont font = fTable->Font();
    font.SetSize(float(size));
    fTable->SetColumnFont(font);
}

void LumoraEditor::SetFontFamily(const BMessage* message)
{
    int32 index = 0;
    if (message->FindInt32("fontindex", &index) != B_OK)
        return;
    // The family is looked up before anything changes, so an index the system no longer knows
    // leaves both font and marks as they were.
    font_family family = "";
    if (get_font_family(index, &family) != B_OK)
        return;
    BFont font = fTable->Font();
    font_family oldFamily = "";
    font_style style = "";
    // The current style is read only to be passed back with the new family, so that a change of
    // family keeps it.
    font.GetFamilyAndStyle(&oldFamily, &style);
    font.SetFamilyAndStyle(family, style);
    if (BMenu* menu = MenuAt(kFontMenu)) {
        for (int32 i = 0; i < menu->CountItems(); i++) {
            BMenuItem* item = menu->ItemAt(i);
            // Stays -1 for an item whose message has no index, so such an item is not marked for a
            // valid family.
            int32 itemIndex = -1;
            item->Message()->FindInt32("fontindex", &itemIndex);
            item->SetMarked(itemIndex == index);
        }
    }
    fTable->SetColumnFont(font);
}

void LumoraEditor::ColumnSelectionChanged()
{
    // The header reports -1 when no column is selected; Close, Save and Save As need one. The font
    // menus are then marked again from the grid's font, so they agree with the selection.
    const bool enabled = fHeader->GetSelectedCol() != -1;
    fCloseItem->SetEnabled(enabled);
    fSaveItem->SetEnabled(enabled);
    fSaveAsItem->SetEnabled(enabled);
    const BFont font = fTable->Font();
    font_family family = "";
    font_style style = "";
    font.GetFamilyAndStyle(&family, &style);
    ChangeCheckMarks(family, int32(font.Size()));
}

// Marks by exact label, unlike SetFontFamily, because here only the family's name is known and not
// its index. Items that do not match are unmarked in the same pass.
void LumoraEditor::ChangeCheckMarks(const char* family, int32 size)
{
    if (BMenu* menu = MenuAt(kFontMenu)) {
        for (int32 i = 0; i < menu->CountItems(); i++)
            menu->ItemAt(i)->SetMarked(std::strcmp(menu->ItemAt(i)->Label(), family) == 0);
    }
    if (BMenu* menu = MenuAt(kSizeMenu)) {
        const std::string label = std::to_string(size);
        for (int32 i = 0; i < menu->CountItems(); i++)
            menu->ItemAt(i)->SetMarked(label == menu->ItemAt(i)->Label());
    }
}

// --- Relabelling.

void LumoraEditor::SetAboutItem(BMenuItem* item, int32 language)
{
    // The entry's text is a pattern that takes the program name, which is why this item cannot be
    // labelled directly like the others. The resulting string lives until the end of the
    // statement, long enough for SetLabel.
    const char* text = fOwnDictionary->Entry(kAboutEntry, language, nullptr, 0);
    item->SetLabel(EntryFormat::WithString(text, kProgramName).c_str());
}

void LumoraEditor::UpdateLanguage(int32 language)
{
    // Takes the window's lock itself, so it may be called from another thread. If the lock fails,
    // nothing is relabelled, the statistics window included.
    if (!Lock())
        return;
    auto entry = [this, language](int32 id) {
        return fOwnDictionary->Entry(id, language, nullptr, 0);
    };
    SetTitle(entry(kTitleEntry));
    if (auto* labels = dynamic_cast<LumoraLabelView*>(FindView("labelview"))) {
        // The label view is handed copies because the dictionary keeps ownership of the texts it
        // returns.
        labels->SetFilename(CopyOf(entry(kFilenameEntry)));
        labels->SetLanguage(CopyOf(entry(kLanguageEntry)));
        labels->SetID(CopyOf(entry(kIDEntry)));
        labels->SetAuthor(CopyOf(entry(kAuthorEntry)));
        labels->Invalidate();
    }
    if (auto* bar = dynamic_cast<BMenuBar*>(FindView("menubar"))) {
        for (int32 m = 0; m < int32(std::size(kCommandMenus)); m++) {
            const MenuLayout& layout = kCommandMenus[m];
            BMenuItem* title = bar->ItemAt(m);
            BMenu* menu = bar->SubmenuAt(m);
            if (title == nullptr || menu == nullptr)
                continue;
            title->SetLabel(entry(layout.entry));
            // Walks table and menu side by side, stopping at the shorter one. Separators have ID 0
            // and are passed over, but still use up an index.
            for (int32 i = 0; i < layout.count && i < menu->CountItems(); i++) {
                const int32 id = layout.items[i].entry;
                if (id == kAboutEntry)
                    SetAboutItem(menu->ItemAt(i), language);
                else if (id != 0)
                    menu->ItemAt(i)->SetLabel(entry(id));
            }
        }
        if (BMenuItem* title = bar->ItemAt(kFontMenu))
            title->SetLabel(entry(kFontMenuEntry));
        if (BMenuItem* title = bar->ItemAt(kSizeMenu))
            title->SetLabel(entry(kSizeMenuEntry));
    }
    // Released before the statistics window is locked, so this method does not hold one window's
    // lock while waiting for the other's.
    Unlock();
    // LockTarget fails when the window was never opened or is gone. On success its looper is
    // locked and must be unlocked here, which is done even if the cast yields null.
    if (fStatistics.LockTarget()) {
        BLooper* looper = nullptr;
        fStatistics.Target(&looper);
        if (auto* statistics = dynamic_cast<StatisticsWindow*>(looper))
            statistics->UpdateLanguage(language);
        looper->Unlock();
    }
}

void LumoraEditor::ShowStatistics()
{
    // Only a messenger is kept, no pointer: a window closed by the user deletes itself, the
    // messenger then turns invalid, and the next call creates a new one. An open window just gets
    // fresh counts.
    if (!fStatistics.IsValid())
        fStatistics = BMessenger(nullptr, new StatisticsWindow(fOwnDictionary));
    SendCounts();
}

// Does nothing without a statistics window, so callers need not check whether one is open.
void LumoraEditor::SendCounts()
{
    if (!fStatistics.IsValid())
        return;
    BMessage counts(StatisticsWindow::kCounts);
    const CellProblems problems(fDictionaries);
    for (int32 c = 0; c < fDictionaries->CountItems(); c++) {
        const TranslationStatistics statistics = problems.CountColumn(c);
        // Each document adds one value to every field, so the values at index i of all fields
        // belong together: the second "name" goes with the second "errors". A field skipped for
        // one document would shift those after it. With no documents the message goes out empty.
        counts.AddString("name", fDictionaries->ItemAt(c)->GetName());
        counts.AddInt32("entries", statistics.Entries());
        counts.AddInt32("translated", statistics.Translated());
        counts.AddInt32("untranslated", statistics.Untranslated());
        counts.AddInt32("errors", statistics.Errors());
        counts.AddInt32("warnings", statistics.Warnings());
        counts.AddInt32("percent", statistics.PercentTranslated());
    }
    fStatistics.SendMessage(&counts);
}

void LumoraEditor::SetDefaultFocus()
{
    // Key presses go to the focused view, and the grid needs them to move its current cell.
    fTable->MakeFocus(true);
}

// --- The grid's columns and rows.

void LumoraEditor::AddColumn()
{
    // Read before the column is added, to tell afterwards whether a row came with it; only then
    // does the row header need redrawing.
    const int32 rowsBefore = TTableGeometry::IndexOf(fTable->Dimensions().y);
    fTable->AddColumn();
    fTable->AdjustScroller();
    const BPoint dimensions = fTable->Dimensions();
    // The first column brings a row with it; a grid of one row keeps it.
    fDeleteEntryItem->SetEnabled(TTableGeometry::IndexOf(dimensions.y) > 1);
    if (TTableGeometry::IndexOf(dimensions.y) > rowsBefore)
        fSider->Invalidate();
    // The new column is the last one, so its index is the column count less one. Redrawing from
    // its left edge to the view's right edge leaves the older columns untouched.
    const BRect added = fTable->ItemFrame(TTableGeometry::IndexOf(dimensions.x) - 1, 0);
    const BRect table = fTable->Bounds();
    fTable->Invalidate(BRect(added.left, table.top, table.right, table.bottom));
    const BRect header = fHeader->Bounds();
    fHeader->Invalidate(BRect(added.left, header.top, header.right, header.bottom));
}

void LumoraEditor::AddRow()
{
    AddRows(1);
}

void LumoraEditor::AddRows(int32 count)
{
    // A count of zero or less would give an empty or reversed range below.
    if (count <= 0)
        return;
    fTable->AddRows(count);
    fTable->AdjustScroller();
    fDeleteEntryItem->SetEnabled(true);
    const BPoint dimensions = fTable->Dimensions();
    const float lastColumn = dimensions.x - 1;
    // Dimensions are read after the rows were added. With 3 rows added to 7 the grid has 10,
    // firstAdded is 7, and rows 7 to 9 are redrawn.
    const float firstAdded = dimensions.y - float(count);
    fTable->InvalidateRange(BPoint(0, firstAdded), BPoint(lastColumn, dimensions.y - 1));
    const BRect added = fTable->ItemFrame(0, TTableGeometry::IndexOf(firstAdded));
    const BRect sider = fSider->Bounds();
    fSider->Invalidate(BRect(sider.left, added.top, sider.right, sider.bottom));
}

void LumoraEditor::DeleteColumn(int32 column)
{
    // The frame must be read before the removal, while the column still has its place. All columns
    // to its right move left, so grid and header are redrawn from that edge onwards.
    const BRect removed = fTable->ItemFrame(column, 0);
    fTable->RemoveColumn(column);
    fTable->AdjustScroller();
    // The last column takes the rows with it.
    fDeleteEntryItem->SetEnabled(TTableGeometry::IndexOf(fTable->Dimensions().y) > 1);
    const BRect table = fTable->Bounds();
    fTable->Invalidate(BRect(removed.left, table.top, table.right, table.bottom));
    const BRect header = fHeader->Bounds();
    fHeader->Invalidate(BRect(removed.left, header.top, header.right, header.bottom));
    if (TTableGeometry::IndexOf(fTable->Dimensions().y) == 0)
        fSider->Invalidate();
}

void LumoraEditor::DeleteRow(int32 row)
{
    if (row < 0)
        return;
    const int32 rows = TTableGeometry::IndexOf(fTable->Dimensions().y);
    // Two rows leave one after this deletion, and the last row cannot be deleted, so the menu item
    // goes off now. With a single row the method then returns without removing it.
    if (rows < 3)
        fDeleteEntryItem->SetEnabled(false);
    if (rows == 1)
        return;
    // The current cell moves to a neighbour that survives: deleting row 5 selects row 4, deleting
    // row 0 selects row 1, which then becomes row 0. The selection moves before RemoveRow, so the
    // current cell is not on the row being removed.
    const int32 keep = row > 0 ? row - 1 : 1;
    const BRect kept = fTable->ItemFrame(0, keep);
    const float column = fTable->GetSelectedCell().x;
    fTable->DeselectAll();
    fTable->SetSelectedCell(BPoint(column, float(keep)));
    fTable->RemoveRow(row);
    fTable->AdjustScroller();
    const BRect window = Bounds();
    fTable->Invalidate(BRect(kept.left, kept.top, window.right, window.bottom));
    const BRect sider = fSider->Bounds();
    fSider->Invalidate(BRect(sider.left, kept.top, sider.right, sider.bottom));
}

// The column comes from the header's selection and is -1 when there is none, whereas CurrentRow
// reads the grid's current cell.
int32 LumoraEditor::CurrentCol() const
{
    return fHeader->GetSelectedCol();
}

int32 LumoraEditor::CurrentRow() const
{
    return TTableGeometry::IndexOf(fTable->GetSelectedCell().y);
}

void LumoraEditor::SetCurrentCol(int32 column)
{
    // Only the column changes; the row is carried over. Going through SetSelectedCell also informs
    // both headers and scrolls the cell into view.
    fTable->SetSelectedCell(BPoint(float(column), float(CurrentRow())));
}

void LumoraEditor::SetCurrentRow(int32 row)
{
    // Takes the column from the grid's cell and not from CurrentCol, which may be -1 when the
    // header has no selection.
    fTable->SetSelectedCell(BPoint(fTable->GetSelectedCell().x, float(row)));
}

void LumoraEditor::ColorizeColumn()
{
    fTable->ColorizeColumn();
}

void LumoraEditor::Reconcile()
{
    // The grid copies the entries' texts first; the row header and the counts follow, since
    // changed texts can alter both.
    fTable->Reconcile();
    fSider->Invalidate();
    SendCounts();
}

void LumoraEditor::UpdateHeader(int32 column)
{
    // Row 0 serves only to get the column's left and right edges, which hold for the header too
    // because it scrolls to the same x as the grid.
    const BRect cell = fTable->ItemFrame(column, 0);
    const BRect header = fHeader->Bounds();
    fHeader->Invalidate(BRect(cell.left, header.top, cell.right, header.bottom));
}

void LumoraEditor::UpdateSider()
{
    fSider->Invalidate();
}

// --- Colours.

void LumoraEditor::SetHighlightColor(rgb_color color)
{
    // Locks the window itself, so the caller need not hold the lock. If the lock fails, the colour
    // stays as it was.
    if (!Lock())
        return;
    fTable->SetHighlightColor(color);
    Unlock();
}

rgb_color LumoraEditor::GetHighlightColor() const
{
    return fTable->GetHighlightColor();
}

void LumoraEditor::SetSelectionColor(rgb_color color)
{
    if (!Lock())
        return;
    fTable->SetSelectionColor(color);
    Unlock();
}

rgb_color LumoraEditor::GetSelectionColor() const
{
    return fTable->GetSelectionColor();
}

// --- Closing.

bool LumoraEditor::QuitRequested()
{
    // A close request is refused and turned into a request to quit the whole application. Once the
    // application is quitting, or when there is none, the window agrees to close; without that
    // test the two would keep passing the request back and forth.
    LumoraAppInterface* application = LumoraAppInterface::Get();
    if (application == nullptr || application->IsQuitting())
        return true;
    be_app->PostMessage(B_QUIT_REQUESTED);
    return false;
}

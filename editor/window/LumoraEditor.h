#pragma once

#include "platform/interface/Font.h"
#include "platform/interface/GraphicsDefs.h"
#include "platform/app/Messenger.h"
#include "platform/interface/Window.h"
#include "platform/kernel/Types.h"

class BMenu;
class BMenuItem;
class DictionaryList;
class LumoraDictionary;
class LumoraDictionaryTable;
class LumoraHeader;
class LumoraSider;
class VuBackdrop;

// The editor's one document window: every open document side by side in the grid, with
// the column header above it, the row header left of it, the label view in the corner
// and the menu bar. File and Edit commands go to the application; the Font and Size menus
// change the current column's font here. Every text comes from the editor's own
// dictionary and changes with UpdateLanguage.
//
// The window shows the application's document list without owning it. The application
// calls the operations below with the window locked.
class LumoraEditor : public BWindow {
public:
    static constexpr uint32 kFontSize = FourCC("FSIZ");
    static constexpr uint32 kFontFamily = FourCC("FTCH");
    static constexpr uint32 kColumnSelected = FourCC("LUSC");
    // Move the grid's current cell to the next one with a translation problem, or to the
    // next untranslated one.
    static constexpr uint32 kNextProblem = FourCC("NXPR");
    static constexpr uint32 kNextUntranslated = FourCC("NXUT");
    // Opens the statistics window, or brings it to the front.
    static constexpr uint32 kShowStatistics = FourCC("STAT");
    // A text changed: the statistics window, when open, gets the counts anew.
    static constexpr uint32 kRecount = FourCC("RCNT");

    // Builds the window hidden, every text "temp" until UpdateLanguage.
    LumoraEditor(DictionaryList* dictionaries, LumoraDictionary* ownDictionary);
    ~LumoraEditor() override;

    void MessageReceived(BMessage* message) override;
    // Closing the window asks the application to quit, which closes the window in turn;
    // the window never waits for the application's lock.
    bool QuitRequested() override;

    float SetupMenus(VuBackdrop* backdrop);
    void AddSizeItem(BMenu* menu, int32 size);
    void ChangeCheckMarks(const char* family, int32 size);
    void SetAboutItem(BMenuItem* item, int32 language);
    // Takes the lock itself; does nothing when it cannot be taken.
    void UpdateLanguage(int32 language);

    DictionaryList* GetDictionaries() const { return fDictionaries; }
    void SetDefaultFocus();

    void AddColumn();
    void AddRow();
    // Appends `count` rows at once, with one scroll-bar update and one redraw request.
    void AddRows(int32 count);
    void DeleteColumn(int32 column);
    void DeleteRow(int32 row);
    int32 CurrentCol() const;
    int32 CurrentRow() const;
    void SetCurrentCol(int32 column);
    void SetCurrentRow(int32 row);
    void ColorizeColumn();
    void Reconcile();
    void UpdateHeader(int32 column);
    void UpdateSider();
    // Both lock the window themselves.
    void SetHighlightColor(rgb_color color);
    rgb_color GetHighlightColor() const;
    void SetSelectionColor(rgb_color color);
    rgb_color GetSelectionColor() const;

private:
    void SetFontSize(const BMessage* message);
    void SetFontFamily(const BMessage* message);
    void ColumnSelectionChanged();
    void ShowStatistics();
    void SendCounts();
    BMenu* MenuAt(int32 index) const;

    DictionaryList* fDictionaries;
    LumoraDictionaryTable* fTable = nullptr;
    LumoraHeader* fHeader = nullptr;
    LumoraSider* fSider = nullptr;
    BMenuItem* fCloseItem = nullptr;
    BMenuItem* fSaveItem = nullptr;
    BMenuItem* fSaveAsItem = nullptr;
    BMenuItem* fDeleteEntryItem = nullptr;
    LumoraDictionary* fOwnDictionary;
    // The statistics window lives in a thread of its own and may close at any moment.
    BMessenger fStatistics;
};

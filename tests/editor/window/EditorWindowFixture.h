#pragma once

#include "client/LumoraDictionary.h"
#include "editor/app/DictionaryList.h"
#include "editor/app/LuTask.h"
#include "editor/window/LumoraAppInterface.h"
#include "editor/window/LumoraDictionaryTable.h"
#include "editor/window/LumoraEditor.h"
#include "editor/window/LumoraHeader.h"
#include "editor/window/LumoraSider.h"
#include "platform/app/Application.h"
#include "tests/support/TempTree.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// A small application standing in for the editor's: what the windows ask of it, and
// nothing else.
class TestEditorApp : public BApplication, public LumoraAppInterface {
public:
    TestEditorApp() : BApplication("application/x-vnd.Lumora-EditorWindowTest") {}

    void DestroyEditor() override { destroyCalls++; }
    void SetEditor(LumoraTextView*) override {}
    // The steps are not kept: these tests undo nothing.
    void AddUndoTask(LuTask* task) override { delete task; }
    int32 EntryNumberFormat() const override { return entryFormat.load(); }
    bool IsQuitting() const override { return true; }
    void ForgetEdWin() override { forgotten = true; }

    std::atomic<int32> destroyCalls{0};
    std::atomic<int32> entryFormat{0};
    std::atomic<bool> forgotten{false};
};

// The editor window over documents made in memory, on a headless screen of 700 × 500.
class EditorWindowFixture : public testing::Test {
protected:
    EditorWindowFixture();
    ~EditorWindowFixture() override;

    // One document per list of IDs, each text "<column>:<ID>"; all lists must hold the
    // same IDs. Shows the window with no current cell.
    void Open(const std::vector<std::vector<int32>>& columns);
    // The same IDs for `count` columns: 1 .. rows.
    void OpenGrid(int32 count, int32 rows);

    // Runs with the window locked, then waits until it has redrawn.
    void Locked(const std::function<void()>& change);
    void Click(BView* view, BPoint where);
    // Presses at `from` in the view, moves to `to` and lets go there, as a person drags.
    void Drag(BView* view, BPoint from, BPoint to);
    BPoint Current();

    TempTree fTree;
    DictionaryList fDictionaries;
    std::unique_ptr<LumoraDictionary> fOwnDictionary;
    ViewHarness fHarness{700, 500};
    TestEditorApp* fApplication = nullptr;
    LumoraEditor* fEditor = nullptr;
    LumoraDictionaryTable* fTable = nullptr;
    LumoraHeader* fHeader = nullptr;
    LumoraSider* fSider = nullptr;
};

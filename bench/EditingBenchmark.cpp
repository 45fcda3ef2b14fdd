// Editing in place and undoing, over the editor window holding one document of 100,000
// entries, drawn on the headless display.
//
// TypeKey: one key typed into the in-place editor open over a cell in the middle of the
// grid, from the key to the text drawn; under 2 ms of CPU is the aim. CPU time is the
// whole process's, so the display server's share counts.
// EditsThenUndos: 10,000 committed edits of different cells, recorded as the editor
// records them, then 10,000 undos; the heap the steps hold is reported per step.

#include "client/DictionaryFormat.h"
#include "client/LumoraDictionary.h"
#include "editor/app/DictionaryList.h"
#include "editor/app/LuDictionary.h"
#include "editor/app/LumoraEntry.h"
#include "editor/app/TypingTask.h"
#include "editor/app/UndoStack.h"
#include "editor/window/LumoraDictionaryTable.h"
#include "editor/window/LumoraEditor.h"
#include "editor/window/LumoraTextView.h"
#include "platform/display/DisplayServer.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>
#include <string>

namespace {

constexpr int32 kRows = 100000;
constexpr int32 kSteps = 10000;

// The editor window over one document of kRows entries, shown.
class Editor
{
public:
    Editor()
    {
        DisplayServer::Start(DisplayKind::Headless, 1280, 1024);
        fOwn = std::make_unique<LumoraDictionary>(DictionaryFormat::kDefaultLanguageToken, false);
        auto document = std::make_unique<LuDictionary>("Language", 0x78787878);
        EntryList* entries = document->GetEntryList();
        entries->reserve(kRows);
        for (int32 r = 0; r < kRows; r++) {
            const std::string text = "Entry " + std::to_string(r) + " of the program";
            entries->push_back(std::make_unique<LumoraEntry>(r + 1, text.c_str(), document.get()));
        }
        fDocuments.AddItem(std::move(document));
        fWindow = new LumoraEditor(&fDocuments, fOwn.get());
        fWindow->Lock();
        fWindow->AddColumn();
        for (int32 r = 1; r < kRows; r++)
            fWindow->AddRow();
        fWindow->Reconcile();
        fGrid = dynamic_cast<LumoraDictionaryTable*>(fWindow->FindView("Entries"));
        fWindow->Unlock();
        fWindow->Show();
    }
    ~Editor()
    {
        if (fWindow->Lock())
            fWindow->Quit();
    }

    LumoraEditor* Window() const { return fWindow; }
    LumoraDictionaryTable* Grid() const { return fGrid; }

private:
    DictionaryList fDocuments;
    std::unique_ptr<LumoraDictionary> fOwn;
    LumoraEditor* fWindow;
    LumoraDictionaryTable* fGrid;
};

Editor& TheEditor()
{
    static Editor editor;
    return editor;
}

void TypeKey(benchmark::State& state)
{
    Editor& editor = TheEditor();
    constexpr int32 kRow = kRows / 2;
    editor.Window()->Lock();
    editor.Grid()->SetSelectedCell(BPoint(0, kRow));
    editor.Grid()->DoEdit(0, kRow);
    auto* field = dynamic_cast<LumoraTextView*>(editor.Window()->FindView("Box50000"));
    editor.Window()->UpdateIfNeeded();
    editor.Window()->Unlock();
    int32 typed = 0;
    for (auto _ : state) {
        editor.Window()->Lock();
        // A field holds a line of some words; start again before it outgrows the cell.
        if (++typed % 32 == 0)
            field->SetText("");
        field->KeyDown("a", 1);
        editor.Window()->UpdateIfNeeded();
        editor.Window()->Unlock();
    }
    editor.Window()->Lock();
    field->RemoveSelf();
    delete field;
    editor.Window()->Unlock();
}
BENCHMARK(TypeKey)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void EditsThenUndos(benchmark::State& state)
{
    Editor& editor = TheEditor();
    LumoraDictionaryTable* grid = editor.Grid();
    for (auto _ : state) {
        const size_t heapBefore = mallinfo2().uordblks;
        auto stack = std::make_unique<UndoStack>();
        editor.Window()->Lock();
        for (int32 i = 0; i < kSteps; i++) {
            const BPoint cell(0, float(i * 7 % kRows));
            auto* task = new TypingTask(grid->GetText(cell), cell, grid);
            task->Commit(("Edited text number " + std::to_string(i)).c_str());
            stack->AddTask(task);
        }
        const size_t heapAfter = mallinfo2().uordblks;
        while (stack->Undo()) {
        }
        editor.Window()->UpdateIfNeeded();
        editor.Window()->Unlock();
        state.counters["bytes_per_step"] =
            benchmark::Counter(double(heapAfter - heapBefore) / kSteps);
    }
    state.SetItemsProcessed(state.iterations() * kSteps * 2);
}
BENCHMARK(EditsThenUndos)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();

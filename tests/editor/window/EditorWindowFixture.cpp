/*
 * Builds an editor window over in-memory documents and gives the tests input and locking helpers
 * that return only when the window is idle. The constructor starts the application, Open() then
 * fills the documents and the grid in step and shows the window, and the helpers work on the views
 * it found.
 */
#include "tests/editor/window/EditorWindowFixture.h"

#include "client/DictionaryFormat.h"

EditorWindowFixture::EditorWindowFixture()
{
    fTree.PointEnvironmentHere();
    fOwnDictionary =
        std::make_unique<LumoraDictionary>(DictionaryFormat::kDefaultLanguageToken, false);
    fApplication =
        static_cast<TestEditorApp*>(fHarness.StartApplication([] { return new TestEditorApp(); }));
}

// The body runs before the members are destroyed, so the application is stopped while the
// documents and the dictionary handed to the editor still exist.
EditorWindowFixture::~EditorWindowFixture()
{
    fHarness.StopApplication();
}

void EditorWindowFixture::Open(const std::vector<std::vector<int32>>& columns)
{
    fEditor = new LumoraEditor(&fDictionaries, fOwnDictionary.get());
    fTable = dynamic_cast<LumoraDictionaryTable*>(fEditor->FindView("Entries"));
    fHeader = dynamic_cast<LumoraHeader*>(fEditor->FindView("Header"));
    fSider = dynamic_cast<LumoraSider*>(fEditor->FindView("Sider"));
    for (size_t c = 0; c < columns.size(); c++) {
        // Entries keep a plain pointer to their document. It stays valid below, since moving the
        // unique_ptr into the list does not move the document itself.
        auto document = std::make_unique<LuDictionary>(("Language " + std::to_string(c)).c_str(),
                                                       0x64657500);
        for (int32 id : columns[c]) {
            const std::string text = std::to_string(c) + ":" + std::to_string(id);
            document->GetEntryList()->push_back(
                std::make_unique<LumoraEntry>(id, text.c_str(), document.get()));
        }
        // Must be read before AddItem(), after which the count is no longer 0.
        const bool first = fDictionaries.CountItems() == 0;
        const int32 rows = int32(document->GetEntryList()->size());
        fDictionaries.AddItem(std::move(document));
        fEditor->AddColumn();
        // The first column brings one row with it, so three IDs need two more rows. Later columns
        // start at r = rows and add none.
        for (int32 r = first ? 1 : rows; r < rows; r++)
            fEditor->AddRow();
    }
    fEditor->Reconcile();
    fEditor->UpdateLanguage(DictionaryFormat::kDefaultLanguageToken);
    fEditor->SetDefaultFocus();
    fEditor->Show();
    fHarness.WaitUntilIdle();
}

void EditorWindowFixture::OpenGrid(int32 count, int32 rows)
{
    std::vector<int32> ids;
    for (int32 id = 1; id <= rows; id++)
        ids.push_back(id);
    Open(std::vector<std::vector<int32>>(size_t(count), ids));
}

void EditorWindowFixture::Locked(const std::function<void()>& change)
{
    // A failed lock returns here without running the change. An assertion that fails inside the
    // change leaves only that callable, so Unlock() still runs.
    ASSERT_TRUE(fEditor->Lock());
    change();
    fEditor->Unlock();
    fHarness.WaitUntilIdle();
}

void EditorWindowFixture::Click(BView* view, BPoint where)
{
    fHarness.Click(view, where);
    fHarness.WaitUntilIdle();
}

void EditorWindowFixture::Drag(BView* view, BPoint from, BPoint to)
{
    // Both points are converted before the press, so a view that scrolls or changes during the
    // drag cannot shift the target.
    const BPoint start = fHarness.ScreenPoint(view, from);
    const BPoint end = fHarness.ScreenPoint(view, to);
    fHarness.MoveMouseOnScreen(start);
    fHarness.MouseDownOnScreen(start);
    fHarness.MoveMouseOnScreen(end);
    fHarness.MouseUpOnScreen(end);
    fHarness.WaitUntilIdle();
}

BPoint EditorWindowFixture::Current()
{
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(fEditor->Lock());
    const BPoint cell = fTable->GetSelectedCell();
    fEditor->Unlock();
    return cell;
}

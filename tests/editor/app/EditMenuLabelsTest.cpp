// The translators' items of the editor's Edit menu in each of the editor's languages.

#include "editor/app/DictionaryList.h"
#include "editor/window/LumoraEditor.h"
#include "platform/app/Message.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuItem.h"
#include "tests/editor/app/EditorWindowFixture.h"

#include <gtest/gtest.h>

namespace {

using EditMenuLabelsTest = EditorWindowFixture;

// Items are found by the command of their message because their labels change with the language.
// An item without a message is passed over, and null comes back when no item has the command.
BMenuItem* ItemWith(BMenu* menu, uint32 command)
{
    for (int32 i = 0; i < menu->CountItems(); i++) {
        BMenuItem* item = menu->ItemAt(i);
        if (item->Message() != nullptr && item->Message()->what == command)
            return item;
    }
    return nullptr;
}

TEST_F(EditMenuLabelsTest, TheTranslatorsItemsAreLabelledInEveryLanguageWithShortcutsOfTheirOwn)
{
    DictionaryList documents;
    // The list is declared first, so it still exists when the editor that was given its address
    // quits at the end of the test.
    auto* editor = new LumoraEditor(&documents, Dictionary());
    const struct {
        int32 language;
        const char* problem;
        const char* untranslated;
        const char* statistics;
    } languages[] = {
        {kEnglish, "Next Problem", "Next Untranslated", "Statistics…"},
        {kGerman, "Nächstes Problem", "Nächster unübersetzter Eintrag", "Statistik…"},
        {kFrench, "Problème suivant", "Entrée non traduite suivante", "Statistiques…"},
    };
    for (const auto& language : languages) {
        editor->UpdateLanguage(language.language);
        ASSERT_TRUE(editor->Lock());
        // The Edit menu is taken by its place, second in the bar, since its title is translated
        // too. Menu and items are looked up afresh for each language, so no pointer from before
        // the update is used.
        BMenu* edit = dynamic_cast<BMenuBar*>(editor->FindView("menubar"))->SubmenuAt(1);
        BMenuItem* problem = ItemWith(edit, LumoraEditor::kNextProblem);
        BMenuItem* untranslated = ItemWith(edit, LumoraEditor::kNextUntranslated);
        ASSERT_NE(problem, nullptr);
        ASSERT_NE(untranslated, nullptr);
        EXPECT_STREQ(problem->Label(), language.problem);
        EXPECT_STREQ(untranslated->Label(), language.untranslated);
        BMenuItem* statistics = ItemWith(edit, LumoraEditor::kShowStatistics);
        ASSERT_NE(statistics, nullptr);
        EXPECT_STREQ(statistics->Label(), language.statistics);
        editor->Unlock();
    }

    // No other item of any menu claims their keys.
    ASSERT_TRUE(editor->Lock());
    // The language loop ended with French, so the shortcuts are counted on the French menus.
    auto* bar = dynamic_cast<BMenuBar*>(editor->FindView("menubar"));
    int found = 0;
    for (int32 m = 0; m < bar->CountItems(); m++) {
        BMenu* menu = bar->SubmenuAt(m);
        // A bar item without a submenu gives null and is skipped by the loop's condition.
        for (int32 i = 0; menu != nullptr && i < menu->CountItems(); i++) {
            uint32 modifiers = 0;
            const char key = menu->ItemAt(i)->Shortcut(&modifiers);
            // The modifiers are not compared, so E or U counts whatever is held with it. One item
            // for each key makes 2; a further item on either key would make 3.
            if (key == 'E' || key == 'U')
                found++;
        }
    }
    EXPECT_EQ(found, 2);
    editor->Unlock();
    // Quit has to be called with the window locked, and it deletes the window, so the editor must
    // not be touched after it.
    editor->Lock();
    editor->Quit();
}

} // namespace

// The about box on the headless display: its texts and fonts, the library's picture or
// none, the whole credits on the screen, and its texts in another language.

#include "editor/app/LumoraAboutBox.h"
#include "platform/interface/Font.h"
#include "platform/interface/StringView.h"
#include "platform/interface/TextView.h"
#include "tests/editor/app/EditorWindowFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using LumoraAboutBoxTest = EditorWindowFixture;

constexpr BRect kEditorFrame(100, 80, 700, 500);

bool IsBlack(rgb_color color)
{
    return color == make_color(0, 0, 0);
}

// The first pixel of the window in the rectangle that is not black, row by row.
std::optional<BPoint> FirstShown(ViewHarness& harness, BWindow* window, BRect rect)
{
    for (int32 y = int32(rect.top); y <= int32(rect.bottom); y++) {
        for (int32 x = int32(rect.left); x <= int32(rect.right); x++) {
            if (!IsBlack(harness.ColorAt(window, x, y)))
                return BPoint(float(x), float(y));
        }
    }
    return std::nullopt;
}

bool ShowsSomething(ViewHarness& harness, BWindow* window, BRect rect)
{
    return FirstShown(harness, window, rect).has_value();
}

float FontSizeOf(BWindow* window, const char* name)
{
    window->Lock();
    BFont font;
    if (BView* view = window->FindView(name))
        view->GetFont(&font);
    window->Unlock();
    return font.Size();
}

TEST_F(LumoraAboutBoxTest, ShowsTheNameTheMakerTheCreditsAndThePicture)
{
    BRect frame = LumoraAboutBox::FrameBeside(kEditorFrame);
    EXPECT_EQ(frame.LeftTop(), BPoint(120, 100));
    EXPECT_EQ(frame.Width(), 325);
    auto* box = new LumoraAboutBox(frame, Dictionary());
    ShowAndWait(box);
    EXPECT_EQ(Title(box), "Lumora Editor");
    EXPECT_EQ(TextOf(box, "aboutlumora"), "Lumora");
    EXPECT_EQ(TextOf(box, "corvane"), Dictionary()->Entry(67, kEnglish));
    EXPECT_EQ(TextOf(box, "credits"), Dictionary()->Entry(68, kEnglish));
    EXPECT_NE(TextOf(box, "credits").find('\n'), std::string::npos);
    EXPECT_EQ(FontSizeOf(box, "aboutlumora"), 18);
    EXPECT_EQ(FontSizeOf(box, "corvane"), 12);
    EXPECT_EQ(FontSizeOf(box, "credits"), 12);
    EXPECT_EQ(FrameOf(box, "credits"), BRect(100, 50, 325, 200));

    // The library's picture stands at the left, on the black backdrop.
    EXPECT_EQ(FrameOf(box, "bitmap"), BRect(15, 15, 78, 78));
    EXPECT_TRUE(ShowsSomething(fHarness, box, BRect(15, 15, 78, 78)));
    EXPECT_TRUE(IsBlack(fHarness.ColorAt(box, 5, 100)));
    SavePng(box, "about-box.png");
}

TEST_F(LumoraAboutBoxTest, WithoutTheLibraryThereIsNoPicture)
{
    RemoveLibrary();
    auto* box = new LumoraAboutBox(LumoraAboutBox::FrameBeside(kEditorFrame), Dictionary());
    ShowAndWait(box);
    EXPECT_EQ(fHarness.FindView(box, "bitmap"), nullptr);
    EXPECT_FALSE(ShowsSomething(fHarness, box, BRect(0, 0, 95, 100)));
    // The built-in dictionary still gives every text.
    EXPECT_EQ(TextOf(box, "aboutlumora"), "Lumora");
}

// Every line of the credits, the last included, lies inside the credits view and inside
// the window, in each language the editor ships.
TEST_F(LumoraAboutBoxTest, TheWholeCreditsAreOnTheScreen)
{
    for (int32 language : {kEnglish, kGerman, kFrench}) {
        SCOPED_TRACE(language);
        auto* box = new LumoraAboutBox(LumoraAboutBox::FrameBeside(kEditorFrame), Dictionary());
        box->UpdateLanguage(language);
        ShowAndWait(box);
        box->Lock();
        auto* credits = dynamic_cast<BTextView*>(box->FindView("credits"));
        ASSERT_NE(credits, nullptr);
        float lineHeight = credits->LineHeight();
        int32 lines = credits->CountLines();
        BPoint last = credits->PointAt(credits->TextLength());
        BRect view = credits->Frame();
        BRect window = box->Bounds();
        // The name and the maker's line fit their views on one line.
        for (const char* name : {"aboutlumora", "corvane"}) {
            auto* line = dynamic_cast<BStringView*>(box->FindView(name));
            ASSERT_NE(line, nullptr);
            EXPECT_LE(line->StringWidth(line->Text()), line->Bounds().Width()) << name;
        }
        box->Unlock();

        EXPECT_GE(lines, 3);
        EXPECT_LE(lines * lineHeight, 151) << "the credits are longer than their text rectangle";
        // The band of the last line, in window coordinates, holds white text.
        BRect lastLine(view.left, view.top + last.y, view.right, view.top + last.y + lineHeight - 1);
        EXPECT_LE(lastLine.bottom, view.bottom);
        EXPECT_LE(view.bottom, window.bottom) << "the window cuts the credits view";
        EXPECT_TRUE(ShowsSomething(fHarness, box, lastLine));
        // No further line is drawn below it (a descender may reach a pixel or two lower).
        std::optional<BPoint> below = FirstShown(
            fHarness, box, BRect(view.left, lastLine.bottom + 4, view.right, window.bottom));
        EXPECT_FALSE(below.has_value()) << "drawn at " << below->x << ", " << below->y
                                        << " below the last line " << lastLine.top << " to "
                                        << lastLine.bottom;
        box->Lock();
        box->Quit();
    }
}

TEST_F(LumoraAboutBoxTest, RelabelChangesEveryTextAndKeepsThePicture)
{
    auto* box = new LumoraAboutBox(LumoraAboutBox::FrameBeside(kEditorFrame), Dictionary());
    ShowAndWait(box);
    box->UpdateLanguage(kGerman);
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Title(box), "Lumora-Editor");
    EXPECT_EQ(TextOf(box, "aboutlumora"), "Lumora");
    EXPECT_EQ(TextOf(box, "corvane"), "Urheberrecht © 2026 Lumora");
    EXPECT_EQ(TextOf(box, "credits").rfind("Geschrieben vom Lumora-Team.\n", 0), 0u);
    EXPECT_NE(fHarness.FindView(box, "bitmap"), nullptr);
    box->UpdateLanguage(kFrench);
    EXPECT_EQ(Title(box), "Éditeur Lumora");
    EXPECT_EQ(TextOf(box, "credits").rfind("Écrit par l'équipe Lumora.\n", 0), 0u);
    fHarness.WaitUntilIdle();
    SavePng(box, "about-box-fr.png");
}

} // namespace

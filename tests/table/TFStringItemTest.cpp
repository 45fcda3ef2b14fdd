/*
 * Checks TFStringItem pixel by pixel: a cell and a reference painted with plain view calls are
 * drawn in the same view at the same frame, and the two captures are compared.
 * ExpectSameAsReference joins these steps; DrawCell and DrawReference each install a paint
 * function, redraw and capture. The wrapping tests derive their frame width from measured text, so
 * they are not tied to the measures of one font. Several tests also compare the cell with a
 * deliberately wrong picture, which shows that the comparison can tell them apart.
 */
#include "widgets/table/TFStringItem.h"
#include "platform/interface/Region.h"
#include "tests/support/ViewHarness.h"
#include "tests/table/TableTestViews.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr rgb_color kWhite = {255, 255, 255, 255};
constexpr rgb_color kBlack = {0, 0, 0, 255};
constexpr rgb_color kCream = {255, 255, 220, 255};

// What a cell must look like, drawn with plain calls: the frame filled black, the colour
// one pixel inside (two when heavy), each line at x = left + 3 (or, right aligned, ending
// at right - 2, as far inside the frame), the first baseline at top + ceil(ascent) + 1 and
// each further one ceil(ascent + descent + leading + 0.5) lower, all clipped to the frame.
struct Reference
{
    BRect frame;
    rgb_color fill = kWhite;
    bool heavy = false;
    // Already broken into lines, since PaintReference does no wrapping of its own. An empty list
    // leaves just the framed box.
    std::vector<std::string> lines;
    alignment align = B_ALIGN_LEFT;
};

void PaintReference(BView* view, const Reference& reference)
{
    // Without the clip, lines below a low frame would show in the reference, and the case that
    // expects them cut off could not match.
    BRegion clip(reference.frame);
    view->ConstrainClippingRegion(&clip);
    view->SetHighColor(kBlack);
    view->FillRect(reference.frame);
    // The black left around the fill is the border. For a frame from 10 to 160 the fill runs from
    // 11 to 159, or from 12 to 158 when heavy.
    const float inset = reference.heavy ? 2 : 1;
    view->SetHighColor(reference.fill);
    view->FillRect(reference.frame.InsetByCopy(inset, inset));
    view->SetHighColor(kBlack);
    view->SetFont(be_plain_font);
    font_height height;
    be_plain_font->GetHeight(&height);
    // With ascent 11.2, descent 3.1 and leading 0 the sum is 14.8, so lines are 15 apart; the
    // first baseline then lies 12 + 1 = 13 below the top.
    const float lineHeight = std::ceil(height.ascent + height.descent + height.leading + 0.5f);
    float y = reference.frame.top + std::ceil(height.ascent) + 1;
    for (const std::string& line : reference.lines) {
        // The line's measured width is taken off the right side: with right = 170 and a width of
        // 40.5, x is 127.5 and the text ends at 168.
        const float x = reference.align == B_ALIGN_RIGHT
                            ? reference.frame.right - 2 - view->StringWidth(line.c_str())
                            : reference.frame.left + 3;
        view->DrawString(line.c_str(), BPoint(x, y));
        y += lineHeight;
    }
    // The view is used again for the next picture, so the clip must not stay behind.
    view->ConstrainClippingRegion(nullptr);
}

class TFStringItemTest : public testing::Test
{
protected:
    void SetUp() override
    {
        fWindow = new BWindow(BRect(40, 40, 359, 199), "cells", B_TITLED_WINDOW, 0);
        // The view fills the window from its origin, so a frame in view coordinates can be
        // captured in window coordinates unchanged. The content is 320 by 160 pixels, and a frame
        // with its margin has to fit into that.
        fView = new PaintedView(fWindow->Bounds(), "canvas");
        fView->SetViewColor(kWhite);
        fWindow->AddChild(fView);
        fWindow->Show();
        fHarness.WaitUntilIdle();
    }

    // The pixels around the frame after the cell drew itself into it.
    std::vector<rgb_color> DrawCell(TFStringItem& cell, BRect frame)
    {
        Change(fHarness, fWindow, [&] {
            fView->paint = [&cell, frame](BView* view, BRect) {
                cell.DrawItem(view, frame, false);
            };
            fView->Invalidate();
        });
        return Capture(fHarness, fWindow, Around(frame));
    }

    std::vector<rgb_color> DrawReference(const Reference& reference)
    {
        Change(fHarness, fWindow, [&] {
            // The reference is copied into the paint function, which stays in the view after this
            // call has returned; callers pass temporaries.
            fView->paint = [reference](BView* view, BRect) { PaintReference(view, reference); };
            fView->Invalidate();
        });
        return Capture(fHarness, fWindow, Around(reference.frame));
    }

    void ExpectSameAsReference(TFStringItem& cell, const Reference& reference)
    {
        const std::vector<rgb_color> drawn = DrawCell(cell, reference.frame);
        const std::vector<rgb_color> expected = DrawReference(reference);
        // Both pictures come from the same view, place and font, so text edges are rendered alike
        // and not one pixel may differ. `first` describes a difference for the failure message.
        const auto [differing, first] = Compare(drawn, expected, Around(reference.frame));
        EXPECT_EQ(differing, 0) << first;
    }

    rgb_color At(int32 x, int32 y) { return fHarness.ColorAt(fWindow, x, y); }

    // Two pixels of margin show that nothing leaves the frame.
    static BRect Around(BRect frame) { return frame.InsetByCopy(-2, -2); }

    // Its destructor quits the windows still open, fWindow among them, so the fixture has no
    // TearDown.
    ViewHarness fHarness;
    BWindow* fWindow = nullptr;
    PaintedView* fView = nullptr;
};

// Measures with the font PaintReference draws in, so widths worked out from it agree with the
// reference.
float WidthOf(const std::string& text)
{
    return be_plain_font->StringWidth(text.c_str());
}

} // namespace

TEST_F(TFStringItemTest, PaintsAFramedBoxInItsColour)
{
    // An empty text leaves the inside bare, so points such as (85, 20) show the fill and no glyph.
    TFStringItem cell("", 0, true);
    cell.SetHighColor(255, 255, 220);
    DrawCell(cell, BRect(10, 10, 160, 32));
    struct Check
    {
        int32 x, y;
        rgb_color color;
    };
    // Both edges of the BRect belong to the frame: 160 and 32 are still black, 159 and 31 are the
    // last fill pixels, and 161 and 33 are already the white view outside.
    const Check plain[] = {
        {10, 10, kBlack},  {160, 32, kBlack}, {10, 20, kBlack},  {85, 10, kBlack},
        {160, 20, kBlack}, {85, 32, kBlack},  {11, 11, kCream},  {159, 31, kCream},
        {85, 20, kCream},  {9, 20, kWhite},   {161, 20, kWhite}, {85, 9, kWhite},
        {85, 33, kWhite},
    };
    for (const Check& check : plain)
        EXPECT_EQ(Describe(At(check.x, check.y)), Describe(check.color))
            << "plain at " << check.x << "," << check.y;

    cell.Heavy();
    DrawCell(cell, BRect(10, 10, 160, 32));
    // The second ring turns black: (11, 11) and (159, 31) were fill before, and the fill now
    // begins at 12 and ends at 158 and 30.
    const Check heavy[] = {
        {10, 10, kBlack}, {11, 11, kBlack}, {159, 31, kBlack}, {11, 20, kBlack},
        {85, 31, kBlack}, {12, 12, kCream}, {158, 30, kCream}, {161, 20, kWhite},
    };
    for (const Check& check : heavy)
        EXPECT_EQ(Describe(At(check.x, check.y)), Describe(check.color))
            << "heavy at " << check.x << "," << check.y;
}

TEST_F(TFStringItemTest, TextStandsAtItsPlaceInPlainAndHeavyCells)
{
    TFStringItem cell("Hello, world", 0, true);
    cell.SetHighColor(kCream);
    const BRect frame(20, 20, 170, 42);
    ExpectSameAsReference(cell, {frame, kCream, false, {"Hello, world"}});
    cell.Heavy();
    ExpectSameAsReference(cell, {frame, kCream, true, {"Hello, world"}});

    // The reference must see the text at all: without it the pictures differ.
    const std::vector<rgb_color> drawn = DrawCell(cell, frame);
    // The same heavy box without text, so only the glyphs can make the difference. More than 10
    // pixels are asked for, so a few stray ones would not pass.
    const std::vector<rgb_color> blank = DrawReference({frame, kCream, true, {}});
    EXPECT_GT(Compare(drawn, blank, Around(frame)).first, 10);

    // No colour is set here, so this also checks that a new cell is filled white.
    TFStringItem empty("", 0, true);
    ExpectSameAsReference(empty, {frame, kWhite, false, {}});
}

TEST_F(TFStringItemTest, WrapsAtWordBoundaries)
{
    // Each case picks a whole-pixel text width W with width(fits) < W <= width(fitsNot):
    // the longest run that fits is `fits`.
    struct Case
    {
        const char* what;
        std::string text;
        std::string fits;
        std::string fitsNot;
        std::vector<std::string> lines;
        // High enough for the lines of the cases that leave it alone. The last case sets 20 and
        // still lists its four lines, because the clip cuts cell and reference at the same place.
        float frameHeight = 80;
    };
    // A blank at the end of a line leaves no mark, so the first two cases expect the same lines
    // whether or not it fits. In the third only one of the two blanks stays behind, and "bbb"
    // starts one blank in. A word with no place to break is cut between characters, not bytes, as
    // the "ä" case shows.
    const Case cases[] = {
        {"the blank after the second word fits",
         "aaa bbb ccc",
         "aaa bbb ",
         "aaa bbb c",
         {"aaa bbb", "ccc"}},
        {"the blank after the second word does not fit",
         "aaa bbb ccc",
         "aaa bbb",
         "aaa bbb ",
         {"aaa bbb", "ccc"}},
        {"a break after two blanks", "aaa  bbb", "aaa  ", "aaa  b", {"aaa", " bbb"}},
        {"a word wider than the cell", "mmmmmmmmmm", "mmm", "mmmm", {"mmm", "mmm", "mmm", "m"}},
        {"a word of two-byte characters", "äääääääää", "äää", "ääää", {"äää", "äää", "äää"}},
        {"lines below the frame are cut off",
         "mmmmmmmmmm",
         "mmm",
         "mmmm",
         {"mmm", "mmm", "mmm", "m"},
         20},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // The next whole number above the width of `fits`: 52.3 gives 53, and so does exactly 52.
        // The assertion stops the case if `fitsNot` would fit as well.
        const float width = std::floor(WidthOf(test.fits)) + 1;
        ASSERT_LE(width, WidthOf(test.fitsNot)) << "the font leaves no whole width between";
        // The text width is right - left - 4, so a width of 53 needs a frame from 10 to 67.
        const BRect frame(10, 10, 10 + width + 4, 10 + test.frameHeight);
        TFStringItem cell(test.text.c_str(), 0, true);
        ExpectSameAsReference(cell, {frame, kWhite, false, test.lines});
    }

    // And a wrong wrapping would show.
    const float width = std::floor(WidthOf("aaa bbb ")) + 1;
    const BRect frame(10, 10, 10 + width + 4, 90);
    TFStringItem cell("aaa bbb ccc", 0, true);
    const std::vector<rgb_color> drawn = DrawCell(cell, frame);
    // Same box and same words, broken one word too early, so a cell that wrapped there would not
    // pass for right.
    const std::vector<rgb_color> wrong = DrawReference({frame, kWhite, false, {"aaa", "bbb ccc"}});
    EXPECT_GT(Compare(drawn, wrong, Around(frame)).first, 10);
}

TEST_F(TFStringItemTest, ATextThatReadsFromRightToLeftStandsAtTheRight)
{
    // The paragraph's direction is its first strong character's: digits and punctuation
    // before it do not count, and a left-to-right text with a right-to-left word keeps
    // its place.
    struct Case
    {
        const char* what;
        std::string text;
        alignment align;
    };
    // The mixed case starts with a Latin letter and so stays at the left, as do digits alone,
    // which have no strong character at all.
    const Case cases[] = {
        {"Arabic", "مرحبا بالعالم", B_ALIGN_RIGHT},
        {"Hebrew after digits", "123 שלום", B_ALIGN_RIGHT},
        {"Arabic after punctuation", "«مرحبا»", B_ALIGN_RIGHT},
        {"English with an Arabic word", "Hello مرحبا", B_ALIGN_LEFT},
        {"digits only", "12345", B_ALIGN_LEFT},
    };
    const BRect frame(20, 20, 220, 42);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TFStringItem cell(test.text.c_str(), 0, true);
        ExpectSameAsReference(cell, {frame, kWhite, false, {test.text}, test.align});
        // The heavy border is drawn inward, and the text is expected at the same x as in the plain
        // cell.
        cell.Heavy();
        ExpectSameAsReference(cell, {frame, kWhite, true, {test.text}, test.align});
    }

    // The reference must tell the two places apart.
    TFStringItem cell("שלום", 0, true);
    const std::vector<rgb_color> drawn = DrawCell(cell, frame);
    // Without an alignment the reference stands at the left, while the cell's text must be at the
    // right.
    const std::vector<rgb_color> left = DrawReference({frame, kWhite, false, {"שלום"}});
    EXPECT_GT(Compare(drawn, left, Around(frame)).first, 10);
}

TEST_F(TFStringItemTest, WrapsScriptsOfEveryKind)
{
    // As in WrapsAtWordBoundaries, the width lets `fits` fit and not `fitsNot`.
    struct Case
    {
        const char* what;
        std::string text;
        std::string fits;
        std::string fitsNot;
        std::vector<std::string> lines;
        alignment align = B_ALIGN_LEFT;
    };
    // In the Thai case part of the second word would still fit, yet the line must end at the word
    // boundary, although no blank marks it. In the last case the break falls between two
    // ideographs, again without a blank.
    const Case cases[] = {
        {"Arabic breaks at its blank, each line at the right",
         "السلام عليكم",
         "السلام ",
         "السلام ع",
         {"السلام", "عليكم"},
         B_ALIGN_RIGHT},
        {"Thai between its words", "สวัสดีครับ", "สวัสดีค", "สวัสดีคร", {"สวัสดี", "ครับ"}},
        {"ideographs between any two", "aaa 日本語", "aaa 日", "aaa 日本", {"aaa 日", "本語"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const float width = std::floor(WidthOf(test.fits)) + 1;
        ASSERT_LE(width, WidthOf(test.fitsNot)) << "the font leaves no whole width between";
        // Joined letters can change width with their neighbours, so the width of `fits` says
        // nothing certain about the lines. Each is measured by itself, or an unexpected further
        // break could be blamed on the cell.
        for (const std::string& line : test.lines)
            ASSERT_LT(WidthOf(line), width) << "every line the case expects must fit";
        const BRect frame(10, 10, 10 + width + 4, 80);
        TFStringItem cell(test.text.c_str(), 0, true);
        ExpectSameAsReference(cell, {frame, kWhite, false, test.lines, test.align});
    }
}

TEST_F(TFStringItemTest, EveryLineOfARightToLeftTextReadsRightToLeft)
{
    // The second line begins with an English word, which on a line of its own would stand
    // at the left; in an Arabic text it comes first from the right.
    const std::string first = "السلام عليكم ورحمة الله";
    const std::string text = first + " Lumora سلام";
    // Room for the first line and its blank but not for the next letter, so the break must fall
    // before the English word. The second assertion makes sure that the rest fits on one line.
    const float width = std::floor(WidthOf(first + " ")) + 1;
    ASSERT_LE(width, WidthOf(first + " L"));
    ASSERT_LT(WidthOf("Lumora سلام"), width);
    const BRect frame(10, 10, 10 + width + 4, 80);
    TFStringItem cell(text.c_str(), 0, true);
    const std::vector<rgb_color> drawn = DrawCell(cell, frame);

    // The reference: the first line at the right, then "Lumora" at the right of the second
    // line and the Arabic word left of it, a blank apart.
    const std::vector<rgb_color> firstLineOnly =
        DrawReference({frame, kWhite, false, {first}, B_ALIGN_RIGHT});
    Change(fHarness, fWindow, [&] {
        fView->paint = [&](BView* view, BRect) {
            PaintReference(view, {frame, kWhite, false, {first}, B_ALIGN_RIGHT});
            font_height height;
            be_plain_font->GetHeight(&height);
            const float lineHeight =
                std::ceil(height.ascent + height.descent + height.leading + 0.5f);
            const float y = frame.top + std::ceil(height.ascent) + 1 + lineHeight;
            // The two words are placed by hand and drawn in separate calls, so the reference does
            // not rely on the ordering under test. With right 200 and widths of 45, 4 and 30, the
            // English word starts at 153 and the Arabic one at 119, ending at 149.
            const float english = frame.right - 2 - WidthOf("Lumora");
            view->SetHighColor(kBlack);
            view->DrawString("Lumora", BPoint(english, y));
            view->DrawString("سلام", BPoint(english - WidthOf(" ") - WidthOf("سلام"), y));
        };
        fView->Invalidate();
    });
    const std::vector<rgb_color> reference = Capture(fHarness, fWindow, Around(frame));
    const auto [differing, where] = Compare(drawn, reference, Around(frame));
    EXPECT_EQ(differing, 0) << where;
    EXPECT_GT(Compare(drawn, firstLineOnly, Around(frame)).first, 10) << "the second line shows";
}

TEST_F(TFStringItemTest, TextThatFitsIsDrawnOnOneLine)
{
    // Just wide enough for the whole text. The frame has height to spare, so a needless break at a
    // blank would show as a second line.
    const float width = std::floor(WidthOf("aaa bbb ccc")) + 1;
    const BRect frame(10, 10, 10 + width + 4, 60);
    TFStringItem cell("aaa bbb ccc", 0, true);
    ExpectSameAsReference(cell, {frame, kWhite, false, {"aaa bbb ccc"}});
}

// Plain TEST without the fixture: nothing is drawn, so no window is opened.
TEST(TFStringItemColorTest, KeepsRedGreenAndBlueAndLeavesAlpha)
{
    TFStringItem cell("", 0, true);
    cell.SetHighColor(255, 255, 220);
    // The alpha of 77 is the caller's own and must still be there after GetHighColor, which writes
    // the other three.
    rgb_color color = {1, 2, 3, 77};
    cell.GetHighColor(&color);
    EXPECT_EQ(color, (rgb_color{255, 255, 220, 77}));

    cell.SetHighColor(rgb_color{10, 20, 30, 40});
    // 261 - 256 = 5, -1 wraps to 255, and 300 - 256 = 44.
    cell.SetHighColor(256 + 5, -1, 300);
    cell.GetHighColor(&color);
    EXPECT_EQ(color, (rgb_color{5, 255, 44, 77})) << "the low byte of each number counts";

    EXPECT_FALSE(cell.IsHeavy());
    cell.Heavy();
    EXPECT_TRUE(cell.IsHeavy());
    cell.Unheavy();
    EXPECT_FALSE(cell.IsHeavy());
    EXPECT_EQ(cell.Font(), *be_plain_font);
}

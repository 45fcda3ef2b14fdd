/*
 * Checks font metrics, font lookup and text drawing with whatever fonts the machine has, so most
 * expectations are relations or ranges rather than exact numbers. The first group of tests asks
 * BFont and the family functions directly and opens no window. The second group mostly draws
 * through a ViewHarness and reads the pixels back: DrawAndMeasure puts a string at pen position
 * (20, 40), InkOf reduces the window to the box around its dark pixels, and the tests compare that
 * box with the font's own ascent, descent and width.
 */
#include "platform/interface/Font.h"
#include "platform/interface/TextEngine.h"
#include "platform/interface/Window.h"
#include "tests/interface/TestViews.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

TEST(FontTest, SystemFontsAreASansFamilyAtTenAndItsBoldAtTwelve)
{
    font_family plain, bold;
    font_style plainStyle, boldStyle;
    be_plain_font->GetFamilyAndStyle(&plain, &plainStyle);
    be_bold_font->GetFamilyAndStyle(&bold, &boldStyle);
    EXPECT_STREQ(plain, bold);
    EXPECT_NE(std::strstr(plain, "Sans"), nullptr) << plain;
    EXPECT_STRNE(plainStyle, boldStyle);
    EXPECT_FLOAT_EQ(be_plain_font->Size(), 10);
    EXPECT_FLOAT_EQ(be_bold_font->Size(), 12);

    font_height height;
    be_plain_font->GetHeight(&height);
    // One size unit is one pixel: a 10-pixel font is about 10 to 13 pixels from top to bottom.
    EXPECT_GT(height.ascent + height.descent, 9.5f);
    EXPECT_LT(height.ascent + height.descent, 13.5f);
    EXPECT_GE(height.leading, 0);

    // Resizing a copy leaves the shared be_plain_font at 10, so it can still serve as the
    // reference below.
    BFont twenty(be_plain_font);
    twenty.SetSize(20);
    font_height twice;
    twenty.GetHeight(&twice);
    // Doubling the size should double the metrics, though not to the last fraction: with an ascent
    // of 9.5 at size 10, anything from 18.4 to 19.6 passes at size 20.
    EXPECT_NEAR(twice.ascent, 2 * height.ascent, 0.6f);
    EXPECT_NEAR(twenty.StringWidth("Filename:"), 2 * be_plain_font->StringWidth("Filename:"), 1.0f);
    EXPECT_GT(be_bold_font->StringWidth("Lumora"), be_plain_font->StringWidth("Lumora"));
}

TEST(FontTest, WidthsAddUpAndLengthsCountBytes)
{
    const BFont font;
    EXPECT_FLOAT_EQ(font.StringWidth(""), 0);
    EXPECT_FLOAT_EQ(font.StringWidth(nullptr), 0);
    EXPECT_FLOAT_EQ(font.StringWidth("ID:ABC", 3), font.StringWidth("ID:"));
    EXPECT_NEAR(font.StringWidth("abcabc"), 2 * font.StringWidth("abc"), 0.01f);
    // "ü" is two bytes: a length that ends inside a character leaves that character out.
    EXPECT_FLOAT_EQ(font.StringWidth("aü", 2), font.StringWidth("a"));
}

TEST(FontTest, FamiliesAndStyles)
{
    int32 count = count_font_families();
    // With no families the loops below would run zero times and check nothing, so the test stops
    // here.
    ASSERT_GT(count, 0);
    font_family previous = "";
    for (int32 i = 0; i < count; i++) {
        font_family family;
        ASSERT_EQ(get_font_family(i, &family), B_OK);
        // Strictly less also rejects a duplicate, since strcmp gives 0 for equal names.
        EXPECT_LT(std::strcmp(previous, family), 0) << "families are sorted and unique";
        std::strcpy(previous, family);
        EXPECT_GT(count_font_styles(family), 0) << family;
    }
    font_family family;
    // Valid indexes run from 0 to count - 1, so count itself is the first one past the end.
    EXPECT_EQ(get_font_family(count, &family), B_BAD_VALUE);
    EXPECT_EQ(get_font_family(-1, &family), B_BAD_VALUE);

    BFont font(be_bold_font);
    EXPECT_EQ(font.SetFamilyAndStyle("No Such Family", nullptr), B_NAME_NOT_FOUND);
    EXPECT_EQ(font, *be_bold_font) << "a failed change keeps the font";

    // A change of family keeps the weight, even with a style name the family lacks.
    font_family plainFamily;
    font_style boldStyle;
    be_bold_font->GetFamilyAndStyle(&plainFamily, &boldStyle);
    for (int32 i = 0; i < count; i++) {
        get_font_family(i, &family);
        bool hasBold = false;
        for (int32 s = 0; s < count_font_styles(family); s++) {
            font_style style;
            get_font_style(family, s, &style);
            // Any style name containing "Bold" counts, so "Bold Italic" is enough.
            hasBold = hasBold || std::string(style).find("Bold") != std::string::npos;
        }
        // The system family would be no change of family, and one without a bold style could not
        // show that the weight is kept. If no other family qualifies, the loop runs out without
        // making the checks below.
        if (std::strcmp(family, plainFamily) == 0 || !hasBold)
            continue;
        font_style style;
        BFont other(be_bold_font);
        ASSERT_EQ(other.SetFamilyAndStyle(family, "Not A Style"), B_OK);
        // Overwrites family with the name the font reports; the loop ends right after, so nothing
        // needs the old value.
        other.GetFamilyAndStyle(&family, &style);
        EXPECT_NE(std::string(style).find("Bold"), std::string::npos) << family << " " << style;
        EXPECT_FLOAT_EQ(other.Size(), 12);
        break;
    }
}

namespace {

// Smallest box around the dark pixels, with all four edges inclusive. The starting values are
// inside out so that the first pixel replaces each of them through min and max; right stays at -1
// until then, which is what Empty tests.
struct Ink
{
    int32 left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

Ink InkOf(ViewHarness& harness, BWindow* window, int32 width, int32 height)
{
    Ink ink;
    for (int32 y = 0; y < height; y++)
        for (int32 x = 0; x < width; x++) {
            rgb_color color = harness.ColorAt(window, x, y);
            // The text is black on white, so red alone tells how dark a pixel is. The limit leaves
            // out faint edge pixels: one at 200 is not ink, one at 100 is.
            if (color.red < 160) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
    return ink;
}

// Returns the ink of text drawn in a 200 by 60 pixel window and stores in width how far the pen
// moved. The width is written by onDraw, so it is valid only once the window has drawn, which
// WaitUntilIdle ensures before the pixels are read.
Ink DrawAndMeasure(const char* text, const BFont& font, float* width)
{
    ViewHarness harness;
    auto* window = new BWindow(BRect(0, 0, 199, 59), "text", B_TITLED_WINDOW, 0);
    auto* view = new ScriptedView(window->Bounds(), "text");
    view->SetFont(&font);
    view->onDraw = [&](ScriptedView* view, BRect) {
        view->SetHighColor(0, 0, 0);
        view->MovePenTo(20, 40);
        view->DrawString(text);
        *width = view->PenLocation().x - 20;
    };
    window->AddChild(view);
    window->Show();
    harness.WaitUntilIdle();
    return InkOf(harness, window, 200, 60);
}

} // namespace

TEST(FontTextTest, TextSitsOnItsBaselineWithinItsWidth)
{
    font_height height;
    be_plain_font->GetHeight(&height);
    float width = 0;
    Ink ink = DrawAndMeasure("HIH", *be_plain_font, &width);
    ASSERT_FALSE(ink.Empty());
    EXPECT_FLOAT_EQ(width, be_plain_font->StringWidth("HIH")) << "the pen moves by the width";
    EXPECT_EQ(ink.bottom, 40) << "capitals end on the baseline row";
    // With an ascent of 9.3, for example, the limit is 10 rows, so no ink may lie above row 30.
    EXPECT_GE(ink.top, 40 - int32(std::ceil(height.ascent)));
    EXPECT_LE(ink.top, 40 - 5) << "capitals of a 10-pixel font are more than 5 pixels high";
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 20 + int32(std::ceil(width)));

    Ink descending = DrawAndMeasure("gjp", *be_plain_font, &width);
    // These letters reach below the baseline, but by no more than the descent: 2.4 would allow ink
    // down to row 43.
    EXPECT_GT(descending.bottom, 40);
    EXPECT_LE(descending.bottom, 40 + int32(std::ceil(height.descent)));
}

TEST(FontTextTest, ComplexScriptsRightToLeftAndFallbackAreShaped)
{
    // Arabic letters join: the word is narrower than its letters set apart.
    const BFont font;
    const char* word = "\u0633\u0644\u0627\u0645";
    float apart = 0;
    for (const char* letter : {"\u0633", "\u0644", "\u0627", "\u0645"})
        apart += font.StringWidth(letter);
    // The word has to be more than a whole pixel narrower, so that a tiny rounding difference does
    // not pass for joined letters.
    EXPECT_LT(font.StringWidth(word), apart - 1);

    float width = 0;
    Ink arabic = DrawAndMeasure(word, font, &width);
    ASSERT_FALSE(arabic.Empty());
    EXPECT_GE(arabic.left, 19) << "right-to-left text still starts at the pen";
    EXPECT_LE(arabic.right, 20 + int32(std::ceil(width)) + 1);

    Ink hebrew = DrawAndMeasure("\u05e9\u05dc\u05d5\u05dd abc", font, &width);
    EXPECT_FALSE(hebrew.Empty());

    // A family without Hebrew letters still shows them, from a family that has them.
    const char* mixed = "\u05e9\u05dc\u05d5\u05dd \u0633\u0644\u0627\u0645";
    // Held until the end of the test, so the glyph count and the release of the layout happen
    // under the lock too.
    std::lock_guard text(TextEngine::Lock());
    PangoLayout* layout = TextEngine::MakeLayout(*be_fixed_font, mixed, int32(std::strlen(mixed)));
    EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout), 0);
    g_object_unref(layout);
}

TEST(FontTextTest, GlyphsSitOnWholePixelsSoLettersAreEvenlySpaced)
{
    // Ten "l"s: each stem starts the same number of pixels after the one before it, and
    // every width the engine measures is a whole number of pixels.
    const char* stems = "llllllllll";
    for (const char* text : {stems, "menu", "Lumora", "Language:"})
        EXPECT_EQ(be_plain_font->StringWidth(text), std::round(be_plain_font->StringWidth(text)))
            << text;

    ViewHarness harness;
    auto* window = new BWindow(BRect(0, 0, 199, 59), "stems", B_TITLED_WINDOW, 0);
    auto* view = new ScriptedView(window->Bounds(), "stems");
    view->onDraw = [&](ScriptedView* view, BRect) {
        view->SetHighColor(0, 0, 0);
        // The fractional start matters: without snapping to whole pixels, the stems would begin
        // between pixels.
        view->DrawString(stems, BPoint(20.3f, 40));
    };
    window->AddChild(view);
    window->Show();
    harness.WaitUntilIdle();
    harness.SavePng(window, std::string(LUMORA_TEST_TMPDIR) + "/stems.png");
    std::vector<int32> starts;
    bool inStem = false;
    for (int32 x = 0; x < 200; x++) {
        // Row 37 is three rows above the baseline and crosses every stem. Only a change from light
        // to dark records a start, so a stem two pixels wide counts once.
        bool dark = harness.ColorAt(window, x, 37).red < 128;
        if (dark && !inStem)
            starts.push_back(x);
        inStem = dark;
    }
    ASSERT_EQ(starts.size(), 10u);
    // The gap between the first two stems is the reference, so the comparison begins with the
    // third: starts of 21, 24 and 27 give 3 both times.
    for (size_t i = 2; i < starts.size(); i++)
        EXPECT_EQ(starts[i] - starts[i - 1], starts[1] - starts[0]) << "stem " << i;
}

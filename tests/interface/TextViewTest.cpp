#include "platform/interface/TextView.h"
#include "platform/app/Application.h"
#include "platform/app/Clipboard.h"
#include "platform/app/Message.h"
#include "platform/interface/Window.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <pango/pango.h>

#include <cmath>

namespace {

// A window with a multi-line field (as the find window has) and a one-line field.
class TextViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The application object brings the system clipboard.
        fHarness.StartApplication([] { return new BApplication("application/x-vnd.lumora-test"); });
        fWindow = new BWindow(BRect(100, 100, 399, 299), "text", B_TITLED_WINDOW, 0);
        fField = new BTextView(BRect(1, 1, 198, 145), "findtext", BRect(1, 1, 193, 140),
                               B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE);
        fLine = new BTextView(BRect(1, 150, 198, 170), "line", BRect(0, 0, 197, 20),
                              B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
        fWindow->AddChild(fField);
        fWindow->AddChild(fLine);
        fField->MakeFocus(true);
        fWindow->Show();
        fHarness.WaitUntilIdle();
    }

    void TearDown() override { fHarness.QuitAll(); }

    std::string FieldText()
    {
        EXPECT_TRUE(fWindow->Lock());
        std::string text = fField->Text();
        fWindow->Unlock();
        return text;
    }

    std::pair<int32, int32> Selection(BTextView* view)
    {
        int32 start = -1, end = -1;
        EXPECT_TRUE(fWindow->Lock());
        view->GetSelection(&start, &end);
        fWindow->Unlock();
        return {start, end};
    }

    // Gives a field the text and the focus, the caret at an offset, and presses a key.
    void PressIn(BTextView* view, const std::string& text, int32 caret, uint8 key,
                 uint32 modifiers = 0)
    {
        ASSERT_TRUE(fWindow->Lock());
        view->SetText(text.c_str());
        view->MakeFocus(true);
        view->Select(caret, caret);
        fWindow->Unlock();
        fHarness.PressKey(key, modifiers);
        fHarness.WaitUntilIdle();
    }

    ViewHarness fHarness;
    BWindow* fWindow = nullptr;
    BTextView* fField = nullptr;
    BTextView* fLine = nullptr;
};

const std::string kGreek = "\xCE\xB1\xCE\xB2\xCE\xB3"; // αβγ

} // namespace

TEST_F(TextViewTest, TypedUtf8TextGoesInAtTheCaretAndBackspaceRemovesWholeCharacters)
{
    fHarness.Type("ab");
    fHarness.PressKey("\xC3\xA9"); // é as one key
    fHarness.PressKey("\xF0\x9F\x98\x80");
    fHarness.PressKey(B_LEFT_ARROW);
    fHarness.PressKey(B_LEFT_ARROW);
    fHarness.PressKey("Z");
    fHarness.WaitUntilIdle();
    EXPECT_EQ(FieldText(), "abZ\xC3\xA9\xF0\x9F\x98\x80");
    fHarness.PressKey(B_END);
    fHarness.PressKey(B_BACKSPACE);
    fHarness.PressKey(B_HOME);
    fHarness.PressKey(B_DELETE);
    fHarness.WaitUntilIdle();
    EXPECT_EQ(FieldText(), "bZ\xC3\xA9");
    // Keys that are not characters type nothing.
    fHarness.PressKey(B_ESCAPE);
    fHarness.PressKey(B_PAGE_DOWN);
    fHarness.WaitUntilIdle();
    EXPECT_EQ(FieldText(), "bZ\xC3\xA9");
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fField->TextLength(), 4);
    fWindow->Unlock();
}

TEST_F(TextViewTest, EnterStartsANewLineAndUpAndDownKeepTheColumn)
{
    fHarness.Type("first");
    fHarness.PressKey(B_ENTER);
    fHarness.Type("2nd line");
    fHarness.PressKey(B_UP_ARROW);
    fHarness.PressKey("!");
    fHarness.WaitUntilIdle();
    EXPECT_EQ(FieldText(), "first!\n2nd line");
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fField->CountLines(), 2);
    fWindow->Unlock();
    fHarness.PressKey(B_DOWN_ARROW);
    fHarness.PressKey(B_DOWN_ARROW); // past the last line: the end
    fHarness.PressKey("?");
    fHarness.WaitUntilIdle();
    EXPECT_EQ(FieldText(), "first!\n2nd line?");
}

TEST_F(TextViewTest, ShiftWithArrowsHomeAndEndSelectsAndCtrlASelectsAll)
{
    ASSERT_TRUE(fWindow->Lock());
    fField->SetText(("x" + kGreek + "y").c_str());
    fWindow->Unlock();
    fHarness.PressKey(B_RIGHT_ARROW);
    fHarness.PressKey(B_RIGHT_ARROW, B_SHIFT_KEY);
    fHarness.PressKey(B_RIGHT_ARROW, B_SHIFT_KEY);
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Selection(fField), std::make_pair(1, 5)) << "two two-byte characters";
    fHarness.PressKey(B_END, B_SHIFT_KEY);
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Selection(fField), std::make_pair(1, 8));
    fHarness.PressKey("a", B_COMMAND_KEY);
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Selection(fField), std::make_pair(0, 8));
    fHarness.Type("new");
    fHarness.WaitUntilIdle();
    EXPECT_EQ(FieldText(), "new") << "typing replaces the selection";
}

TEST_F(TextViewTest, CutCopyAndPasteGoThroughTheSystemClipboard)
{
    ASSERT_TRUE(fWindow->Lock());
    fField->SetText(("one " + kGreek + " three").c_str());
    fField->Select(4, 10);
    fWindow->Unlock();
    fHarness.PressKey("c", B_COMMAND_KEY);
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(be_clipboard->Lock());
    std::string held;
    EXPECT_EQ(be_clipboard->Data()->FindString("text/plain", &held), B_OK);
    be_clipboard->Unlock();
    EXPECT_EQ(held, kGreek);

    fHarness.PressKey("x", B_COMMAND_KEY);
    fHarness.WaitUntilIdle();
    EXPECT_EQ(FieldText(), "one  three");

    // Paste into the other field, at its caret, through the keyboard.
    ASSERT_TRUE(fWindow->Lock());
    fLine->SetText("[]");
    fLine->Select(1, 1);
    fLine->MakeFocus(true);
    fWindow->Unlock();
    fHarness.PressKey("v", B_COMMAND_KEY);
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(std::string(fLine->Text()), "[" + kGreek + "]");
    fWindow->Unlock();
}

TEST_F(TextViewTest, APrivateClipboardKeepsItsOwnTextApartFromTheSystemOne)
{
    BClipboard privateClipboard("tmpclipboard", false);
    ASSERT_TRUE(be_clipboard->Lock());
    be_clipboard->Clear();
    be_clipboard->Data()->AddString("text/plain", "system");
    be_clipboard->Commit();
    be_clipboard->Unlock();

    ASSERT_TRUE(fWindow->Lock());
    fField->SetText(kGreek.c_str());
    fField->SelectAll();
    fField->Copy(&privateClipboard);
    fField->Select(0, 0);
    fField->Paste(&privateClipboard);
    EXPECT_EQ(std::string(fField->Text()), kGreek + kGreek);
    fField->Paste(be_clipboard);
    EXPECT_EQ(std::string(fField->Text()), kGreek + "system" + kGreek);
    // A field that is not editable copies but neither cuts nor pastes.
    fField->MakeEditable(false);
    fField->SelectAll();
    fField->Cut(&privateClipboard);
    fField->Paste(be_clipboard);
    EXPECT_EQ(std::string(fField->Text()), kGreek + "system" + kGreek);
    fWindow->Unlock();
    ASSERT_TRUE(privateClipboard.Lock());
    std::string held;
    privateClipboard.Data()->FindString("text/plain", &held);
    privateClipboard.Unlock();
    EXPECT_EQ(held, kGreek + "system" + kGreek);
}

TEST_F(TextViewTest, DraggingTheMouseSelectsAndAClickPlacesTheCaret)
{
    ASSERT_TRUE(fWindow->Lock());
    fLine->SetText("hello world");
    BPoint start = fLine->PointAt(0);
    BPoint fifth = fLine->PointAt(5);
    BPoint end = fLine->PointAt(11);
    fWindow->Unlock();
    float mid = start.y + 5;
    BPoint from = fHarness.ScreenPoint(fLine, BPoint(fifth.x + 1, mid));
    BPoint to = fHarness.ScreenPoint(fLine, BPoint(end.x + 20, mid));
    fHarness.MouseDownOnScreen(from);
    fHarness.MoveMouseOnScreen(to);
    fHarness.MouseUpOnScreen(to);
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Selection(fLine), std::make_pair(5, 11));
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_TRUE(fLine->IsFocus()) << "a click gives the field the focus";
    fWindow->Unlock();

    fHarness.Click(fLine, BPoint(start.x, mid));
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Selection(fLine), std::make_pair(0, 0));
}

TEST_F(TextViewTest, ANonSelectableLabelTakesNoClickAndCentredTextSitsInTheMiddle)
{
    ASSERT_TRUE(fWindow->Lock());
    fLine->MakeEditable(false);
    fLine->MakeSelectable(false);
    fLine->SetViewColor(224, 224, 224);
    fLine->SetText("label");
    fLine->SetAlignment(B_ALIGN_CENTER);
    BPoint left = fLine->PointAt(0);
    BPoint right = fLine->PointAt(5);
    fWindow->Unlock();
    EXPECT_NEAR(left.x - 0, 197 - right.x, 1.5) << "as much room left as right";
    fHarness.Click(fLine, BPoint(100, 5));
    fHarness.PressKey("z");
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_FALSE(fLine->IsFocus());
    EXPECT_STREQ(fLine->Text(), "label");
    fWindow->Unlock();
    // Nothing is drawn left of the centred text.
    for (int32 x = 0; x < int32(left.x) - 1; x++)
        EXPECT_EQ(fHarness.ColorAt(fLine, BPoint(x, 8)), make_color(224, 224, 224)) << x;
}

TEST_F(TextViewTest, LongTextWrapsAtSpacesWithinTheTextRectangle)
{
    ASSERT_TRUE(fWindow->Lock());
    fField->SetText("one two three four five six seven eight nine ten eleven twelve thirteen");
    int32 lines = fField->CountLines();
    BRect rect = fField->TextRect();
    for (int32 offset = 0; offset <= fField->TextLength(); offset++)
        EXPECT_LE(fField->PointAt(offset).x, rect.right + 1) << offset;
    fField->SetWordWrap(false);
    EXPECT_EQ(fField->CountLines(), 1);
    fWindow->Unlock();
    EXPECT_GT(lines, 1);
}

TEST_F(TextViewTest, ADoubleClickSelectsAWordAndANarrowFieldScrollsToItsCaret)
{
    ASSERT_TRUE(fWindow->Lock());
    fLine->SetText("alpha beta gamma");
    BPoint beta = fLine->PointAt(7);
    fLine->MakeFocus(true);
    fWindow->Unlock();
    fHarness.Click(fLine, beta + BPoint(0, 5));
    fHarness.Click(fLine, beta + BPoint(0, 5));
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Selection(fLine), std::make_pair(6, 10));

    ASSERT_TRUE(fWindow->Lock());
    fLine->SetWordWrap(false);
    fLine->SetText("");
    fWindow->Unlock();
    fHarness.Type("a line of text much longer than the field is wide, and then some more");
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    BPoint caret = fLine->PointAt(fLine->TextLength());
    BRect bounds = fLine->Bounds();
    fWindow->Unlock();
    EXPECT_GT(caret.x, 197) << "the text runs past the field";
    EXPECT_GE(caret.x, bounds.left);
    EXPECT_LE(caret.x, bounds.right) << "the caret stays in view";
    fHarness.PressKey(B_HOME);
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fLine->Bounds().left, 0);
    fWindow->Unlock();
}

TEST_F(TextViewTest, ArrowsMoveOnTheScreenThroughRightToLeftTextAndClicksFindTheNearestPlace)
{
    // "سلام" is four Arabic letters of two bytes; "abc سلام" mixes the directions.
    const std::string arabic = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85";
    const std::string hebrewDigits = "\xD7\xA9\xD7\x9C 12"; // two Hebrew letters, digits
    struct Case
    {
        std::string text;
        int32 caret;
        uint8 key;
        int32 wantCaret;
    };
    const std::vector<Case> cases = {
        // Right to left: Left goes on in reading order, Right goes back.
        {arabic, 0, B_LEFT_ARROW, 2},
        {arabic, 2, B_LEFT_ARROW, 4},
        {arabic, 4, B_RIGHT_ARROW, 2},
        {arabic, 0, B_RIGHT_ARROW, 0},
        {arabic, 8, B_LEFT_ARROW, 8},
        // Hebrew with digits: every step lands on a cursor position, and Left and Right
        // undo each other.
        {hebrewDigits, 0, B_LEFT_ARROW, 2},
        {hebrewDigits, 2, B_RIGHT_ARROW, 0},
        // A left-to-right line with an Arabic word: Right walks into it from its left end,
        // which is the word's logical end.
        {"abc " + arabic, 3, B_RIGHT_ARROW, 4},
        {"abc " + arabic, 1, B_LEFT_ARROW, 0},
    };
    for (size_t i = 0; i < cases.size(); i++) {
        const Case& c = cases[i];
        PressIn(fLine, c.text, c.caret, c.key);
        EXPECT_EQ(Selection(fLine), std::make_pair(c.wantCaret, c.wantCaret)) << "case " << i;
    }

    // A right-to-left line starts at the right; a click at its right end is its start.
    ASSERT_TRUE(fWindow->Lock());
    fLine->SetText(arabic.c_str());
    const float width = fLine->StringWidth(arabic.c_str());
    fWindow->Unlock();
    fHarness.Click(fLine, BPoint(196, 10));
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Selection(fLine), std::make_pair(0, 0));
    fHarness.Click(fLine, BPoint(197 - width - 5, 10));
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Selection(fLine), std::make_pair(8, 8));
}

// Home and End go to the ends of the line as it reads: the right end first for a
// right-to-left paragraph, also when digits or a left-to-right word stand at an end; with
// Shift they select from the caret.
TEST_F(TextViewTest, HomeAndEndGoToTheEndsOfAMixedLineAsItReads)
{
    const std::string arabic = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"; // سلام
    const std::string hebrewDigits = "\xD7\xA9\xD7\x9C 12";        // של 12
    const std::string digitsHebrew = "12 \xD7\xA9\xD7\x9C";        // 12 של
    struct Case
    {
        std::string text;
        int32 caret;
        uint8 key;
        uint32 modifiers;
        std::pair<int32, int32> want;
        // Where the caret shows: at the line's right end, or its left.
        bool atRight;
    };
    const std::vector<Case> cases = {
        {arabic, 4, B_HOME, 0, {0, 0}, true},
        {arabic, 4, B_END, 0, {8, 8}, false},
        {arabic, 4, B_HOME, B_SHIFT_KEY, {0, 4}, true},
        {arabic, 4, B_END, B_SHIFT_KEY, {4, 8}, false},
        // The digits read left to right inside the right-to-left line: Home still goes to
        // the line's right end, End to its left, wherever the caret stands among them.
        {hebrewDigits, 6, B_HOME, 0, {0, 0}, true},
        {hebrewDigits, 6, B_END, 0, {7, 7}, false},
        {hebrewDigits, 2, B_END, B_SHIFT_KEY, {2, 7}, false},
        {digitsHebrew, 1, B_HOME, 0, {0, 0}, true},
        {digitsHebrew, 1, B_END, B_SHIFT_KEY, {1, 7}, false},
        // A left-to-right line that ends in Arabic, and a right-to-left one that ends in
        // English.
        {"abc " + arabic, 6, B_HOME, B_SHIFT_KEY, {0, 6}, false},
        {"abc " + arabic, 6, B_END, 0, {12, 12}, true},
        {arabic + " abc", 10, B_HOME, 0, {0, 0}, true},
        {arabic + " abc", 2, B_END, B_SHIFT_KEY, {2, 12}, false},
    };
    for (size_t i = 0; i < cases.size(); i++) {
        const Case& c = cases[i];
        PressIn(fLine, c.text, c.caret, c.key, c.modifiers);
        EXPECT_EQ(Selection(fLine), c.want) << "case " << i;

        // The end the key went to is the line's edge on the screen.
        const int32 moved = c.key == B_HOME ? c.want.first : c.want.second;
        ASSERT_TRUE(fWindow->Lock());
        float left = fLine->PointAt(0).x, right = left;
        for (int32 offset = 0; offset <= fLine->TextLength(); offset++) {
            left = std::min(left, fLine->PointAt(offset).x);
            right = std::max(right, fLine->PointAt(offset).x);
        }
        EXPECT_EQ(fLine->PointAt(moved).x, c.atRight ? right : left) << "case " << i;
        fWindow->Unlock();
    }
}

// End on a line that wraps at a space stays on that line, before the space, at the line's
// end as it reads; Shift+Home from there selects the line.
TEST_F(TextViewTest, EndOnAWrappedLineStaysOnItsLineInEitherDirection)
{
    const std::string salam = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 "; // "سلام "
    std::string arabic;
    for (int i = 0; i < 12; i++)
        arabic += salam;
    for (const auto& [text, rightToLeft] :
         {std::pair<std::string, bool>{"one two three four five six seven eight nine ten eleven "
                                       "twelve thirteen",
                                       false},
          {arabic, true}}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(fWindow->Lock());
        fField->SetText(text.c_str());
        int32 next = 1;
        while (next < fField->TextLength() && fField->PointAt(next).y == fField->PointAt(0).y)
            next++;
        ASSERT_LT(next, fField->TextLength()) << "the text wraps";
        fWindow->Unlock();

        PressIn(fField, text, 0, B_END);
        const int32 end = next - 1;
        EXPECT_EQ(Selection(fField), std::make_pair(end, end));
        ASSERT_TRUE(fWindow->Lock());
        EXPECT_EQ(fField->PointAt(end).y, fField->PointAt(0).y);
        for (int32 offset = 0; offset < end; offset++) {
            if ((uint8(text[size_t(offset)]) & 0xC0) == 0x80)
                continue; // inside a character
            if (rightToLeft)
                EXPECT_LT(fField->PointAt(end).x, fField->PointAt(offset).x) << offset;
            else
                EXPECT_GT(fField->PointAt(end).x, fField->PointAt(offset).x) << offset;
        }
        fWindow->Unlock();
        fHarness.PressKey(B_HOME, B_SHIFT_KEY);
        fHarness.WaitUntilIdle();
        EXPECT_EQ(Selection(fField), std::make_pair(0, end));
    }
}

TEST_F(TextViewTest, TextWithoutSpacesWrapsAtItsLineBreakOpportunities)
{
    // Thai runs its words together: each wrapped line starts where the Unicode line-break
    // rules allow a break (between words), as pango finds them.
    const std::string thai = "\xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\xA9\xE0\xB8\xB2\xE0\xB9\x84"
                             "\xE0\xB8\x97\xE0\xB8\xA2\xE0\xB9\x80\xE0\xB8\x9B\xE0\xB9\x87"
                             "\xE0\xB8\x99\xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\xA9\xE0\xB8\xB2";
    std::string text;
    for (int i = 0; i < 6; i++)
        text += thai;
    std::vector<PangoLogAttr> attributes(size_t(g_utf8_strlen(text.c_str(), -1)) + 1);
    pango_get_log_attrs(text.c_str(), int(text.size()), -1, pango_language_from_string("th"),
                        attributes.data(), int(attributes.size()));
    ASSERT_TRUE(fWindow->Lock());
    fField->SetText(text.c_str());
    std::vector<int32> starts;
    for (int32 offset = 1; offset < fField->TextLength(); offset++) {
        if (fField->PointAt(offset).y > fField->PointAt(offset - 1).y)
            starts.push_back(offset);
    }
    fWindow->Unlock();
    ASSERT_GT(starts.size(), 1u) << "the text wraps";
    for (int32 start : starts) {
        glong index = g_utf8_pointer_to_offset(text.c_str(), text.c_str() + start);
        EXPECT_TRUE(attributes[size_t(index)].is_line_break) << "a line starts at " << start;
    }
}

// An input method's preedit shows underlined in place at the caret, outside the text; its
// commit goes in once; withdrawn, it leaves nothing. The candidate window follows the caret.
TEST_F(TextViewTest, APreeditShowsUnderlinedAtTheCaretAndItsCommitGoesInOnce)
{
    const std::string nihon = "\xE6\x97\xA5\xE6\x9C\xAC"; // 日本
    const std::string nihongo = nihon + "\xE8\xAA\x9E";   // 日本語
    ASSERT_TRUE(fWindow->Lock());
    fLine->SetText("ab");
    fLine->MakeFocus(true);
    fLine->Select(2, 2);
    const float start = fLine->PointAt(2).x;
    const float first = fLine->StringWidth(nihon.c_str(), 3);
    const float both = fLine->StringWidth(nihon.c_str());
    const int32 bottom = int32(fLine->LineHeight()) - 1;
    fWindow->Unlock();
    // Whether every pixel of a row of the field is dark between two x.
    auto darkRow = [&](int32 y, float from, float to) {
        for (int32 x = int32(std::ceil(from)) + 1; x < int32(to) - 1; x++) {
            if (fHarness.ColorAt(fLine, BPoint(float(x), float(y))).red > 100)
                return false;
        }
        return true;
    };
    auto inputRectLeft = [&] { return fHarness.TextInputRect(fWindow).left; };

    // The method converts the first of two characters: its cursor there, that clause
    // doubly underlined.
    fHarness.Preedit(nihon, 0, 3);
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_STREQ(fLine->Text(), "ab") << "a preedit is not text";
    const BPoint fieldInWindow = fLine->ConvertToWindow(BPoint(0, 0));
    fWindow->Unlock();
    EXPECT_EQ(Selection(fLine), std::make_pair(2, 2));
    EXPECT_TRUE(darkRow(bottom, start, start + both)) << "the preedit is underlined";
    EXPECT_TRUE(darkRow(bottom - 1, start, start + first)) << "its selected clause doubly";
    EXPECT_FALSE(darkRow(bottom - 1, start + first, start + both));
    EXPECT_FALSE(darkRow(bottom, 0, start)) << "the text before it is not underlined";
    EXPECT_NEAR(inputRectLeft(), fieldInWindow.x + start, 1);

    // The cursor at the end of the preedit: the candidate window goes with it.
    fHarness.Preedit(nihon, 6, 6);
    fHarness.WaitUntilIdle();
    EXPECT_NEAR(inputRectLeft(), fieldInWindow.x + start + both, 1);
    EXPECT_FALSE(darkRow(bottom - 1, start, start + first)) << "no clause is selected";

    // Withdrawn, the preedit leaves the field as it was.
    fHarness.Preedit("");
    fHarness.WaitUntilIdle();
    EXPECT_FALSE(darkRow(bottom, start, start + both));
    EXPECT_NEAR(inputRectLeft(), fieldInWindow.x + start, 1);

    fHarness.Preedit(nihon, 6, 6);
    fHarness.CommitText(nihongo);
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_STREQ(fLine->Text(), ("ab" + nihongo).c_str());
    const float end = fLine->PointAt(11).x;
    fWindow->Unlock();
    EXPECT_EQ(Selection(fLine), std::make_pair(11, 11));
    EXPECT_FALSE(darkRow(bottom, start, start + both)) << "a commit is not underlined";
    EXPECT_NEAR(inputRectLeft(), fieldInWindow.x + end, 1);

    // A commit replaces the selection, as typing does.
    ASSERT_TRUE(fWindow->Lock());
    fLine->Select(0, 2);
    fWindow->Unlock();
    fHarness.Preedit(nihon, 6, 6);
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_STREQ(fLine->Text(), ("ab" + nihongo).c_str());
    fWindow->Unlock();
    fHarness.CommitText(nihon);
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_STREQ(fLine->Text(), (nihon + nihongo).c_str());
    fWindow->Unlock();
}

// In a right-to-left line the preedit stands where its run shows: at the caret on the
// right end of an Arabic line, the underline there and nowhere left of it.
TEST_F(TextViewTest, APreeditInRightToLeftTextIsUnderlinedWhereItShows)
{
    const std::string arabic = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"; // سلام
    const std::string beh = "\xD8\xA8";                            // ب
    ASSERT_TRUE(fWindow->Lock());
    fLine->SetText(arabic.c_str());
    fLine->MakeFocus(true);
    fLine->Select(0, 0);
    const float right = fLine->PointAt(0).x;
    const float composedWidth = fLine->StringWidth((beh + arabic).c_str());
    const float width = composedWidth - fLine->StringWidth(arabic.c_str());
    const int32 bottom = int32(fLine->LineHeight()) - 1;
    fWindow->Unlock();
    auto dark = [&](float x) {
        return fHarness.ColorAt(fLine, BPoint(std::floor(x), float(bottom))).red < 100;
    };

    fHarness.Preedit(beh, 2, 2);
    fHarness.WaitUntilIdle();
    EXPECT_TRUE(dark(right - width / 2)) << "under the preedit";
    EXPECT_FALSE(dark(right - composedWidth / 2)) << "under the text";
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_STREQ(fLine->Text(), arabic.c_str());
    fWindow->Unlock();
}

// The candidate window stays at the caret as the caret moves and the field scrolls.
TEST_F(TextViewTest, TheTextInputRectangleFollowsTheCaretAndTheScrolling)
{
    ASSERT_TRUE(fWindow->Lock());
    fLine->SetText("the quick brown fox jumps over the lazy dog, twice over and again");
    fLine->MakeFocus(true);
    fLine->Select(0, 0);
    fWindow->Unlock();
    fHarness.WaitUntilIdle();
    for (const uint8 key :
         {uint8(B_RIGHT_ARROW), uint8(B_END), uint8(B_LEFT_ARROW), uint8(B_HOME)}) {
        SCOPED_TRACE(int(key));
        fHarness.PressKey(key);
        fHarness.WaitUntilIdle();
        const int32 offset = Selection(fLine).first;
        ASSERT_TRUE(fWindow->Lock());
        const BPoint caret = fLine->ConvertToWindow(fLine->PointAt(offset));
        const BRect frame = fLine->ConvertToWindow(fLine->Bounds());
        const float height = fLine->LineHeight();
        fWindow->Unlock();
        const BRect told = fHarness.TextInputRect(fWindow);
        EXPECT_NEAR(told.left, caret.x, 1);
        EXPECT_NEAR(told.top, caret.y, 1);
        EXPECT_NEAR(told.Height() + 1, height, 1);
        EXPECT_GE(told.left, frame.left) << "the caret shows in the field";
        EXPECT_LE(told.left, frame.right);
    }
}

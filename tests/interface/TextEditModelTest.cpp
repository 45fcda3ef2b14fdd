/*
 * Exercises the text editing model on its own, with no window: text goes in, the caret moves or
 * edits, and the caret, selection and bytes are read back. Offsets count bytes of UTF-8, not
 * characters. The rule behind the caret tests is that an offset rests at the start of a character,
 * or of a whole cluster where several code points form one, or at the end of the text.
 */
#include "platform/interface/TextEditModel.h"

#include <gtest/gtest.h>

using Extend = TextEditModel::Extend;

// "aé€😀b": 1, 2, 3 and 4 bytes, then 1; characters start at 0, 1, 3, 6, 10, 11 is the end.
static const std::string kMixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
                                  "b";

TEST(TextEditModelTest, TheCaretStepsByWholeCharacters)
{
    TextEditModel model;
    model.SetText(kMixed);
    std::vector<int32> forward;
    // Six steps for five characters, so the last one shows that the caret stays put at the end;
    // the loop below does the same at the start.
    for (int32 i = 0; i < 6; i++) {
        model.MoveRight();
        forward.push_back(model.Caret());
    }
    EXPECT_EQ(forward, (std::vector<int32>{1, 3, 6, 10, 11, 11}));
    std::vector<int32> back;
    for (int32 i = 0; i < 6; i++) {
        model.MoveLeft();
        back.push_back(model.Caret());
    }
    EXPECT_EQ(back, (std::vector<int32>{10, 6, 3, 1, 0, 0}));
}

TEST(TextEditModelTest, OffsetsInsideACharacterMoveToItsStart)
{
    TextEditModel model;
    model.SetText(kMixed);
    // Byte 2 is inside é, which starts at 1; 4 is inside the three-byte character at 3, and 8
    // inside the emoji at 6. The pair 9, 2 comes in reverse and is put in order as 1, 6, and
    // offsets outside the text are clamped to 0 and 11.
    struct Case
    {
        int32 start, end, wantStart, wantEnd;
    } cases[] = {
        {2, 2, 1, 1}, {4, 8, 3, 6}, {9, 2, 1, 6}, {-5, 100, 0, 11}, {11, 11, 11, 11},
    };
    for (const Case& c : cases) {
        model.Select(c.start, c.end);
        EXPECT_EQ(model.SelectionStart(), c.wantStart) << c.start << "-" << c.end;
        EXPECT_EQ(model.SelectionEnd(), c.wantEnd) << c.start << "-" << c.end;
    }
}

TEST(TextEditModelTest, DeletingAndTypingReplaceWholeCharactersAndTheSelection)
{
    TextEditModel model;
    model.SetText(kMixed);
    model.MoveCaretTo(10);
    model.DeleteBackward(); // the four-byte emoji
    // The literals are split because b is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(model.Text(), "a\xC3\xA9\xE2\x82\xAC"
                            "b");
    EXPECT_EQ(model.Caret(), 6);
    model.MoveCaretTo(1);
    model.DeleteForward(); // é
    EXPECT_EQ(model.Text(), "a\xE2\x82\xAC"
                            "b");
    // Deleting forward left the caret at 1, so this removes the a in front of it.
    model.DeleteBackward();
    model.DeleteBackward(); // at the start: nothing more
    EXPECT_EQ(model.Text(), "\xE2\x82\xAC"
                            "b");
    EXPECT_EQ(model.Caret(), 0);

    // Bytes 0 to 3 are the one remaining three-byte character; the inserted text is also three
    // bytes long, which puts the caret at 3.
    model.Select(0, 3);
    model.Insert("x\xC3\xBC");
    EXPECT_EQ(model.Text(), "x\xC3\xBC"
                            "b");
    EXPECT_EQ(model.Caret(), 3);
    EXPECT_FALSE(model.HasSelection());
}

TEST(TextEditModelTest, ShiftExtendsFromTheAnchorAndPlainArrowsCollapse)
{
    TextEditModel model;
    model.SetText("hello");
    model.MoveCaretTo(2);
    model.MoveRight(Extend::Yes);
    model.MoveRight(Extend::Yes);
    EXPECT_EQ(model.SelectedText(), "ll");
    // The anchor stays at 2 while the caret goes from 4 back to 1, passing over it, so the
    // selection flips to the single letter on the other side.
    model.MoveLeft(Extend::Yes);
    model.MoveLeft(Extend::Yes);
    model.MoveLeft(Extend::Yes);
    EXPECT_EQ(model.SelectedText(), "e");
    EXPECT_EQ(model.Anchor(), 2);
    model.MoveRight();
    EXPECT_EQ(model.Caret(), 2) << "right collapses a selection to its end";
    model.Select(1, 4);
    model.MoveLeft();
    EXPECT_EQ(model.Caret(), 1) << "left collapses to its start";
}

TEST(TextEditModelTest, ACharacterCutOffAtTheEndIsDropped)
{
    // The first byte of a character tells its length: E2 announces three bytes, so with two
    // present the character is dropped, while the complete one stays. F0 announces four, and three
    // of them leave an empty string.
    struct Case
    {
        std::string in, out;
    } cases[] = {
        {"ab\xE2\x82", "ab"}, {"ab\xE2\x82\xAC", "ab\xE2\x82\xAC"},
        {"\xF0\x9F\x98", ""}, {"x\xC3", "x"},
        {"plain", "plain"},   {"", ""},
    };
    for (Case& c : cases) {
        // Trimming changes the string in place, so it works on a copy.
        std::string text = c.in;
        TextEditModel::TrimPartialCharacter(&text);
        EXPECT_EQ(text, c.out);
    }
}

TEST(TextEditModelTest, AWordIsLettersDigitsAndOtherScriptsAndElseOneCharacter)
{
    TextEditModel model;
    model.SetText("Gr\xC3\xBC\xC3\x9F"
                  "e, wor_ld 42!");
    // The first word takes bytes 0 to 6, and offset 3 is the second byte of its ü, which still
    // finds the whole word. An underscore joins a word, a comma or space stands alone, and 19 is
    // the end of the text, where nothing is selected.
    struct Case
    {
        int32 offset;
        std::string word;
    } cases[] = {
        {0, "Gr\xC3\xBC\xC3\x9F"
            "e"},
        {3, "Gr\xC3\xBC\xC3\x9F"
            "e"},
        {7, ","},
        {8, " "},
        {10, "wor_ld"},
        {17, "42"},
        {18, "!"},
        {19, ""},
    };
    for (const Case& c : cases) {
        model.SelectWordAt(c.offset);
        EXPECT_EQ(model.SelectedText(), c.word) << c.offset;
    }
}

TEST(TextEditModelTest, TheCaretBackspaceAndDeleteStepOverWholeClusters)
{
    // (text, caret, key) -> (caret, text). Each text's clusters: a letter with two
    // combining marks, a Devanagari consonant with its vowel sign, an emoji with a skin
    // tone, a family joined by zero-width joiners, a flag of two regional indicators.
    const std::string marked = "e\xCC\x81\xCC\xA3";              // e + acute + dot below
    const std::string hindi = "\xE0\xA4\xA8\xE0\xA4\xBF";        // ni
    const std::string wave = "\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBD"; // waving hand, tone 4
    const std::string family = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"; // woman ZWJ girl
    const std::string flag = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";               // F R
    enum Key { Left, Right, Backspace, Delete };
    struct Case
    {
        std::string text;
        int32 caret;
        Key key;
        int32 wantCaret;
        std::string wantText;
    };
    // The marked letter is 1 + 2 + 2 = 5 bytes, so Right goes from 1 to 6, and Backspace from
    // there removes the letter with both marks, not just the last one. Two flags in a row are four
    // indicators of four bytes that have to be paired from the start: Left from 16 goes to 8, not
    // to 12.
    const std::vector<Case> cases = {
        {"a" + marked + "b", 1, Right, 1 + int32(marked.size()), "a" + marked + "b"},
        {"a" + marked + "b", 1 + int32(marked.size()), Left, 1, "a" + marked + "b"},
        {"a" + marked + "b", 1 + int32(marked.size()), Backspace, 1, "ab"},
        {"a" + marked + "b", 1, Delete, 1, "ab"},
        {hindi + hindi, 0, Right, int32(hindi.size()), hindi + hindi},
        {hindi + hindi, int32(hindi.size()) * 2, Backspace, int32(hindi.size()), hindi},
        {"x" + wave, 1, Right, 1 + int32(wave.size()), "x" + wave},
        {"x" + wave, 1 + int32(wave.size()), Backspace, 1, "x"},
        {family + "!", 0, Right, int32(family.size()), family + "!"},
        {family + "!", 0, Delete, 0, "!"},
        {flag + flag, int32(flag.size()) * 2, Left, int32(flag.size()), flag + flag},
        {flag + flag, int32(flag.size()), Delete, int32(flag.size()), flag},
    };
    for (size_t i = 0; i < cases.size(); i++) {
        const Case& c = cases[i];
        TextEditModel model;
        model.SetText(c.text);
        // Each caret given is already a cluster boundary, so it is not moved before the key acts.
        model.MoveCaretTo(c.caret);
        switch (c.key) {
        case Left:
            model.MoveLeft();
            break;
        case Right:
            model.MoveRight();
            break;
        case Backspace:
            model.DeleteBackward();
            break;
        case Delete:
            model.DeleteForward();
            break;
        }
        EXPECT_EQ(model.Caret(), c.wantCaret) << "case " << i;
        EXPECT_EQ(model.Text(), c.wantText) << "case " << i;
    }

    // An offset inside a cluster moves to the cluster's start.
    TextEditModel model;
    model.SetText("a" + family);
    // The family begins at 1 and its first emoji takes four bytes, so 5 is where the joiner
    // starts: a valid character start, yet still inside the cluster.
    model.MoveCaretTo(5);
    EXPECT_EQ(model.Caret(), 1);
}

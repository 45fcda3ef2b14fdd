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
    EXPECT_EQ(model.Text(), "a\xC3\xA9\xE2\x82\xAC"
                            "b");
    EXPECT_EQ(model.Caret(), 6);
    model.MoveCaretTo(1);
    model.DeleteForward(); // é
    EXPECT_EQ(model.Text(), "a\xE2\x82\xAC"
                            "b");
    model.DeleteBackward();
    model.DeleteBackward(); // at the start: nothing more
    EXPECT_EQ(model.Text(), "\xE2\x82\xAC"
                            "b");
    EXPECT_EQ(model.Caret(), 0);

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
    struct Case
    {
        std::string in, out;
    } cases[] = {
        {"ab\xE2\x82", "ab"}, {"ab\xE2\x82\xAC", "ab\xE2\x82\xAC"},
        {"\xF0\x9F\x98", ""}, {"x\xC3", "x"},
        {"plain", "plain"},   {"", ""},
    };
    for (Case& c : cases) {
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

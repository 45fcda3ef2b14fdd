#include "widgets/table/TLineBreaker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool IsContinuationByte(char byte)
{
    return (uint8(byte) & 0xc0) == 0x80;
}

// A font in which every character is 10 units wide and "W" 30, counted in UTF-8 characters.
// It fails the test when asked to measure a run that ends inside a character.
float Measure(const char* text, int32 length)
{
    EXPECT_FALSE(IsContinuationByte(text[length])) << "a run must end on a whole character";
    float width = 0;
    for (int32 i = 0; i < length; i++) {
        if (!IsContinuationByte(text[i]))
            width += text[i] == 'W' ? 30 : 10;
    }
    return width;
}

std::vector<std::string> Lines(const std::string& text, float width)
{
    std::vector<std::string> lines;
    for (const TLineBreaker::Line& line : TLineBreaker::BreakAll(text, width, Measure))
        lines.push_back(text.substr(size_t(line.offset), size_t(line.length)));
    return lines;
}

using Strings = std::vector<std::string>;

// A text broken for a cell of this width, and the lines it must give.
struct Case
{
    const char* what;
    std::string text;
    float width;
    Strings lines;
};

void ExpectLines(const Case& test)
{
    EXPECT_EQ(Lines(test.text, test.width), test.lines) << test.what;
}

} // namespace

TEST(TLineBreakerTest, BreaksAtWordBoundaries)
{
    const Case cases[] = {
        // "aaa bbb" is 70 wide; "aaa bbb c" 90. Whether the blank after "bbb" (80) still
        // fits or not, the first line is the first two words.
        {"the blank after the second word fits", "aaa bbb ccc", 85, {"aaa bbb", "ccc"}},
        {"the blank after the second word does not fit", "aaa bbb ccc", 75, {"aaa bbb", "ccc"}},
        {"the cut falls inside the third word", "aaa bbb cccc", 100, {"aaa bbb", "cccc"}},
        {"a run of two blanks: one blank begins the next line", "aaa  bbb", 55, {"aaa", " bbb"}},
        {"the whole text fits", "aaa bbb", 71, {"aaa bbb"}},
        {"a text exactly as wide as the cell does not fit", "aaa bbb", 70, {"aaa", "bbb"}},
        {"newline and tab break like a blank", "aaa\nbbb\tccc", 55, {"aaa", "bbb", "ccc"}},
        {"several lines", "one two three four five", 95, {"one two", "three", "four five"}},
        {"blanks at the start stay at the start", " aaa bbb", 55, {" aaa", "bbb"}},
    };
    for (const Case& test : cases)
        ExpectLines(test);
}

TEST(TLineBreakerTest, EmptyTextHasNoLine)
{
    EXPECT_TRUE(Lines("", 100).empty());
    TLineBreaker breaker("", 100, Measure);
    TLineBreaker::Line line;
    EXPECT_FALSE(breaker.NextLine(&line));
}

TEST(TLineBreakerTest, LongWordShowsWholeOverSeveralLines)
{
    const Case cases[] = {
        {"the word alone", "abcdefghij", 45, {"abcd", "efgh", "ij"}},
        {"after a word that fits", "ab abcdefghij", 45, {"ab", "abcd", "efgh", "ij"}},
        {"before a word that fits", "abcdefghij ab", 45, {"abcd", "efgh", "ij", "ab"}},
        {"a character wider than the cell", "WWa", 25, {"W", "W", "a"}},
        {"a cell narrower than any character", "ab", 5, {"a", "b"}},
        {"a line start that is a blank", " abcdef", 35, {"", "abc", "def"}},
    };
    for (const Case& test : cases) {
        const Strings lines = Lines(test.text, test.width);
        EXPECT_EQ(lines, test.lines) << test.what;
    }
}

TEST(TLineBreakerTest, MultiByteTextBreaksBetweenWholeCharacters)
{
    // Two-, three- and four-byte characters, each one 10 units wide.
    EXPECT_EQ(Lines("äöü ßéè", 55), (Strings{"äöü", "ßéè"}));
    EXPECT_EQ(Lines("äöüßéè", 45), (Strings{"äöüß", "éè"}));
    EXPECT_EQ(Lines("日本語のテキスト", 35), (Strings{"日本語", "のテキ", "スト"}));
    EXPECT_EQ(Lines("😀😀😀 a", 25), (Strings{"😀😀", "😀", "a"}));

    // Bytes that do not form characters count one each and never run past the text.
    const std::string broken = "ab\xc3\xe6\x97 \xf0\x9f\x98";
    auto perByte = [](const char*, int32 length) { return 10.0f * float(length); };
    std::string joined;
    for (const TLineBreaker::Line& line : TLineBreaker::BreakAll(broken, 25, perByte)) {
        ASSERT_LE(size_t(line.offset + line.length), broken.size());
        joined += broken.substr(size_t(line.offset), size_t(line.length)) + "|";
    }
    EXPECT_EQ(joined, "ab|\xc3\xe6|\x97|\xf0\x9f|\x98|");
}

TEST(TLineBreakerTest, ScriptsWithoutSpacesBreakAtTheirLineBreakOpportunities)
{
    // Every code point is 10 units wide here, combining marks too.
    const Case cases[] = {
        {"ideographs after a Latin word fill the line",
         "aaa 日本語のテキスト",
         65,
         {"aaa 日本", "語のテキスト"}},
        {"a comma never begins a line", "日本語、テキスト", 35, {"日本", "語、テ", "キスト"}},
        {"an opening bracket never ends one", "日本「テキスト」", 35, {"日本", "「テキ", "スト」"}},
        {"Thai breaks between its words", "สวัสดีครับ", 75, {"สวัสดี", "ครับ"}},
        {"Lao breaks between its syllables, later than at the blank",
         "ສະບາຍດີ ຂອບໃຈ",
         65,
         {"ສະບາຍ", "ດີ", "ຂອບໃຈ"}},
        {"Latin after a hyphen still breaks at the blank",
         "aaa well-known",
         105,
         {"aaa", "well-known"}},
    };
    for (const Case& test : cases)
        ExpectLines(test);
}

TEST(TLineBreakerTest, ALongWordBreaksBetweenWholeClusters)
{
    const Case cases[] = {
        {"a Devanagari consonant keeps its vowel sign", "नमस्ते", 55, {"नमस्", "ते"}},
        {"a letter keeps its combining marks",
         "aa\u0301aa\u0301",
         25,
         {"a", "a\u0301", "a", "a\u0301"}},
        {"an emoji keeps its skin tone even when wider than the cell",
         "👍🏽👍🏽",
         15,
         {"👍🏽", "👍🏽"}},
        {"a family joined by joiners stays whole",
         "👨‍👩‍👧x",
         25,
         {"👨‍👩‍👧", "x"}},
        {"two flags", "🇩🇪🇫🇷", 35, {"🇩🇪", "🇫🇷"}},
    };
    for (const Case& test : cases)
        ExpectLines(test);
}

TEST(TLineBreakerTest, StopsWhenAskedAndGoesOnLazily)
{
    // A cell asks for lines only while they can still show; the rest is never measured.
    int32 calls = 0;
    auto counting = [&calls](const char* text, int32 length) {
        calls++;
        return Measure(text, length);
    };
    const std::string text = "one two three four five six seven eight nine ten";
    TLineBreaker breaker(text, 105, counting);
    TLineBreaker::Line line;
    ASSERT_TRUE(breaker.NextLine(&line));
    EXPECT_EQ(text.substr(size_t(line.offset), size_t(line.length)), "one two");
    EXPECT_EQ(calls, 11) << "eleven characters measured to find that ten fit";
    ASSERT_TRUE(breaker.NextLine(&line));
    EXPECT_EQ(text.substr(size_t(line.offset), size_t(line.length)), "three four");
}

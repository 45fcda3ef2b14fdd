#pragma once

#include "platform/kernel/Types.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

// Splits a text into the lines a cell of a given width shows it in, one line at a time.
//
// A line is the longest run from the current position whose measured width is below the
// width; the line is then cut back to a word boundary: trailing white space is dropped, and a
// cut inside a word moves back to the white space before the word. The white-space character
// at which a line ends is stepped over; any further blanks begin the next line. White space
// is what isspace accepts in the C locale (blank, tab, newline, vertical tab, form feed,
// carriage return), so a newline breaks like a blank.
//
// A word in a script written without spaces (Chinese, Japanese, Thai, Lao, Khmer) that the
// cut falls inside breaks at the last Unicode line-break opportunity in it that fits: between
// two ideographs, or between two Thai words. Words in other scripts break only at white
// space, so texts written with spaces wrap as above.
//
// A word that alone is wider than the width breaks after its last character that fits (at
// least one, so that every line moves on), and the next line goes on with the rest of the
// word: the word shows whole, no character skipped. Runs are measured in whole UTF-8
// characters and cut between whole grapheme clusters (a letter and its marks, a conjunct, an
// emoji sequence stay on one line); a byte that does not begin a well-formed character counts
// as a character.
class TextBoundaries;

class TLineBreaker
{
public:
    // The width of the first `length` bytes of `text`.
    using MeasureFunction = std::function<float(const char* text, int32 length)>;

    struct Line
    {
        int32 offset = 0;
        int32 length = 0;
        bool operator==(const Line&) const = default;
    };

    // The text must outlive the breaker.
    TLineBreaker(std::string_view text, float width, MeasureFunction measure);
    ~TLineBreaker();

    // The next line, or false when the text is used up (at once for an empty text).
    bool NextLine(Line* line);

    // Every line of the text.
    static std::vector<Line> BreakAll(std::string_view text, float width,
                                      const MeasureFunction& measure);

private:
    int32 CharacterLength(int32 offset) const;
    // The text's clusters and break opportunities, found when first needed; null for a
    // text in ASCII, which needs neither.
    const TextBoundaries* Boundaries();
    // The number of characters of the run before the last break opportunity inside the
    // word from character wordStart that a script without spaces offers, at most
    // `fitting`; 0 when there is none.
    int32 BreakWithinWord(int32 wordStart, int32 fitting);
    // The number of characters of the run up to the cluster boundary at or before the
    // end of character `count`, or past the first cluster when that alone is longer.
    int32 WholeCharactersIn(int32 count);
    bool IsSpaceAt(int32 offset) const;

    std::string_view fText;
    float fWidth;
    MeasureFunction fMeasure;
    int32 fPosition = 0;
    // Where each character of the current run ends; kept to avoid an allocation per line.
    std::vector<int32> fEnds;
    std::unique_ptr<TextBoundaries> fBoundaries;
};

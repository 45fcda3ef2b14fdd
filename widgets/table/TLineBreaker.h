#pragma once

#include "platform/kernel/Types.h"

#include <functional>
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
// A word that alone is wider than the width breaks after its last character that fits (at
// least one, so that every line moves on), and the next line goes on with the rest of the
// word: the word shows whole, no character skipped. Runs are measured and cut in whole UTF-8
// characters; a byte that does not begin a well-formed character counts as a character.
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

    // The next line, or false when the text is used up (at once for an empty text).
    bool NextLine(Line* line);

    // Every line of the text.
    static std::vector<Line> BreakAll(std::string_view text, float width,
                                      const MeasureFunction& measure);

private:
    int32 CharacterLength(int32 offset) const;
    bool IsSpaceAt(int32 offset) const;

    std::string_view fText;
    float fWidth;
    MeasureFunction fMeasure;
    int32 fPosition = 0;
    // Where each character of the current run ends; kept to avoid an allocation per line.
    std::vector<int32> fEnds;
};

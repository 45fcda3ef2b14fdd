#pragma once

#include "platform/kernel/Types.h"

#include <string_view>
#include <vector>

// Where, in a UTF-8 text, the characters a reader sees start and where a line may break,
// as pango finds them. A character here is a grapheme cluster: a letter with its combining
// marks, a Devanagari conjunct, an emoji with its modifiers and joiners, a flag. A line may
// break after a space and between the characters of scripts written without spaces, by the
// Unicode line-break rules. Offsets count bytes; bytes from the first that is no UTF-8 on
// are one character each and offer no break.
class TextBoundaries
{
public:
    explicit TextBoundaries(std::string_view text);

    // Every offset a character starts at, and the text's end; ascending, 0 first.
    const std::vector<int32>& Stops() const { return fStops; }
    // Every offset before which a line may break, ascending; never 0.
    const std::vector<int32>& Breaks() const { return fBreaks; }

    bool BreaksBefore(int32 offset) const;
    // The start of the character the offset lies in (0 before the text, the end after it).
    int32 CharacterStart(int32 offset) const;

private:
    std::vector<int32> fStops{0};
    std::vector<int32> fBreaks;
};

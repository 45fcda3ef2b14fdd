#include "widgets/table/TLineBreaker.h"

#include "platform/interface/TextBoundaries.h"

#include <glib.h>

#include <algorithm>
#include <utility>

namespace {

// Scripts written without spaces between words, whose lines break between their characters
// (Chinese, Japanese) or between their words as a dictionary finds them (Thai, Lao,
// Khmer, Myanmar). A break between two characters of other scripts, after a hyphen say,
// is not taken: words that spaces separate break only at the spaces.
bool IsWrittenWithoutSpaces(gunichar character)
{
    switch (g_unichar_break_type(character)) {
    case G_UNICODE_BREAK_IDEOGRAPHIC:
    case G_UNICODE_BREAK_CONDITIONAL_JAPANESE_STARTER:
    case G_UNICODE_BREAK_COMPLEX_CONTEXT:
        return true;
    default:
        return false;
    }
}

} // namespace

TLineBreaker::TLineBreaker(std::string_view text, float width, MeasureFunction measure)
    : fText(text), fWidth(width), fMeasure(std::move(measure))
{
}

TLineBreaker::~TLineBreaker() = default;

bool TLineBreaker::NextLine(Line* line)
{
    const int32 length = int32(fText.size());
    const int32 start = fPosition;
    if (start >= length)
        return false;

    // Grow the run one character at a time while it still fits. fEnds[k] is where the
    // first k characters end, so fEnds[0] is the start.
    fEnds.assign(1, start);
    for (;;) {
        const int32 end = fEnds.back() + CharacterLength(fEnds.back());
        fEnds.push_back(end);
        if (!(fMeasure(fText.data() + start, end - start) < fWidth))
            break;
        if (end == length) {
            *line = {start, length - start};
            fPosition = length;
            return true;
        }
    }

    // The last character measured does not fit; the ones before it do.
    const int32 fitting = int32(fEnds.size()) - 2;
    int32 cut = fitting;
    bool separated = true;
    auto spaceBeforeCut = [&] { return cut > 0 && IsSpaceAt(fEnds[size_t(cut) - 1]); };
    if (spaceBeforeCut()) {
        while (spaceBeforeCut())
            cut--;
    } else if (!IsSpaceAt(fEnds[size_t(cut)])) {
        while (cut > 0 && !spaceBeforeCut())
            cut--;
        // cut is now where the word began.
        if (const int32 within = BreakWithinWord(cut, fitting); within > 0) {
            cut = within;
            separated = false;
        } else if (cut > 0) {
            while (spaceBeforeCut())
                cut--;
        } else {
            cut = WholeCharactersIn(fitting > 0 ? fitting : 1);
            separated = false;
        }
    }

    const int32 lineEnd = fEnds[size_t(cut)];
    *line = {start, lineEnd - start};
    // Every separator found above is white space, which is one byte long.
    fPosition = separated ? lineEnd + 1 : lineEnd;
    return true;
}

std::vector<TLineBreaker::Line> TLineBreaker::BreakAll(std::string_view text, float width,
                                                       const MeasureFunction& measure)
{
    TLineBreaker breaker(text, width, measure);
    std::vector<Line> lines;
    Line line;
    while (breaker.NextLine(&line))
        lines.push_back(line);
    return lines;
}

const TextBoundaries* TLineBreaker::Boundaries()
{
    // Texts in ASCII have no characters of more than one code point and no script
    // written without spaces: they never need pango's view of them.
    if (!fBoundaries && std::any_of(fText.begin(), fText.end(),
                                    [](char byte) { return (uint8(byte) & 0x80) != 0; }))
        fBoundaries = std::make_unique<TextBoundaries>(fText);
    return fBoundaries.get();
}

int32 TLineBreaker::BreakWithinWord(int32 wordStart, int32 fitting)
{
    // Most words that wrap are in scripts written with spaces: looking at their characters
    // is cheaper than finding the text's break opportunities.
    bool withoutSpaces = false;
    for (int32 character = wordStart; character <= fitting && !withoutSpaces; character++) {
        const size_t offset = size_t(fEnds[size_t(character)]);
        withoutSpaces = IsWrittenWithoutSpaces(
            g_utf8_get_char_validated(fText.data() + offset, gssize(fText.size() - offset)));
    }
    const TextBoundaries* boundaries = withoutSpaces ? Boundaries() : nullptr;
    if (boundaries == nullptr)
        return 0;
    for (int32 cut = fitting; cut > wordStart; cut--) {
        const int32 offset = fEnds[size_t(cut)];
        if (!boundaries->BreaksBefore(offset))
            continue;
        const char* before = g_utf8_find_prev_char(fText.data(), fText.data() + offset);
        if (IsWrittenWithoutSpaces(g_utf8_get_char(before)) ||
            IsWrittenWithoutSpaces(g_utf8_get_char(fText.data() + offset)))
            return cut;
    }
    return 0;
}

int32 TLineBreaker::WholeCharactersIn(int32 count)
{
    // A line cut inside a character the reader sees as one (a letter with its marks, a
    // conjunct, an emoji sequence) would split it over two lines: cut before it instead,
    // or after it when it alone is wider than the cell.
    const TextBoundaries* boundaries = Boundaries();
    if (boundaries == nullptr)
        return count;
    const int32 start = fEnds[0];
    int32 offset = boundaries->CharacterStart(fEnds[size_t(count)]);
    if (offset <= start) {
        const std::vector<int32>& stops = boundaries->Stops();
        offset = *std::upper_bound(stops.begin(), stops.end(), start);
    }
    // Grow the run to the offset when the character reaches past what was measured.
    while (fEnds.back() < offset)
        fEnds.push_back(fEnds.back() + CharacterLength(fEnds.back()));
    return int32(std::lower_bound(fEnds.begin(), fEnds.end(), offset) - fEnds.begin());
}

int32 TLineBreaker::CharacterLength(int32 offset) const
{
    const auto lead = uint8(fText[size_t(offset)]);
    int32 length = 1;
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
        length = 3;
    else if (lead >= 0xf0 && lead <= 0xf4)
        length = 4;
    if (offset + length > int32(fText.size()))
        return 1;
    for (int32 i = 1; i < length; i++) {
        if ((uint8(fText[size_t(offset + i)]) & 0xc0) != 0x80)
            return 1;
    }
    return length;
}

bool TLineBreaker::IsSpaceAt(int32 offset) const
{
    switch (fText[size_t(offset)]) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
        return true;
    default:
        return false;
    }
}

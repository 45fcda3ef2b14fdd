#include "widgets/table/TLineBreaker.h"

#include <utility>

TLineBreaker::TLineBreaker(std::string_view text, float width, MeasureFunction measure)
    : fText(text), fWidth(width), fMeasure(std::move(measure))
{
}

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
        if (cut > 0) {
            while (spaceBeforeCut())
                cut--;
        } else {
            cut = fitting > 0 ? fitting : 1;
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

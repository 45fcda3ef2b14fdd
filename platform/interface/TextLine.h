#pragma once

#include "platform/interface/InterfaceDefs.h"
#include "platform/kernel/Types.h"

#include <pango/pangocairo.h>

#include <utility>
#include <vector>

class BFont;

// One line of a text view laid out by pango, in any mix of directions, for the questions
// about places in it: where the caret of an offset stands, which offset a point is nearest,
// where the caret goes one step left or right on the screen, and which stretches a range
// of the text covers. Offsets count bytes from the line's start; x counts pixels from
// the line's left end.
class TextLine
{
public:
    TextLine(const BFont& font, const char* text, int32 length);
    ~TextLine();
    TextLine(const TextLine&) = delete;
    TextLine& operator=(const TextLine&) = delete;

    // Where no step is left in the line: before its visual start or after its end.
    static constexpr int32 kOffTheLeft = -1;
    static constexpr int32 kOffTheRight = -2;

    float Width() const;
    // Whether the text reads from right to left (its first strong character does).
    bool IsRightToLeft() const { return fRightToLeft; }
    // Where the line starts in a box from `left` that is `width` pixels wide: the
    // alignment is mirrored for a right-to-left line, which a reader expects at the right.
    float StartIn(float left, float width, alignment flag) const;
    // The same for any line `textWidth` pixels wide in a paragraph of the direction.
    enum class Direction { LeftToRight, RightToLeft };
    static float StartOf(float textWidth, Direction direction, float left, float width,
                         alignment flag);
    float CaretX(int32 offset) const;
    int32 OffsetAt(float x) const;
    // The offset one cursor position left (direction -1) or right (1) on the screen.
    int32 MoveVisually(int32 offset, int direction) const;
    // The stretches [left, right) that the text from start to end covers, left to right.
    std::vector<std::pair<float, float>> Ranges(int32 start, int32 end) const;

private:
    PangoLayout* fLayout;
    int32 fLength;
    bool fRightToLeft;
};

/*
 * Lays out one line of text with Pango and answers questions about it in pixels and byte offsets.
 * The layout lives from constructor to destructor, and the methods that touch it take the engine's
 * lock, which is recursive, so the engine functions they call can take it again. Offsets refer to
 * the layout's own text and are clamped to fLength before Pango gets them.
 */
#include "platform/interface/TextLine.h"

#include "platform/interface/TextEngine.h"

#include <algorithm>
#include <cmath>

namespace {

float FromPango(int units)
{
    return float(units) / float(PANGO_SCALE);
}

} // namespace

TextLine::TextLine(const BFont& font, const char* text, int32 length)
{
    std::lock_guard guard(TextEngine::Lock());
    fLayout = TextEngine::MakeLayout(font, text, length);
    // Read back from the layout, which can hold less than was passed in: MakeLayout stops at the
    // first invalid byte.
    fLength = int32(std::string_view(pango_layout_get_text(fLayout)).size());
    // The paragraph's direction, not that of the run at the start: digits before the
    // first Hebrew letter run left to right inside a right-to-left line.
    fRightToLeft = pango_layout_get_line_readonly(fLayout, 0)->resolved_dir == PANGO_DIRECTION_RTL;
}

TextLine::~TextLine()
{
    std::lock_guard guard(TextEngine::Lock());
    g_object_unref(fLayout);
}

float TextLine::Width() const
{
    std::lock_guard guard(TextEngine::Lock());
    PangoRectangle logical;
    pango_layout_line_get_extents(pango_layout_get_line_readonly(fLayout, 0), nullptr, &logical);
    return FromPango(logical.width);
}

float TextLine::StartIn(float left, float width, alignment flag) const
{
    return StartOf(Width(), fRightToLeft ? Direction::RightToLeft : Direction::LeftToRight, left,
                   width, flag);
}

float TextLine::StartOf(float textWidth, Direction direction, float left, float width,
                        alignment flag)
{
    // In a right-to-left line left and right trade places, so B_ALIGN_LEFT means the side where
    // reading begins.
    if (direction == Direction::RightToLeft && flag != B_ALIGN_CENTER)
        flag = flag == B_ALIGN_LEFT ? B_ALIGN_RIGHT : B_ALIGN_LEFT;
    if (flag == B_ALIGN_LEFT)
        return left;
    // With left 10, width 100 and a text 41 wide, room is 59: right alignment starts at 69, and
    // the centred 39.5 is floored to 39. A text wider than the width makes room negative, and it
    // then starts before left.
    float room = width - textWidth;
    if (flag == B_ALIGN_RIGHT)
        return left + room;
    return std::floor(left + room / 2);
}

float TextLine::CaretX(int32 offset) const
{
    std::lock_guard guard(TextEngine::Lock());
    PangoRectangle strong;
    pango_layout_get_cursor_pos(fLayout, std::clamp(offset, 0, fLength), &strong, nullptr);
    return FromPango(strong.x);
}

int32 TextLine::OffsetAt(float x) const
{
    std::lock_guard guard(TextEngine::Lock());
    int index = 0, trailing = 0;
    pango_layout_line_x_to_index(pango_layout_get_line_readonly(fLayout, 0),
                                 int(x * float(PANGO_SCALE)), &index, &trailing);
    const char* text = pango_layout_get_text(fLayout);
    const char* at = text + index;
    // The trailing count is in characters, not bytes: 0 when x is nearer the leading edge of the
    // cluster, otherwise the characters to step over to reach its far edge.
    for (; trailing > 0 && *at != '\0'; trailing--)
        at = g_utf8_next_char(at);
    return int32(at - text);
}

int32 TextLine::MoveVisually(int32 offset, int direction) const
{
    std::lock_guard guard(TextEngine::Lock());
    int index = 0, trailing = 0;
    pango_layout_move_cursor_visually(fLayout, TRUE, std::clamp(offset, 0, fLength), 0, direction,
                                      &index, &trailing);
    // Pango reports a negative index before the start and G_MAXINT past the end; neither may be
    // added to the text pointer below.
    if (index < 0 || index == G_MAXINT) {
        // Off the line's logical start or end: which end that is on the screen depends
        // on the paragraph's direction.
        bool offStart = index < 0;
        // Leaving by the start means the left in a left-to-right line and the right in a
        // right-to-left one; leaving by the end is the reverse.
        return offStart == fRightToLeft ? kOffTheRight : kOffTheLeft;
    }
    const char* text = pango_layout_get_text(fLayout);
    const char* at = text + index;
    for (; trailing > 0 && *at != '\0'; trailing--)
        at = g_utf8_next_char(at);
    return int32(at - text);
}

std::vector<std::pair<float, float>> TextLine::Ranges(int32 start, int32 end) const
{
    std::lock_guard guard(TextEngine::Lock());
    int* ranges = nullptr;
    int count = 0;
    pango_layout_line_get_x_ranges(pango_layout_get_line_readonly(fLayout, 0),
                                   std::clamp(start, 0, fLength), std::clamp(end, 0, fLength),
                                   &ranges, &count);
    // In text of mixed direction one span of offsets can cover several separate stretches on the
    // screen. Pango returns them as start and end pairs in one array, which has to be freed here.
    std::vector<std::pair<float, float>> result;
    for (int i = 0; i < count; i++)
        result.emplace_back(FromPango(ranges[2 * i]), FromPango(ranges[2 * i + 1]));
    g_free(ranges);
    return result;
}

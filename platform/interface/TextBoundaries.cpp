/*
 * Splits a text once, in the constructor, into sorted tables of byte offsets that the queries then
 * search by bisection. Pango sees only the valid UTF-8 start of the text; the bytes after it
 * become stops one by one.
 */
#include "platform/interface/TextBoundaries.h"

#include "platform/interface/TextEngine.h"

#include <algorithm>

TextBoundaries::TextBoundaries(std::string_view text)
{
    const int32 length = int32(text.size());
    const gchar* end = text.data();
    g_utf8_validate(text.data(), length, &end);
    const int32 valid = int32(end - text.data());
    if (valid > 0) {
        const glong characters = g_utf8_strlen(text.data(), valid);
        std::vector<PangoLogAttr> attributes(size_t(characters) + 1);
        {
            std::lock_guard guard(TextEngine::Lock());
            pango_get_log_attrs(text.data(), valid, -1, pango_language_from_string("C"),
                                attributes.data(), int(attributes.size()));
        }
        const char* at = text.data();
        // Attribute i describes the position before character i, counted from 0, so the pointer
        // advances first. Position 0 is skipped because fStops already holds it.
        for (glong i = 1; i <= characters; i++) {
            at = g_utf8_next_char(at);
            const int32 offset = int32(at - text.data());
            if (attributes[size_t(i)].is_cursor_position)
                fStops.push_back(offset);
            if (attributes[size_t(i)].is_line_break)
                fBreaks.push_back(offset);
        }
        if (fStops.back() != valid)
            fStops.push_back(valid);
    }
    for (int32 offset = valid + 1; offset <= length; offset++)
        fStops.push_back(offset);
}

bool TextBoundaries::BreaksBefore(int32 offset) const
{
    return std::binary_search(fBreaks.begin(), fBreaks.end(), offset);
}

int32 TextBoundaries::CharacterStart(int32 offset) const
{
    offset = std::clamp(offset, 0, fStops.back());
    // With stops 0, 3 and 4, offset 2 finds 3 and steps back to 0. The leading 0 and the clamp
    // keep that step inside the vector.
    return *(std::upper_bound(fStops.begin(), fStops.end(), offset) - 1);
}

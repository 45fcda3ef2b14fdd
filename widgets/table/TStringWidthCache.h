#pragma once

#include "platform/interface/Font.h"
#include "platform/kernel/Types.h"

#include <string>
#include <string_view>
#include <unordered_map>

// Remembers the widths the text engine gave for runs of text in one font. Wrapping a text
// measures every run that could start a line, and drawing the same cells again (a moved
// current cell repaints whole rows and columns) asks for the same runs again; each answer
// costs the text engine a shaping pass. A width is a function of the font and the bytes
// alone, so a remembered one is the answer itself.
//
// One cache per thread (ForThisThread), since drawing happens in each window's thread.
class TStringWidthCache
{
public:
    static TStringWidthCache& ForThisThread();

    bool Find(const BFont& font, std::string_view run, float* width);
    void Remember(const BFont& font, std::string_view run, float width);

    // The width of `run` in `font`, measured by `measure` when not known yet.
    template <typename Measure>
    float Width(const BFont& font, std::string_view run, const Measure& measure)
    {
        float width = 0;
        if (!Find(font, run, &width)) {
            width = measure();
            Remember(font, run, width);
        }
        return width;
    }

private:
    // Enough for the runs of several screens of wrapped cells.
    static constexpr size_t kMaxEntries = 1 << 16;

    BFont fFont;
    std::unordered_map<std::string, float> fWidths;
};

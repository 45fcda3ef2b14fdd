#pragma once

#include "platform/interface/Font.h"
#include "platform/interface/ShapedText.h"
#include "platform/kernel/Types.h"

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

struct TextMetrics
{
    float ascent;
    float descent;
    float leading;
};

// What the text engine has worked out, kept for the next time it is asked: views draw the
// same labels and cells over and over, tables measure every run of a text that could
// start a line, and every cell asks for its font's height; shaping, not painting, is what
// text costs. The most recent texts keep their shaped form, many more their widths. Use
// with the text engine's lock held; a shaped text stays valid until the cache is next
// asked for another.
class TextCache
{
public:
    TextCache(size_t shapedCapacity, size_t widthCapacity)
        : fShapedCapacity(shapedCapacity), fWidthCapacity(widthCapacity)
    {
    }
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    const ShapedText& Shaped(PangoContext* context, const BFont& font, const char* text,
                             int32 length);
    // The logical width in pango units.
    int Width(PangoContext* context, const BFont& font, const char* text, int32 length);
    TextMetrics Metrics(PangoContext* context, const BFont& font);

private:
    const std::string& FontKey(const BFont& font);
    // The key of the text in the font, valid until the next call.
    const std::string& KeyOf(const BFont& font, const char* text, int32 length);

    using Entry = std::pair<std::string, std::unique_ptr<ShapedText>>;
    size_t fShapedCapacity;
    size_t fWidthCapacity;
    std::list<Entry> fRecent; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> fIndex;
    std::unordered_map<std::string, int> fWidths;
    std::unordered_map<std::string, TextMetrics> fMetrics;
    // Texts come in runs of one font; describing a font for the key is the costly part.
    BFont fLastFont;
    std::string fLastFontKey;
    std::string fKey;
};

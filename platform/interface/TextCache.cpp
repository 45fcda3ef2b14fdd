/*
 * Remembers shaped texts, text widths and font metrics under string keys built from the font and,
 * for the first two, the text. A missing width is taken from the shaped form, so Width can push
 * another text out of the recent list. The stores are bounded differently: the shaped list drops
 * its least recently used entry, the widths are dropped all at once, and the metrics stay.
 */
#include "platform/interface/TextCache.h"

#include <glib.h>

#include <algorithm>

const std::string& TextCache::FontKey(const BFont& font)
{
    // A built key ends in a zero byte, so an empty one means that no font has been described yet.
    if (fLastFontKey.empty() || font != fLastFont) {
        PangoFontDescription* description = font.PangoDescription();
        char* name = pango_font_description_to_string(description);
        fLastFontKey = name;
        fLastFontKey += '\0';
        g_free(name);
        pango_font_description_free(description);
        fLastFont = font;
    }
    return fLastFontKey;
}

const std::string& TextCache::KeyOf(const BFont& font, const char* text, int32 length)
{
    // Everything that shapes the text, then the text itself after a byte no font
    // description holds. Built in one kept buffer: every cell drawn asks several times,
    // and most of the time the key is only looked up, never stored.
    fKey = FontKey(font);
    fKey.append(text, size_t(length));
    return fKey;
}

const ShapedText& TextCache::Shaped(PangoContext* context, const BFont& font, const char* text,
                                    int32 length)
{
    const std::string& key = KeyOf(font, text, length);
    if (auto found = fIndex.find(key); found != fIndex.end()) {
        // Splicing relinks the node without moving it, so the iterator held in fIndex stays valid.
        fRecent.splice(fRecent.begin(), fRecent, found->second);
        return *found->second->second;
    }
    // With capacity 2, after A, B and A again, a new C evicts B. The index entry goes first
    // because its key is read from the node. The empty test covers a capacity of 0, where one
    // entry is still held.
    if (fRecent.size() >= fShapedCapacity && !fRecent.empty()) {
        fIndex.erase(fRecent.back().first);
        fRecent.pop_back();
    }
    fRecent.emplace_front(key, std::make_unique<ShapedText>(context, font, text, length));
    fIndex.emplace(fRecent.front().first, fRecent.begin());
    return *fRecent.front().second;
}

int TextCache::Width(PangoContext* context, const BFont& font, const char* text, int32 length)
{
    if (auto found = fWidths.find(KeyOf(font, text, length)); found != fWidths.end())
        return found->second;
    int width = Shaped(context, font, text, length).Width();
    if (fWidths.size() >= fWidthCapacity)
        fWidths.clear();
    fWidths.emplace(KeyOf(font, text, length), width);
    return width;
}

TextMetrics TextCache::Metrics(PangoContext* context, const BFont& font)
{
    const std::string& key = FontKey(font);
    if (auto found = fMetrics.find(key); found != fMetrics.end())
        return found->second;
    PangoFontDescription* description = font.PangoDescription();
    PangoFontMetrics* metrics = pango_context_get_metrics(context, description, nullptr);
    pango_font_description_free(description);
    auto fromPango = [](int units) { return float(units) / float(PANGO_SCALE); };
    TextMetrics result;
    result.ascent = fromPango(pango_font_metrics_get_ascent(metrics));
    result.descent = fromPango(pango_font_metrics_get_descent(metrics));
    float height = fromPango(pango_font_metrics_get_height(metrics));
    // Height 18, ascent 12 and descent 4 give a leading of 2; a height below their sum gives 0.
    result.leading = std::max(0.0f, height - result.ascent - result.descent);
    pango_font_metrics_unref(metrics);
    fMetrics.emplace(key, result);
    return result;
}

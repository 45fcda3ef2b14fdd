/*
 * Keeps recently used shaped texts, so a repeated text in the same font need not be shaped again.
 * fRecent owns the entries, newest first, and fIndex finds them by key; both have to change
 * together. A reference from Find lasts only until its entry is dropped by a later Find or by
 * Clear.
 */
#include "platform/interface/ShapedTextCache.h"

#include <glib.h>

void ShapedTextCache::Clear()
{
    fIndex.clear();
    fRecent.clear();
}

std::string ShapedTextCache::KeyOf(const BFont& font, const char* text, int32 length)
{
    // Everything that shapes the text, then the text itself after a byte no font
    // description holds.
    if (fLastFontKey.empty() || font != fLastFont) {
        PangoFontDescription* description = font.PangoDescription();
        char* name = pango_font_description_to_string(description);
        fLastFontKey = name;
        fLastFontKey += '\0';
        g_free(name);
        pango_font_description_free(description);
        fLastFont = font;
    }
    std::string key;
    key.reserve(fLastFontKey.size() + size_t(length));
    key = fLastFontKey;
    key.append(text, size_t(length));
    return key;
}

const ShapedText& ShapedTextCache::Find(PangoContext* context, const BFont& font,
                                        const char* text, int32 length)
{
    std::string key = KeyOf(font, text, length);
    if (auto found = fIndex.find(key); found != fIndex.end()) {
        // Splicing moves the entry without copying it, so the iterator in fIndex stays valid.
        fRecent.splice(fRecent.begin(), fRecent, found->second);
        return *found->second->second;
    }
    if (fRecent.size() >= fCapacity && !fRecent.empty()) {
        // The index goes first, because its key is read from the entry that pop_back destroys.
        fIndex.erase(fRecent.back().first);
        fRecent.pop_back();
    }
    fRecent.emplace_front(std::move(key),
                          std::make_unique<ShapedText>(context, font, text, length));
    fIndex.emplace(fRecent.front().first, fRecent.begin());
    return *fRecent.front().second;
}

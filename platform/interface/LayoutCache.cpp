/*
 * Keeps up to fCapacity shaped layouts in a list ordered by use, with a hash index from key to
 * list position. Find builds the key, tries Lookup and falls back to Insert. The cache owns one
 * reference to each layout and drops it on eviction or in Clear.
 */
#include "platform/interface/LayoutCache.h"

#include "platform/interface/Font.h"

#include <glib-object.h>

LayoutCache::~LayoutCache()
{
    Clear();
}

void LayoutCache::Clear()
{
    for (Entry& entry : fRecent)
        g_object_unref(entry.second);
    fRecent.clear();
    fIndex.clear();
}

std::string LayoutCache::KeyOf(const BFont& font, const char* text, int32 length)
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

PangoLayout* LayoutCache::Lookup(const std::string& key)
{
    auto found = fIndex.find(key);
    if (found == fIndex.end())
        return nullptr;
    // Splicing moves the node without invalidating iterators, so fIndex needs no update.
    fRecent.splice(fRecent.begin(), fRecent, found->second);
    return found->second->second;
}

PangoLayout* LayoutCache::Insert(std::string key, PangoLayout* layout)
{
    if (fRecent.size() >= fCapacity) {
        // The index entry goes first, because its key is read from the list node that pop_back
        // destroys.
        fIndex.erase(fRecent.back().first);
        g_object_unref(fRecent.back().second);
        fRecent.pop_back();
    }
    fRecent.emplace_front(std::move(key), layout);
    fIndex.emplace(fRecent.front().first, fRecent.begin());
    return layout;
}

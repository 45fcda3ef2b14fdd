#pragma once

#include "platform/interface/Font.h"
#include "platform/kernel/Types.h"

#include <pango/pango.h>

#include <list>
#include <string>
#include <unordered_map>

// The layouts of one thread's most recent texts, kept shaped: views draw the same labels
// and cells over and over, and shaping, not painting, is what text costs. A layout is
// looked up by font and text and stays valid until the cache is next asked for another.
class LayoutCache {
public:
    explicit LayoutCache(size_t capacity) : fCapacity(capacity) {}
    ~LayoutCache();
    LayoutCache(const LayoutCache&) = delete;
    // Releases every layout; call with the text lock held.
    void Clear();
    LayoutCache& operator=(const LayoutCache&) = delete;

    // The layout of `text` in `font`, made by `make` when the cache does not hold it.
    template <typename Make>
    PangoLayout* Find(const BFont& font, const char* text, int32 length, Make make)
    {
        std::string key = KeyOf(font, text, length);
        if (PangoLayout* layout = Lookup(key))
            return layout;
        return Insert(std::move(key), make());
    }

private:
    std::string KeyOf(const BFont& font, const char* text, int32 length);
    PangoLayout* Lookup(const std::string& key);
    PangoLayout* Insert(std::string key, PangoLayout* layout);

    using Entry = std::pair<std::string, PangoLayout*>;
    size_t fCapacity;
    // Texts come in runs of one font; describing a font for the key is the costly part.
    BFont fLastFont;
    std::string fLastFontKey;
    std::list<Entry> fRecent; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> fIndex;
};

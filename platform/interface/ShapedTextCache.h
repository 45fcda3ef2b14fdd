#pragma once

#include "platform/interface/Font.h"
#include "platform/interface/ShapedText.h"
#include "platform/kernel/Types.h"

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

// The shaped forms of one thread's most recent texts: views draw the same labels and
// cells over and over, and shaping, not painting, is what text costs. An entry is looked
// up by font and text and stays valid until the cache is next asked for another.
class ShapedTextCache {
public:
    explicit ShapedTextCache(size_t capacity) : fCapacity(capacity) {}
    ShapedTextCache(const ShapedTextCache&) = delete;
    ShapedTextCache& operator=(const ShapedTextCache&) = delete;

    // Releases every entry; call with the text lock held.
    void Clear();

    const ShapedText& Find(PangoContext* context, const BFont& font, const char* text,
                           int32 length);

private:
    std::string KeyOf(const BFont& font, const char* text, int32 length);

    using Entry = std::pair<std::string, std::unique_ptr<ShapedText>>;
    size_t fCapacity;
    std::list<Entry> fRecent; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> fIndex;
    // Texts come in runs of one font; describing a font for the key is the costly part.
    BFont fLastFont;
    std::string fLastFontKey;
};

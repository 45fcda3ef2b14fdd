/*
 * Looks widths up by the bytes of a run, in a map that holds for one font at a time and is emptied
 * when the font changes or the map is full.
 */
#include "widgets/table/TStringWidthCache.h"

TStringWidthCache& TStringWidthCache::ForThisThread()
{
    thread_local TStringWidthCache cache;
    return cache;
}

bool TStringWidthCache::Find(const BFont& font, std::string_view run, float* width)
{
    if (font != fFont)
        return false;
    auto known = fWidths.find(std::string(run));
    if (known == fWidths.end())
        return false;
    *width = known->second;
    return true;
}

void TStringWidthCache::Remember(const BFont& font, std::string_view run, float width)
{
    // Tables draw in one font nearly always; another font starts the cache afresh.
    if (font != fFont) {
        fWidths.clear();
        fFont = font;
    }
    // Clearing everything bounds the memory without tracking which runs are old.
    if (fWidths.size() >= kMaxEntries)
        fWidths.clear();
    fWidths.insert_or_assign(std::string(run), width);
}

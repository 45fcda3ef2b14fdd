/*
 * Loads a compiled gettext catalogue into memory and finds a message by binary search in its table
 * of originals. The constructor sets the count last, so each early return leaves a catalogue
 * without entries. A lookup goes from Translate through TextAt to Read32, and the last two check
 * their offsets against the data.
 */
#include "translation/MoCatalog.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kSwappedMagic = 0xde120495;

} // namespace

MoCatalog::MoCatalog(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return;
    fData.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    // The header words read here end at byte 20: the last one starts at 16 and takes four bytes.
    if (fData.size() < 20)
        return;
    uint32_t magic = 0;
    std::memcpy(&magic, fData.data(), 4);
    if (magic != kMagic && magic != kSwappedMagic)
        return;
    // Has to be set before the first Read32, which swaps its words by it.
    fSwapped = magic == kSwappedMagic;
    size_t count = 0;
    if (!Read32(8, &count) || !Read32(12, &fOriginals) || !Read32(16, &fTranslations))
        return;
    // Both tables must lie inside the file before any entry is believed.
    for (size_t table : {fOriginals, fTranslations}) {
        // Dividing the room left avoids a product that could overflow: 100 bytes with a table at
        // 28 leave 72, so at most 9 entries.
        if (table > fData.size() || count > (fData.size() - table) / 8)
            return;
    }
    fCount = count;
}

bool MoCatalog::Read32(size_t offset, size_t* value) const
{
    if (offset > fData.size() || fData.size() - offset < 4)
        return false;
    uint32_t word = 0;
    std::memcpy(&word, fData.data() + offset, 4);
    if (fSwapped)
        word = __builtin_bswap32(word);
    *value = word;
    return true;
}

std::optional<std::string_view> MoCatalog::TextAt(size_t table, size_t index) const
{
    size_t length = 0, offset = 0;
    if (!Read32(table + 8 * index, &length) || !Read32(table + 8 * index + 4, &offset))
        return std::nullopt;
    if (offset > fData.size() || length > fData.size() - offset)
        return std::nullopt;
    // The view points into fData, so it must not outlive the catalogue.
    return std::string_view(fData).substr(offset, length);
}

std::optional<std::string_view> MoCatalog::Translate(std::string_view message) const
{
    // The originals are sorted bytewise, as gettext writes them.
    size_t low = 0, high = fCount;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        std::optional<std::string_view> original = TextAt(fOriginals, middle);
        if (!original)
            return std::nullopt;
        if (*original == message) {
            std::optional<std::string_view> translation = TextAt(fTranslations, middle);
            if (!translation || translation->empty())
                return std::nullopt;
            return translation;
        }
        if (*original < message)
            low = middle + 1;
        else
            high = middle;
    }
    return std::nullopt;
}

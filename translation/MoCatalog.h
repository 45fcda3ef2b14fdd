#pragma once

#include <optional>
#include <string>
#include <string_view>

// A compiled gettext catalogue (a .mo file), read whole and asked for the translation of
// one message. Only what the file holds counts: no locale is set and no environment read,
// so asking is safe from any thread. A file that is missing, truncated or whose tables
// point outside it holds no message.
class MoCatalog
{
public:
    explicit MoCatalog(const std::string& path);

    bool IsLoaded() const { return fCount > 0; }
    // The translation of the message, or nothing when the catalogue has none (or an
    // empty one).
    std::optional<std::string_view> Translate(std::string_view message) const;

private:
    // The text the table entry at `table` + 8 × index describes.
    std::optional<std::string_view> TextAt(size_t table, size_t index) const;
    bool Read32(size_t offset, size_t* value) const;

    std::string fData;
    bool fSwapped = false;
    size_t fCount = 0;
    size_t fOriginals = 0;
    size_t fTranslations = 0;
};

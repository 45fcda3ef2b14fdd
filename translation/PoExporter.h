#pragma once

#include "translation/EntryIdText.h"
#include "translation/PoCatalog.h"

#include <string>

class DictionaryTexts;
class IsoLanguageCodes;

// Builds the PO catalog of a dictionary: one message per entry, its ID in msgctxt as the
// editor shows it, the reference's text as msgid and the dictionary's as msgstr.
class PoExporter {
public:
    enum class Kind {
        Translation, // msgstr holds the dictionary's texts
        Template,    // msgstr is empty, as gettext's .pot files are
    };

    struct Options {
        Kind kind = Kind::Translation;
        EntryIdText::Style ids = EntryIdText::Style::Decimal;
        std::string project;      // Project-Id-Version
        std::string revisionDate; // PO-Revision-Date, "YYYY-MM-DD HH:MM+ZZZZ"
    };

    // False, with Error() saying why, when a text cannot go into a UTF-8 PO file.
    bool Export(const DictionaryTexts& reference, const DictionaryTexts& dictionary,
                const IsoLanguageCodes& languages, const Options& options);

    const PoCatalog& Catalog() const { return fCatalog; }
    const std::string& Error() const { return fError; }
    // Why the header's Language is empty, when it is; empty otherwise.
    const std::string& Warning() const { return fWarning; }

private:
    bool AddHeader(const DictionaryTexts& dictionary, const IsoLanguageCodes& languages,
                   const Options& options);

    PoCatalog fCatalog;
    std::string fError;
    std::string fWarning;
};

#pragma once

#include "translation/DictionaryTexts.h"
#include "translation/PoCatalog.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class IsoLanguageCodes;

// Builds a dictionary from a PO catalog read from a file: each translated message becomes
// the entry its msgctxt names. Fuzzy messages are left out and reported; anything that
// cannot become a dictionary is refused with the line it stands on.
class PoImporter {
public:
    struct Options {
        std::optional<std::string> language; // a PO language code; else the header's
        std::optional<std::string>
            name; // else Language-Team, else the language's own name, else its English one
        // The dictionary being replaced, whose language, name and author stand where the
        // PO file gives none.
        const DictionaryTexts* previous = nullptr;
    };

    struct Note {
        int line = 0;
        std::string message;
    };

    bool Import(const PoCatalog& catalog, const IsoLanguageCodes& languages,
                const Options& options);

    const DictionaryTexts& Dictionary() const { return fDictionary; }
    // The messages that were left out (fuzzy ones).
    const std::vector<Note>& Skipped() const { return fSkipped; }
    // Why the catalog was refused; a line of 0 means the file as a whole.
    const Note& Error() const { return fError; }

private:
    bool Fail(int line, std::string message);
    bool ReadHeader(const PoCatalog& catalog, const IsoLanguageCodes& languages,
                    const Options& options);
    bool ReadMessage(const PoMessage& message);

    DictionaryTexts fDictionary;
    std::vector<Note> fSkipped;
    Note fError;
    // Where each entry ID was first seen, in whichever form its msgctxt wrote it.
    std::map<int32, int> fLines;
};

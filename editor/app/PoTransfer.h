#pragma once

#include "translation/EntryIdText.h"

#include <string>
#include <vector>

class LuDictionary;

// Moves one document of the editor to and from a gettext PO file, through the same
// exporter and importer as lumora-po: the current column's texts out against the reference
// column's, or a translator's PO file in. Call with the editor window locked.
class PoTransfer {
public:
    bool Export(const LuDictionary& document, const LuDictionary& reference,
                EntryIdText::Style ids, const std::string& path);
    // Gives the document the language, name, author and texts that the PO file holds; its
    // entries the file does not translate become empty, and entries only the file has are
    // added. Refused files leave the document untouched.
    bool Import(const std::string& path, LuDictionary* document);

    // Why the last call failed, starting with the file name and, for a PO file's fault,
    // the line.
    const std::string& Error() const { return fError; }
    // What an import left out (fuzzy messages), one sentence each.
    const std::vector<std::string>& Skipped() const { return fSkipped; }

private:
    std::string fError;
    std::vector<std::string> fSkipped;
};

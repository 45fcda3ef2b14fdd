/*
 * Runs each input through two round trips, and any broken promise aborts the process. The first
 * reads the text into a catalog, writes it and reads it again. The second imports that catalog
 * into a dictionary, exports it, and sends the export through writer, reader and importer once
 * more. An input refused by the first read or the first import ends the run normally; after those
 * points every step has to succeed.
 */
#include "translation/DictionaryTexts.h"
#include "translation/IsoLanguageCodes.h"
#include "translation/PoExporter.h"
#include "translation/PoImporter.h"
#include "translation/PoReader.h"
#include "translation/PoWriter.h"
#include "translation/Utf8.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

// Feeds arbitrary text to the PO reader and what it accepts to the importer. A catalog that
// was read must write back to text that reads the same; a dictionary that was imported must
// hold only texts a dictionary can store, and survive an export and a second import whole.

namespace {

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "PO reader fuzzer: %s\n", what);
        std::abort();
    }
}

// Order counts: messages are compared pairwise by position, so the same messages in another order
// are a difference.
bool SameMessages(const PoCatalog& a, const PoCatalog& b)
{
    if (a.messages.size() != b.messages.size())
        return false;
    for (size_t i = 0; i < a.messages.size(); i++) {
        const PoMessage& x = a.messages[i];
        const PoMessage& y = b.messages[i];
        if (x.context != y.context || x.id != y.id || x.idPlural != y.idPlural ||
            x.strings != y.strings || x.flags != y.flags ||
            x.extractedComments != y.extractedComments)
            return false;
    }
    return true;
}

// Built on the first call and shared by all later inputs, which saves constructing the table for
// each run.
const IsoLanguageCodes& Languages()
{
    static const IsoLanguageCodes languages;
    return languages;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The view carries its own size, so the input needs no terminator and zero bytes inside it
    // reach the reader.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    PoReader reader;
    if (!reader.Read(text)) {
        Require(reader.ErrorLine() >= 1 && !reader.Error().empty(), "a refusal without a line");
        return 0;
    }
    PoReader again;
    Require(again.Read(PoWriter::Write(reader.Catalog())), "a written catalog does not read back");
    Require(SameMessages(reader.Catalog(), again.Catalog()), "a written catalog reads back differently");

    PoImporter importer;
    PoImporter::Options options;
    options.language = "de";
    // A catalog can be well formed and still be no dictionary, so a refusal here is an accepted
    // outcome.
    if (!importer.Import(reader.Catalog(), Languages(), options))
        return 0;
    const DictionaryTexts& imported = importer.Dictionary();
    for (const auto& [id, entry] : imported.entries) {
        Require(id != 0 && !entry.empty(), "an empty entry or entry 0 was imported");
        Require(entry.find('\0') == std::string::npos, "an imported entry holds a zero byte");
        Require(Utf8::IsValid(entry), "an imported entry is not UTF-8");
    }

    PoExporter exporter;
    // The same dictionary is passed for both arguments, so the export depends on nothing but the
    // imported texts.
    Require(exporter.Export(imported, imported, Languages(), PoExporter::Options()),
            "an imported dictionary does not export");
    PoReader exported;
    Require(exported.Read(PoWriter::Write(exporter.Catalog())), "an export does not read back");
    PoImporter second;
    Require(second.Import(exported.Catalog(), Languages(), options), "an export does not import");
    // Compares ids as well as texts, so an entry lost, added or renumbered on the way also fails.
    Require(second.Dictionary().entries == imported.entries, "an export imports differently");
    return 0;
}

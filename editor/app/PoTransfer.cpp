/*
 * Moves dictionary documents to and from PO files. Export pairs a document's texts with a
 * reference document's and writes the catalog through a staged file; Import reads a catalog and
 * merges its texts into an existing document. Both return false with a message in fError that
 * starts with the path, and Import also collects notes on skipped items in fSkipped.
 */
#include "editor/app/PoTransfer.h"

#include "editor/app/LuDictionary.h"
#include "editor/app/LumoraEntry.h"
#include "platform/kernel/Errors.h"
#include "platform/storage/StagedFile.h"
#include "translation/DictionaryTexts.h"
#include "translation/IsoLanguageCodes.h"
#include "translation/PoExporter.h"
#include "translation/PoImporter.h"
#include "translation/PoReader.h"
#include "translation/PoWriter.h"

#include <fstream>
#include <iterator>

namespace {

DictionaryTexts TextsOf(const LuDictionary& document)
{
    DictionaryTexts texts;
    texts.name = document.GetName();
    texts.code = document.GetID();
    texts.author = document.GetAuthor();
    for (const auto& entry : *document.GetEntryList()) {
        // Null and empty texts are left out, so an untranslated row looks the same as a missing
        // ID.
        if (entry->Text() != nullptr && entry->Text()[0] != '\0')
            texts.entries.emplace(entry->GetID(), entry->Text());
    }
    return texts;
}

} // namespace

bool PoTransfer::Export(const LuDictionary& document, const LuDictionary& reference,
                        EntryIdText::Style ids, const std::string& path)
{
    fError.clear();
    PoExporter::Options options;
    options.ids = ids;
    options.project = reference.GetName();
    PoExporter exporter;
    if (!exporter.Export(TextsOf(reference), TextsOf(document), IsoLanguageCodes(), options)) {
        fError = path + ": " + exporter.Error();
        return false;
    }
    std::string text = PoWriter::Write(exporter.Catalog());
    StagedFile file(path);
    status_t status = file.Write(
        std::span<const uint8>(reinterpret_cast<const uint8*>(text.data()), text.size()));
    // The commit runs only after the whole text was written without an error.
    if (status == B_OK)
        status = file.Commit(StagedFile::Attributes::Drop);
    if (status != B_OK) {
        fError = path + ": cannot be written";
        return false;
    }
    return true;
}

bool PoTransfer::Import(const std::string& path, LuDictionary* document)
{
    fError.clear();
    fSkipped.clear();
    std::ifstream stream(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    // A failed open sets the stream's fail bit, while the buffer iterators leave its state alone,
    // so an empty file passes on to the reader.
    if (!stream.good() && !stream.eof()) {
        fError = path + ": cannot be read";
        return false;
    }
    PoReader reader;
    if (!reader.Read(text)) {
        fError = path + ":" + std::to_string(reader.ErrorLine()) + ": " + reader.Error();
        return false;
    }
    // Taken before any entry changes; the options keep only a pointer to it, so it must outlive
    // the import call.
    const DictionaryTexts previous = TextsOf(*document);
    PoImporter::Options options;
    options.previous = &previous;
    PoImporter importer;
    if (!importer.Import(reader.Catalog(), IsoLanguageCodes(), options)) {
        const PoImporter::Note& note = importer.Error();
        fError = path + (note.line > 0 ? ":" + std::to_string(note.line) : "") + ": " +
                 note.message;
        return false;
    }
    for (const PoImporter::Note& note : importer.Skipped())
        fSkipped.push_back(path + ":" + std::to_string(note.line) + ": " + note.message);

    // Nothing before this point changes the document, so every failed return leaves it as it was.
    // With rows 1, 2, 3 and imported IDs 2 and 5, rows 1 and 3 become empty, 2 takes its new text
    // and 5 is added.
    DictionaryTexts::Entries imported = importer.Dictionary().entries;
    EntryList& entries = *document->GetEntryList();
    for (const auto& entry : entries) {
        auto found = imported.find(entry->GetID());
        entry->SetText(found != imported.end() ? found->second.c_str() : "");
        // What remains after the loop is exactly the IDs the document lacks.
        if (found != imported.end())
            imported.erase(found);
    }
    for (const auto& [id, entryText] : imported)
        entries.push_back(std::make_unique<LumoraEntry>(id, entryText, document));
    // The new entries were appended at the end, so the list needs sorting again.
    SortEntries(entries);
    document->SetName(importer.Dictionary().name.c_str());
    document->SetID(importer.Dictionary().code.value_or(0));
    document->SetAuthor(importer.Dictionary().author.c_str());
    // Added entries do not mark the document themselves, so it is marked here in any case.
    document->SetDirty(true);
    return true;
}

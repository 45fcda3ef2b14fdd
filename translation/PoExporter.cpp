/*
 * Turns a reference and a dictionary into a PO catalogue in memory. Export clears the last
 * results, lets AddHeader put the header first, then adds one message for each ID that has text in
 * either dictionary, in ascending order. A failure sets fError and may leave the catalogue half
 * filled, so it counts only after Export returned true.
 */
#include "translation/PoExporter.h"

#include "translation/DictionaryTexts.h"
#include "translation/FormatConversions.h"
#include "translation/IsoLanguageCodes.h"
#include "translation/PoTextMapping.h"
#include "translation/Utf8.h"

#include <set>

bool PoExporter::AddHeader(const DictionaryTexts& dictionary, const IsoLanguageCodes& languages,
                           const Options& options)
{
    // Both are checked for a template too, although only a translation writes them into its
    // header.
    for (const auto& [label, text] : {std::pair{"the language name", &dictionary.name},
                                      std::pair{"the author", &dictionary.author}}) {
        if (!Utf8::IsValid(*text)) {
            fError = std::string(label) + " is not valid UTF-8";
            return false;
        }
        if (text->find('\n') != std::string::npos) {
            fError = std::string(label) + " holds a line break, which a PO header cannot carry";
            return false;
        }
    }
    std::string language;
    if (options.kind == Kind::Translation) {
        // A missing code and an unknown one end alike: with a warning and an empty Language, not
        // with a failure.
        std::optional<std::string> iso =
            dictionary.code ? languages.PoLanguage(*dictionary.code) : std::nullopt;
        if (iso)
            language = *iso;
        else
            fWarning = "the language code names no ISO 639 language; Language is left empty";
    }
    std::string header = "Project-Id-Version: " + options.project + "\n";
    if (!options.revisionDate.empty())
        header += "PO-Revision-Date: " + options.revisionDate + "\n";
    if (options.kind == Kind::Translation) {
        header += "Last-Translator: " + dictionary.author + "\n";
        header += "Language-Team: " + dictionary.name + "\n";
    }
    header += "Language: " + language + "\n";
    header += "MIME-Version: 1.0\n"
              "Content-Type: text/plain; charset=UTF-8\n"
              "Content-Transfer-Encoding: 8bit\n";
    // Context and ID stay unset, which is how PoMessage::IsHeader knows the header.
    PoMessage message;
    message.strings.push_back(header);
    fCatalog.messages.push_back(std::move(message));
    return true;
}

bool PoExporter::Export(const DictionaryTexts& reference, const DictionaryTexts& dictionary,
                        const IsoLanguageCodes& languages, const Options& options)
{
    fCatalog = PoCatalog();
    fError.clear();
    fWarning.clear();
    if (!AddHeader(dictionary, languages, options))
        return false;

    // The set sorts the IDs and merges those found in both. With 1 "Yes" and 2 "" in the reference
    // and 2 "Nein" and 3 "" in the dictionary, it holds 1 and 2.
    std::set<int32> ids;
    for (const DictionaryTexts* texts : {&reference, &dictionary}) {
        for (const auto& [id, text] : texts->entries) {
            if (!text.empty())
                ids.insert(id);
        }
    }
    for (int32 id : ids) {
        const std::string* source = reference.Find(id);
        const std::string* translation = dictionary.Find(id);
        PoMessage message;
        if (source == nullptr || source->empty()) {
            // msgid must not be empty, or the message would be taken for the header.
            source = translation;
            message.extractedComments.push_back("not in the reference");
        }
        // A copy, since a template clears it below while the dictionary's own text may still serve
        // as the source.
        std::string text = translation != nullptr ? *translation : std::string();
        std::string idText = EntryIdText::Format(id, options.ids);
        for (const std::string* checked : {source, static_cast<const std::string*>(&text)}) {
            if (!Utf8::IsValid(*checked)) {
                fError = "entry " + idText + " is not valid UTF-8";
                return false;
            }
        }
        // One mark speaks for the whole message, so if either text needs it, both are written
        // unmapped.
        bool verbatim = PoTextMapping::NeedsVerbatim(*source) || PoTextMapping::NeedsVerbatim(text);
        if (verbatim)
            message.extractedComments.emplace_back(PoTextMapping::kVerbatimComment);
        FormatConversions conversions(*source);
        // A stray '%' would make gettext's stricter reading see conversions we do not.
        if (!conversions.Conversions().empty() && conversions.Strays() == 0)
            message.flags.push_back("c-format");
        message.context = idText;
        message.id = verbatim ? *source : PoTextMapping::ToPo(*source);
        // Cleared only after the checks, so a text that is not valid UTF-8 stops a template as
        // well.
        if (options.kind == Kind::Template)
            text.clear();
        message.strings.push_back(verbatim ? text : PoTextMapping::ToPo(text));
        fCatalog.messages.push_back(std::move(message));
    }
    return true;
}

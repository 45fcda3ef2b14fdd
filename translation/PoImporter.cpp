/*
 * Builds a dictionary from a parsed PO catalogue. Import clears the results of the last run, then
 * ReadHeader settles language, name and author, ReadMessage turns the other messages into entries,
 * and the maximum length is taken from the finished entries. The first failure ends the run
 * through Fail, so the dictionary may be half filled when Import returns false.
 */
#include "translation/PoImporter.h"

#include "translation/EntryIdText.h"
#include "translation/IsoLanguageCodes.h"
#include "translation/PoTextMapping.h"
#include "translation/Utf8.h"

#include <algorithm>
#include <strings.h>

namespace {

// Values that gettext's tools put where nobody has filled a field in.
bool IsPlaceholder(const std::string& value)
{
    return value.empty() || value == "FULL NAME <EMAIL@ADDRESS>" ||
           value == "Automatically generated" || value == "LANGUAGE <LL@li.org>" ||
           value == "none";
}

std::string Lower(std::string text)
{
    // Only ASCII letters change, so the result depends on no locale and the bytes of UTF-8
    // characters stay as they are.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

} // namespace

// Returns false so that a caller can record the error and leave in one statement.
bool PoImporter::Fail(int line, std::string message)
{
    fError = {line, std::move(message)};
    return false;
}

bool PoImporter::ReadHeader(const PoCatalog& catalog, const IsoLanguageCodes& languages,
                            const Options& options)
{
    const PoMessage* header = catalog.Header();
    int line = header != nullptr ? header->line : 0;
    if (header != nullptr && header->strings.size() == 1 && !Utf8::IsValid(header->strings[0]))
        return Fail(line, "the header is not valid UTF-8");

    std::optional<std::string> contentType = catalog.HeaderField("Content-Type");
    if (contentType) {
        // In "text/plain; charset=UTF-8" the "charset=" stands at 12, so the value starts at 20
        // and gives "utf-8". A field without a charset gives an empty string, which is accepted
        // below.
        std::string type = Lower(*contentType);
        size_t at = type.find("charset=");
        std::string charset = at == std::string::npos ? "" : type.substr(at + 8);
        charset = charset.substr(0, charset.find_first_of("; "));
        // "charset" is what an unfilled template says; ASCII is a part of UTF-8.
        if (charset != "utf-8" && charset != "utf8" && charset != "charset" &&
            charset != "ascii" && charset != "us-ascii" && !charset.empty())
            return Fail(line, "charset " + charset +
                                  " is not supported; convert the file to UTF-8 first "
                                  "(msgconv --to-code=UTF-8)");
    }

    // The option goes before the header's field, and the previous dictionary's code serves only
    // when neither holds a language. A language that is named but unknown is refused and does not
    // fall back to the previous one.
    std::optional<std::string> language = options.language;
    if (!language)
        language = catalog.HeaderField("Language");
    if (language && !language->empty()) {
        fDictionary.code = languages.DictionaryCode(*language);
        if (!fDictionary.code)
            return Fail(options.language ? 0 : line,
                        "language '" + *language + "' is no ISO 639 language" +
                            (languages.IsLoaded() ? "" : " (the iso-codes data is missing)"));
    } else if (options.previous != nullptr && options.previous->code) {
        fDictionary.code = options.previous->code;
    } else {
        return Fail(line, "the file names no language; give one with --language");
    }

    // The code is set from here on, since each branch that leaves it empty has returned; the
    // lookups of the language's name below depend on that.
    std::optional<std::string> team = catalog.HeaderField("Language-Team");
    if (options.name) {
        fDictionary.name = *options.name;
    } else if (team && !IsPlaceholder(*team)) {
        fDictionary.name = *team;
    } else if (options.previous != nullptr && !options.previous->name.empty()) {
        fDictionary.name = options.previous->name;
    } else {
        // The name every menu shows the language by: its own, as its readers write it.
        std::optional<std::string> name = languages.OwnName(*fDictionary.code);
        // A language with neither name known gets an empty name and is not refused.
        fDictionary.name = name ? *name : languages.EnglishName(*fDictionary.code).value_or("");
    }
    // With no usable translator and no previous dictionary the author stays empty, as Import reset
    // it.
    std::optional<std::string> translator = catalog.HeaderField("Last-Translator");
    if (translator && !IsPlaceholder(*translator))
        fDictionary.author = *translator;
    else if (options.previous != nullptr)
        fDictionary.author = options.previous->author;
    return true;
}

bool PoImporter::ReadMessage(const PoMessage& message)
{
    if (message.idPlural)
        return Fail(message.line, "plural forms have no place in a dictionary");
    if (!message.context)
        return Fail(message.line, "message without msgctxt, which holds its entry ID");
    std::optional<int32> id = EntryIdText::Parse(*message.context);
    if (!id)
        return Fail(message.line, "msgctxt \"" + *message.context + "\" is no entry ID");
    if (*id == 0)
        return Fail(message.line, "entry ID 0 is the language name's, never an entry");
    // Recorded before the tests for empty and fuzzy messages, so a repeated ID is refused even
    // when one of the two brings no text.
    auto [first, added] = fLines.emplace(*id, message.line);
    if (!added)
        return Fail(message.line, "entry " + *message.context + " appears twice (first at line " +
                                      std::to_string(first->second) + ")");
    // The conditional yields a temporary string, a copy of the first one or an empty one, and the
    // reference keeps it alive to the end of the method.
    const std::string& value = message.strings.empty() ? std::string() : message.strings[0];
    if (!Utf8::IsValid(value) || !Utf8::IsValid(message.id))
        return Fail(message.line, "entry " + *message.context + " is not valid UTF-8");
    // PoReader accepts escapes such as \0 and \x00, so a zero byte can get this far.
    if (value.find('\0') != std::string::npos)
        return Fail(message.line, "entry " + *message.context + " holds a zero byte");
    // An untranslated message makes no entry and no note. As this comes before the fuzzy test, an
    // empty fuzzy message is not reported either.
    if (value.empty())
        return true;
    if (message.HasFlag("fuzzy")) {
        fSkipped.push_back({message.line, "entry " + *message.context +
                                              " is fuzzy and was not imported"});
        return true;
    }
    // PoExporter sets this mark on texts it wrote without ToPo, so FromPo must be left out for
    // them too.
    bool verbatim =
        std::find(message.extractedComments.begin(), message.extractedComments.end(),
                  PoTextMapping::kVerbatimComment) != message.extractedComments.end();
    // The key is new here, because fLines has already turned away a second message with the same
    // ID.
    fDictionary.entries.emplace(*id, verbatim ? value : PoTextMapping::FromPo(value));
    return true;
}

bool PoImporter::Import(const PoCatalog& catalog, const IsoLanguageCodes& languages,
                        const Options& options)
{
    fDictionary = DictionaryTexts();
    fSkipped.clear();
    fError = Note();
    fLines.clear();
    if (!ReadHeader(catalog, languages, options))
        return false;
    // The header is passed over wherever it stands in the catalogue; it need not come first.
    for (const PoMessage& message : catalog.messages) {
        if (!message.IsHeader() && !ReadMessage(message))
            return false;
    }
    fDictionary.maxLength = fDictionary.LongestEntry();
    return true;
}

/*
 * Compares translations with reference texts and collects what differs as findings.
 * CheckDictionary walks two sorted entry lists together and passes each ID to CheckEntry, which
 * first settles whether there is a text to judge and then runs the helpers that compare
 * conversions, escapes and outer white space. The helpers append to the caller's list, so findings
 * keep the order in which the rules run. Nothing is kept between calls.
 */
#include "translation/TranslationCheck.h"

#include "client/DictionaryFormat.h"
#include "translation/DictionaryTexts.h"
#include "translation/FormatConversions.h"

#include <array>
#include <string_view>

namespace {

using Finding = TranslationCheck::Finding;
using Rule = TranslationCheck::Rule;
using Severity = TranslationCheck::Severity;

constexpr std::string_view kPlaceholderConversion = "%08x";
constexpr std::string_view kWhiteSpace = " \t\n\r";

// The backslash sequences that the lookup turns into control characters or ends the text
// at; a doubled backslash is one character, not the start of a sequence.
constexpr std::array<char, 6> kEscapeLetters = {'n', 't', 'r', 'b', 'f', '0'};

// Returns one count per letter, in the order of kEscapeLetters. A lone backslash at the end of the
// text counts as nothing.
std::array<int, kEscapeLetters.size()> CountEscapes(std::string_view text)
{
    std::array<int, kEscapeLetters.size()> counts = {};
    for (size_t at = 0; at + 1 < text.size(); at++) {
        if (text[at] != '\\')
            continue;
        for (size_t letter = 0; letter < kEscapeLetters.size(); letter++) {
            if (text[at + 1] == kEscapeLetters[letter])
                counts[letter]++;
        }
        // Skips the character after the backslash whether or not it matched, so that in \\n the
        // second backslash does not start a sequence with the n.
        at++;
    }
    return counts;
}

std::string Quoted(std::string_view text)
{
    return std::string("\"").append(text).append("\"");
}

// Each comparison stands alone, so one text can yield several errors. Mixed numbering is looked
// for in the translation only, whatever the reference does.
void CheckConversions(int32 id, std::string_view reference, std::string_view translation,
                      std::vector<Finding>* findings)
{
    FormatConversions theirs(reference);
    FormatConversions ours(translation);
    auto error = [&](std::string message) {
        findings->push_back({id, Severity::Error, Rule::Conversions, std::move(message)});
    };
    if (ours.MixesNumbering())
        error("mixes numbered (%1$s) and unnumbered (%s) conversions");
    if (ours.ArgumentTypes() != theirs.ArgumentTypes())
        error("printf conversions " + Quoted(ours.Describe()) + " differ from the reference's " +
              Quoted(theirs.Describe()));
    if (ours.Percents() != theirs.Percents())
        error("has " + std::to_string(ours.Percents()) + " \"%%\" where the reference has " +
              std::to_string(theirs.Percents()));
    // Stray percent signs matter only when the reference is a format, and only when the
    // translation has more of them than the reference; fewer are accepted.
    if (theirs.IsFormat() && ours.Strays() > theirs.Strays())
        error("has a '%' that starts no conversion (a percent sign is written %%)");
}

void CheckEscapesAndSpace(int32 id, std::string_view reference, std::string_view translation,
                          std::vector<Finding>* findings)
{
    auto warning = [&](Rule rule, std::string message) {
        findings->push_back({id, Severity::Warning, rule, std::move(message)});
    };
    auto ours = CountEscapes(translation);
    auto theirs = CountEscapes(reference);
    for (size_t letter = 0; letter < kEscapeLetters.size(); letter++) {
        if (ours[letter] != theirs[letter]) {
            std::string escape = std::string("\"\\") + kEscapeLetters[letter] + "\"";
            warning(Rule::Escapes, "has " + std::to_string(ours[letter]) + " " + escape +
                                       " where the reference has " +
                                       std::to_string(theirs[letter]));
        }
    }
    // For a text of nothing but white space the search gives npos, which the minimum turns into
    // the text's length, so the whole text counts as leading.
    auto leading = [](std::string_view text) {
        return text.substr(0, std::min(text.find_first_not_of(kWhiteSpace), text.size()));
    };
    // For "Name: " the last other character is at 4, so the result is the single space from 5 on.
    // A text of only white space is returned whole.
    auto trailing = [](std::string_view text) {
        size_t last = text.find_last_not_of(kWhiteSpace);
        return last == std::string_view::npos ? text : text.substr(last + 1);
    };
    // The white space itself is compared, not its length: a tab in place of a space is a
    // difference too.
    if (leading(translation) != leading(reference))
        warning(Rule::WhiteSpace, "leading white space differs from the reference's");
    if (trailing(translation) != trailing(reference))
        warning(Rule::WhiteSpace, "trailing white space differs from the reference's");
}

} // namespace

// A missing text and an empty one are treated alike, on either side. If both are absent there are
// no findings. Without a translation the function ends after the presence rules; with one, the
// placeholder and length rules apply even when the reference has no such entry.
std::vector<Finding> TranslationCheck::CheckEntry(int32 id, const std::string* reference,
                                                  const std::string* translation,
                                                  std::optional<int32> maxLength)
{
    std::vector<Finding> findings;
    bool translated = translation != nullptr && !translation->empty();
    if (reference == nullptr || reference->empty()) {
        if (translated)
            findings.push_back({id, Severity::Warning, Rule::NotInReference,
                                "is not in the reference"});
    } else if (!translated) {
        findings.push_back({id, Severity::Warning, Rule::Untranslated, "untranslated"});
    }
    if (!translated)
        return findings;

    // The last condition compares addresses, not contents: it skips the comparison when both
    // pointers lead to the same string, while equal texts held in two strings still go through it.
    if (reference != nullptr && !reference->empty() && reference != translation) {
        CheckConversions(id, *reference, *translation, &findings);
        CheckEscapesAndSpace(id, *reference, *translation, &findings);
    }
    if (id == DictionaryFormat::kPlaceholderId &&
        translation->find(kPlaceholderConversion) == std::string::npos)
        findings.push_back({id, Severity::Error, Rule::Placeholder,
                            "the placeholder entry lacks \"%08x\", where the missing entry's ID "
                            "goes"});
    // The length is in bytes, and a text exactly as long as the maximum passes. A negative maximum
    // counts as 0; cast directly to size_t it would become a huge number and no text would be too
    // long.
    if (maxLength && translation->size() > size_t(std::max<int32>(*maxLength, 0)))
        findings.push_back({id, Severity::Error, Rule::TooLong,
                            "is " + std::to_string(translation->size()) +
                                " bytes long, more than the dictionary's maximum entry length " +
                                std::to_string(*maxLength)});
    return findings;
}

std::vector<Finding> TranslationCheck::CheckDictionary(const DictionaryTexts& reference,
                                                       const DictionaryTexts& dictionary)
{
    std::vector<Finding> findings;
    // This finding is added before the walk, so it comes ahead of those of the entries.
    if (!dictionary.maxLength)
        findings.push_back({std::nullopt, Severity::Warning, Rule::TooLong,
                            "records no maximum entry length ('LONG' 2)"});
    auto check = [&](int32 id) {
        std::vector<Finding> entry = CheckEntry(id, reference.Find(id), dictionary.Find(id),
                                                dictionary.maxLength);
        findings.insert(findings.end(), entry.begin(), entry.end());
    };
    // Both lists are in ascending order: walk them side by side.
    auto ours = dictionary.entries.begin();
    auto theirs = reference.entries.begin();
    // Each step checks the smaller of the two current IDs and advances the list or lists that hold
    // it. With 1 and 3 here and 1 and 2 in the reference, it visits 1 in both, 2 in the reference,
    // then 3 here. Lists out of order would make one ID come up twice, once from each side.
    while (ours != dictionary.entries.end() || theirs != reference.entries.end()) {
        if (theirs == reference.entries.end() ||
            (ours != dictionary.entries.end() && ours->first < theirs->first)) {
            check((ours++)->first);
        } else if (ours == dictionary.entries.end() || theirs->first < ours->first) {
            check((theirs++)->first);
        } else {
            check(ours->first);
            ours++;
            theirs++;
        }
    }
    return findings;
}

// A dictionary without a language code never matches. An empty list also gives 0, so the caller
// must not index with the result then.
size_t TranslationCheck::ReferenceIndex(const std::vector<std::optional<int32>>& codes)
{
    for (size_t i = 0; i < codes.size(); i++) {
        if (codes[i] == DictionaryFormat::kDefaultLanguageToken)
            return i;
    }
    return 0;
}

const char* TranslationCheck::SeverityName(Severity severity)
{
    return severity == Severity::Error ? "error" : "warning";
}

const char* TranslationCheck::RuleName(Rule rule)
{
    switch (rule) {
    case Rule::Conversions:
        return "conversions";
    case Rule::Placeholder:
        return "placeholder";
    case Rule::Escapes:
        return "escapes";
    case Rule::WhiteSpace:
        return "white-space";
    case Rule::Untranslated:
        return "untranslated";
    case Rule::NotInReference:
        return "not-in-reference";
    case Rule::TooLong:
        return "too-long";
    }
    // Reached only by a value outside the enumerators.
    return "unknown";
}

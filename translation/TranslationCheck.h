#pragma once

#include "platform/kernel/Types.h"

#include <optional>
#include <string>
#include <vector>

class DictionaryTexts;

// The one rule set by which translations are judged, in the command-line check and in the
// editor alike: a dictionary against the reference dictionary of the same program, and
// each entry's text against the reference's text.
class TranslationCheck {
public:
    enum class Severity { Warning, Error };
    enum class Rule {
        Conversions,    // printf conversions differ (number, order, types, numbering, %%)
        Placeholder,    // the placeholder entry lacks "%08x"
        Escapes,        // backslash sequences such as \n and \t differ
        WhiteSpace,     // leading or trailing white space differs
        Untranslated,   // missing or empty where the reference has a text
        NotInReference, // an entry the reference does not have
        TooLong,        // longer than the dictionary's own maximum entry length
    };

    struct Finding {
        // No ID for a finding about the dictionary as a whole.
        std::optional<int32> id;
        Severity severity = Severity::Warning;
        Rule rule = Rule::Conversions;
        std::string message;

        bool operator==(const Finding&) const = default;
    };

    // The findings of one entry: its text in the dictionary and the reference's, either
    // missing (null). `maxLength` is the dictionary's own recorded maximum, if it has one.
    static std::vector<Finding> CheckEntry(int32 id, const std::string* reference,
                                           const std::string* translation,
                                           std::optional<int32> maxLength);
    // Every finding of a dictionary, in ascending entry order. Checked against itself, a
    // dictionary only meets the rules that need no reference.
    static std::vector<Finding> CheckDictionary(const DictionaryTexts& reference,
                                                const DictionaryTexts& dictionary);

    // Which of a program's dictionaries, given by their language codes, the others are
    // checked against: the first English one, else the first.
    static size_t ReferenceIndex(const std::vector<std::optional<int32>>& codes);

    static const char* SeverityName(Severity severity);
    static const char* RuleName(Rule rule);
};

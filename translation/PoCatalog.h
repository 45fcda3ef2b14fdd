#pragma once

#include <optional>
#include <string>
#include <vector>

// The messages of a PO file, with the strings as their values (escapes resolved).
struct PoMessage {
    std::vector<std::string> translatorComments; // "# "
    std::vector<std::string> extractedComments;  // "#."
    std::vector<std::string> references;         // "#:"
    std::vector<std::string> flags;              // "#,", one flag each
    std::optional<std::string> context;          // msgctxt
    std::string id;                              // msgid
    std::optional<std::string> idPlural;         // msgid_plural
    std::vector<std::string> strings;            // msgstr, or msgstr[0], msgstr[1], ...
    int line = 0;                                // where the message's first keyword stands

    bool HasFlag(const std::string& flag) const;
    bool IsHeader() const { return !context && id.empty(); }
};

struct PoCatalog {
    std::vector<PoMessage> messages;

    const PoMessage* Header() const;
    // A header field's value ("Language", "Content-Type"), without its line break.
    std::optional<std::string> HeaderField(const std::string& name) const;
};

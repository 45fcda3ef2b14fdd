/*
 * Answers questions about a catalogue already in memory. HeaderField finds the header message
 * through Header and scans its first string line by line on each call.
 */
#include "translation/PoCatalog.h"

#include <algorithm>
#include <strings.h>

bool PoMessage::HasFlag(const std::string& flag) const
{
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

const PoMessage* PoCatalog::Header() const
{
    for (const PoMessage& message : messages) {
        if (message.IsHeader())
            return &message;
    }
    return nullptr;
}

std::optional<std::string> PoCatalog::HeaderField(const std::string& name) const
{
    const PoMessage* header = Header();
    if (header == nullptr || header->strings.empty())
        return std::nullopt;
    const std::string& text = header->strings[0];
    for (size_t start = 0; start < text.size();) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        // A line without a colon gives npos, which matches no name's length.
        size_t colon = line.find(':');
        // Field names are matched as mail headers are: without regard to case.
        if (colon == name.size() && strncasecmp(line.c_str(), name.c_str(), colon) == 0) {
            // "Language: de" has its colon at 8 and its value at 10. A field with nothing after
            // the colon gives an empty string, which differs from a missing field.
            size_t value = line.find_first_not_of(' ', colon + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
        start = end + 1;
    }
    return std::nullopt;
}

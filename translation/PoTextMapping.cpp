/*
 * Both conversions make one pass from left to right, looking one character ahead, and share the
 * pair of tables below. FromPo undoes ToPo only for a text without raw control characters, so
 * NeedsVerbatim has to be asked first: ToPo copies a raw tab unchanged, and FromPo would then turn
 * it into a backslash and a t.
 */
#include "translation/PoTextMapping.h"

namespace {

// The sequences that become characters in the PO value, letter and character side by side.
constexpr char kLetters[] = {'n', 't', 'r'};
// The index found in one table is used in the other, so both must keep the same order and length.
constexpr char kCharacters[] = {'\n', '\t', '\r'};

int LetterIndex(char c)
{
    for (int i = 0; i < 3; i++) {
        if (kLetters[i] == c)
            return i;
    }
    return -1;
}

int CharacterIndex(char c)
{
    for (int i = 0; i < 3; i++) {
        if (kCharacters[i] == c)
            return i;
    }
    return -1;
}

} // namespace

bool PoTextMapping::NeedsVerbatim(std::string_view stored)
{
    return stored.find_first_of("\n\t\r") != std::string_view::npos;
}

std::string PoTextMapping::ToPo(std::string_view stored)
{
    std::string value;
    value.reserve(stored.size());
    for (size_t at = 0; at < stored.size(); at++) {
        char c = stored[at];
        if (c == '\\' && at + 1 < stored.size()) {
            char next = stored[at + 1];
            int letter = LetterIndex(next);
            if (letter >= 0) {
                value.push_back(kCharacters[letter]);
                at++;
                continue;
            }
            // Both backslashes are consumed at once. In a stored \\n the n is then plain text;
            // taken singly, the second backslash and the n would become a line break.
            if (next == '\\') {
                value += "\\\\";
                at++;
                continue;
            }
        }
        value.push_back(c);
    }
    return value;
}

std::string PoTextMapping::FromPo(std::string_view value)
{
    std::string stored;
    stored.reserve(value.size());
    for (size_t at = 0; at < value.size(); at++) {
        char c = value[at];
        int character = CharacterIndex(c);
        if (character >= 0) {
            stored.push_back('\\');
            stored.push_back(kLetters[character]);
            continue;
        }
        // Keep a doubled backslash together, so its second half starts no sequence.
        if (c == '\\' && at + 1 < value.size() && value[at + 1] == '\\') {
            stored += "\\\\";
            at++;
            continue;
        }
        stored.push_back(c);
    }
    return stored;
}

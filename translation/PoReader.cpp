/*
 * Parses the text of a PO file into a PoCatalog, one line at a time. Read cuts the lines and
 * ReadLine sorts them into comments, continued strings and keywords. fMessage gathers the current
 * message, and fLast, the last keyword read, decides what may follow. FinishMessage moves a
 * complete message into the catalogue once the next one begins or the text ends. Errors go through
 * Fail and stop the reading at once.
 */
#include "translation/PoReader.h"

#include <map>
#include <utility>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimStart(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

// The -1 for other characters lets callers use this as the test for a digit too, as HexDigit does.
int OctalDigit(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool PoReader::Fail(int line, std::string message)
{
    fErrorLine = line;
    fError = std::move(message);
    return false;
}

bool PoReader::Read(std::string_view text)
{
    fCatalog = PoCatalog();
    fMessage = PoMessage();
    fLast = Keyword::None;
    fHasComments = false;
    fErrorLine = 0;
    fError.clear();
    // A byte order mark left in place would make the first line read as an unknown keyword.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    int number = 0;
    while (!text.empty()) {
        // Without a further line break the rest of the text is the line, so a last line that is
        // not terminated is read as well.
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (!ReadLine(line, ++number))
            return false;
    }
    // No line follows the last message to close it, so it is closed here.
    if (!FinishMessage())
        return false;
    // FinishMessage clears the mark when it stores a message, so one still set means comments
    // gathered after the last message.
    if (fHasComments)
        return Fail(number, "comments at the end of the file belong to no message");

    // Context and ID together make the key. A message without a context differs from one with an
    // empty context, and a second header counts as a duplicate.
    std::map<std::pair<std::optional<std::string>, std::string>, int> seen;
    for (const PoMessage& message : fCatalog.messages) {
        auto [at, added] = seen.emplace(std::make_pair(message.context, message.id), message.line);
        if (!added)
            return Fail(message.line, "duplicate message (first defined at line " +
                                          std::to_string(at->second) + ")");
    }
    return true;
}

// Blank lines change no state: they do not end a message, and a string after one still continues
// the keyword before it.
bool PoReader::ReadLine(std::string_view line, int number)
{
    std::string_view content = TrimStart(line);
    if (content.empty())
        return true;
    if (content.front() == '#') {
        // An obsolete message or a previous string is history, not a message.
        if (content.starts_with("#~") || content.starts_with("#|"))
            return true;
        // After a msgstr a comment belongs to the next message, so the current one is closed
        // first. That resets fLast, and the test below then refuses only comments between a
        // message's first keyword and its msgstr.
        if (fLast == Keyword::String && !FinishMessage())
            return false;
        if (fLast != Keyword::None)
            return Fail(number, "comment inside a message");
        fHasComments = true;
        return ReadComment(content);
    }
    if (content.front() == '"') {
        std::string* current = CurrentString();
        if (current == nullptr)
            return Fail(number, "string continues no keyword");
        // ReadString clears its target, so each piece is read on its own and then appended: msgid
        // "" followed by "Hel" and "lo" gives "Hello".
        std::string value;
        if (!ReadString(content, number, &value))
            return false;
        *current += value;
        return true;
    }
    return ReadKeyword(content, number);
}

bool PoReader::ReadComment(std::string_view line)
{
    // Drops the marker and a single space after it, so deeper indentation in the comment survives.
    auto rest = [&](size_t prefix) {
        std::string_view text = line.substr(prefix);
        if (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        return std::string(text);
    };
    if (line.starts_with("#.")) {
        fMessage.extractedComments.push_back(rest(2));
    } else if (line.starts_with("#:")) {
        fMessage.references.push_back(rest(2));
    } else if (line.starts_with("#,")) {
        std::string flags = rest(2);
        // "#, fuzzy, c-format" is cut at its comma into "fuzzy" and " c-format", and the blanks
        // are then trimmed. Empty pieces, as after a trailing comma, are dropped.
        for (size_t start = 0; start < flags.size();) {
            size_t end = std::min(flags.find(',', start), flags.size());
            std::string_view flag = TrimStart(std::string_view(flags).substr(start, end - start));
            while (!flag.empty() && IsBlank(flag.back()))
                flag.remove_suffix(1);
            if (!flag.empty())
                fMessage.flags.emplace_back(flag);
            start = end + 1;
        }
    } else {
        fMessage.translatorComments.push_back(rest(1));
    }
    return true;
}

bool PoReader::ReadKeyword(std::string_view line, int number)
{
    size_t length = 0;
    // The keyword ends at a blank or a quote, so msgid"text" without a space is read too.
    while (length < line.size() && !IsBlank(line[length]) && line[length] != '"')
        length++;
    std::string_view keyword = line.substr(0, length);
    std::string_view rest = TrimStart(line.substr(length));

    Keyword kind;
    if (keyword == "msgctxt")
        kind = Keyword::Context;
    else if (keyword == "msgid")
        kind = Keyword::Id;
    else if (keyword == "msgid_plural")
        kind = Keyword::IdPlural;
    else if (keyword == "msgstr" || keyword.starts_with("msgstr["))
        kind = Keyword::String;
    else
        return Fail(number, "unknown keyword '" + std::string(keyword) + "'");

    // A new message begins with its msgctxt or msgid once the previous one has its strings.
    if ((kind == Keyword::Context || kind == Keyword::Id) && fLast == Keyword::String &&
        !FinishMessage())
        return false;

    // Reported at the line where the unfinished message began, not at the keyword that revealed
    // it. A message closed just above has reset fLast and passes.
    if ((kind == Keyword::Context || kind == Keyword::Id) &&
        (fLast == Keyword::Id || fLast == Keyword::IdPlural))
        return Fail(fMessage.line, "message without 'msgstr'");

    // The order is msgctxt, msgid, msgid_plural, msgstr, where the first and third may be missing
    // and msgstr may repeat for plurals. What no case allows stays refused.
    bool inOrder = false;
    switch (kind) {
    case Keyword::Context:
        inOrder = fLast == Keyword::None;
        break;
    case Keyword::Id:
        inOrder = fLast == Keyword::None || fLast == Keyword::Context;
        break;
    case Keyword::IdPlural:
        inOrder = fLast == Keyword::Id;
        break;
    case Keyword::String:
        inOrder = fLast == Keyword::Id || fLast == Keyword::IdPlural || fLast == Keyword::String;
        break;
    case Keyword::None:
        break;
    }
    if (!inOrder)
        return Fail(number, std::string("'").append(keyword) + "' out of place");

    if (kind == Keyword::String) {
        bool plural = fMessage.idPlural.has_value();
        size_t index = 0;
        if (keyword != "msgstr") {
            // "msgstr[1]" leaves "1]" here. Two to four characters mean one to three digits, so
            // the index is at most 999 and cannot overflow; the size test also comes before
            // back(), which needs a character.
            std::string_view digits = keyword.substr(7);
            if (digits.size() < 2 || digits.size() > 4 || digits.back() != ']')
                return Fail(number, "malformed '" + std::string(keyword) + "'");
            digits.remove_suffix(1);
            for (char c : digits) {
                if (c < '0' || c > '9')
                    return Fail(number, "malformed '" + std::string(keyword) + "'");
                index = index * 10 + size_t(c - '0');
            }
            if (!plural)
                return Fail(number, "'msgstr[]' without 'msgid_plural'");
        } else if (plural) {
            return Fail(number, "'msgid_plural' needs 'msgstr[0]', not 'msgstr'");
        }
        if (fLast == Keyword::String && !plural)
            return Fail(number, "second 'msgstr' in one message");
        // The strings are stored by position, so the indices must run 0, 1, 2 without a gap or a
        // repeat. A plain msgstr has index 0.
        if (index != fMessage.strings.size())
            return Fail(number, std::string("'").append(keyword) + "' out of order");
    }
    // Taken at the first keyword, not at the comments above it, and only after a previous message
    // was closed, since that resets the line.
    if (fLast == Keyword::None)
        fMessage.line = number;
    std::string value;
    if (rest.empty() || rest.front() != '"')
        return Fail(number, std::string("'").append(keyword) + "' needs a quoted string");
    if (!ReadString(rest, number, &value))
        return false;
    switch (kind) {
    case Keyword::Context:
        fMessage.context = std::move(value);
        break;
    case Keyword::Id:
        fMessage.id = std::move(value);
        break;
    case Keyword::IdPlural:
        fMessage.idPlural = std::move(value);
        break;
    case Keyword::String:
        fMessage.strings.push_back(std::move(value));
        break;
    case Keyword::None:
        break;
    }
    // Set only after the value is stored, because CurrentString relies on it to know which value
    // exists.
    fLast = kind;
    return true;
}

// The string that a continuation line extends, or null when no keyword has been read yet. The
// optionals can be dereferenced and the list has a last string, because ReadKeyword stores the
// value before it sets fLast. The pointer is for use at once, as another msgstr may move the
// strings.
std::string* PoReader::CurrentString()
{
    switch (fLast) {
    case Keyword::Context:
        return &*fMessage.context;
    case Keyword::Id:
        return &fMessage.id;
    case Keyword::IdPlural:
        return &*fMessage.idPlural;
    case Keyword::String:
        return &fMessage.strings.back();
    case Keyword::None:
        break;
    }
    return nullptr;
}

// With no keyword read it succeeds and leaves fMessage alone, so comments gathered for the next
// message are kept.
bool PoReader::FinishMessage()
{
    if (fLast == Keyword::None)
        return true;
    if (fLast != Keyword::String)
        return Fail(fMessage.line, "message without 'msgstr'");
    fCatalog.messages.push_back(std::move(fMessage));
    // A moved-from message has no defined content, so the next one starts from a new object.
    fMessage = PoMessage();
    fLast = Keyword::None;
    fHasComments = false;
    return true;
}

// Expects the opening quote at position 0, which both callers have checked, and resolves the
// escapes up to the closing quote. On failure the value may hold a part of the string, which the
// callers discard.
bool PoReader::ReadString(std::string_view text, int number, std::string* value)
{
    value->clear();
    size_t at = 1;
    for (;;) {
        if (at >= text.size())
            return Fail(number, "string not closed with '\"'");
        char c = text[at++];
        if (c == '"')
            break;
        if (c != '\\') {
            value->push_back(c);
            continue;
        }
        if (at >= text.size())
            return Fail(number, "string not closed with '\"'");
        char escape = text[at++];
        switch (escape) {
        case 'n':
            value->push_back('\n');
            break;
        case 't':
            value->push_back('\t');
            break;
        case 'r':
            value->push_back('\r');
            break;
        case 'a':
            value->push_back('\a');
            break;
        case 'b':
            value->push_back('\b');
            break;
        case 'f':
            value->push_back('\f');
            break;
        case 'v':
            value->push_back('\v');
            break;
        case '\\':
        case '"':
        case '\'':
        case '?':
            value->push_back(escape);
            break;
        // At most two digits are taken, so the code fits a byte: \x41B gives "A" followed by a
        // plain "B".
        case 'x': {
            int code = 0;
            int digits = 0;
            while (at < text.size() && digits < 2 && HexDigit(text[at]) >= 0) {
                code = code * 16 + HexDigit(text[at++]);
                digits++;
            }
            if (digits == 0)
                return Fail(number, "'\\x' without hexadecimal digits");
            value->push_back(char(code));
            break;
        }
        default: {
            if (OctalDigit(escape) < 0)
                return Fail(number, std::string("invalid escape '\\") + escape + "'");
            // Up to three octal digits: \101 is 64 + 1 = 65, an "A", while \18 is the byte 1
            // followed by a plain "8". Three digits can exceed a byte, as \400 is 256, hence the
            // limit below.
            int code = OctalDigit(escape);
            for (int digits = 1; digits < 3 && at < text.size() && OctalDigit(text[at]) >= 0;
                 digits++)
                code = code * 8 + OctalDigit(text[at++]);
            if (code > 0xFF)
                return Fail(number, "octal escape above \\377");
            value->push_back(char(code));
            break;
        }
        }
    }
    // Blanks alone may follow the closing quote, so a second string on the same line is an error.
    std::string_view rest = TrimStart(text.substr(at));
    if (!rest.empty())
        return Fail(number, "unexpected text after the string");
    return true;
}

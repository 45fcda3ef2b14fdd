/*
 * Turns the text of a resource source into tokens, one for each call of Next, until that returns
 * End or Invalid. Next skips blanks and comments, picks the kind of token by its first character
 * and leaves quoted forms to Quoted. The methods share one read position and one line counter that
 * move only forward, so tokens come in source order and cannot be put back. Invalid stores the
 * message for Error and moves the position to the end, so that a call after an error gives End.
 */
#include "tools/SourceLexer.h"

#include <cctype>
#include <cstdio>

namespace {

// Takes both letter cases; -1 marks a character that is no hexadecimal digit, which Quoted tests
// with < 0.
int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsWordStart(char c)
{
    // The cast matters: isalpha is undefined for negative values other than EOF, and a char
    // holding a byte from 0x80 up may be negative.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsWordPart(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

} // namespace

SourceLexer::SourceLexer(std::string_view text) : fText(text)
{
    if (fText.starts_with("\xEF\xBB\xBF"))
        fPosition = 3;
}

void SourceLexer::SkipSpaceAndComments()
{
    while (fPosition < fText.size()) {
        char c = fText[fPosition];
        if (c == '\n') {
            fLine++;
            fPosition++;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            fPosition++;
        } else if (c == '#') {
            // Stops on the line break without taking it, so that the outer loop counts the line.
            while (fPosition < fText.size() && fText[fPosition] != '\n')
                fPosition++;
        } else {
            return;
        }
    }
}

SourceLexer::Token SourceLexer::Invalid(int line, std::string what)
{
    fError = std::move(what);
    // Nothing after an error is read: the parser stops at the first one.
    fPosition = fText.size();
    return Token{Kind::Invalid, {}, line};
}

SourceLexer::Token SourceLexer::Next()
{
    SkipSpaceAndComments();
    if (fPosition >= fText.size())
        return Token{Kind::End, {}, fLine};

    char c = fText[fPosition];
    if (c == '"')
        return Quoted('"', Kind::Text);
    if (c == '\'')
        return Quoted('\'', Kind::Code);
    if (c == '=') {
        fPosition++;
        return Token{Kind::Equals, "=", fLine};
    }
    // Only the first character is checked here, so "12ab" and a lone "-" are Numbers too, left for
    // the caller to judge. Letters are let through for spellings like 0x80000000. A later '-' ends
    // the token: "1-2" gives "1" and "-2".
    if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
        size_t start = fPosition++;
        while (fPosition < fText.size() && IsWordPart(fText[fPosition]))
            fPosition++;
        return Token{Kind::Number, std::string(fText.substr(start, fPosition - start)), fLine};
    }
    if (IsWordStart(c)) {
        size_t start = fPosition++;
        while (fPosition < fText.size() && IsWordPart(fText[fPosition]))
            fPosition++;
        return Token{Kind::Word, std::string(fText.substr(start, fPosition - start)), fLine};
    }
    if (std::isprint(static_cast<unsigned char>(c)))
        return Invalid(fLine, std::string("unexpected character '") + c + "'");
    char code[8];
    std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
    return Invalid(fLine, std::string("unexpected byte ") + code + " outside quotes");
}

SourceLexer::Token SourceLexer::Quoted(char quote, Kind kind)
{
    int line = fLine;
    const char* what = kind == Kind::Text ? "text" : "four-character code";
    std::string value;
    fPosition++;
    while (true) {
        // A quoted form must close on the line it opens on, so the error can name the opening
        // line.
        if (fPosition >= fText.size() || fText[fPosition] == '\n')
            return Invalid(line, std::string("unterminated ") + what + " (a closing " + quote +
                                     " is missing on this line)");
        char c = fText[fPosition++];
        if (c == quote)
            return Token{kind, std::move(value), line};
        if (c != '\\') {
            value.push_back(c);
            continue;
        }
        if (fPosition >= fText.size())
            return Invalid(line, std::string("unterminated ") + what);
        char escape = fText[fPosition++];
        switch (escape) {
        case '\\':
        case '"':
        case '\'':
            value.push_back(escape);
            break;
        case 'n':
            value.push_back('\n');
            break;
        case 't':
            value.push_back('\t');
            break;
        case 'r':
            value.push_back('\r');
            break;
        // Takes just the one digit, so \012 is a zero byte followed by "12", not an octal code.
        case '0':
            value.push_back('\0');
            break;
        case 'x': {
            // A digit past the end of the text counts as -1, like a wrong one. For \x4A high is 4
            // and low is 10, which gives the byte 4 * 16 + 10 = 74.
            int high = fPosition < fText.size() ? HexDigitValue(fText[fPosition]) : -1;
            int low = fPosition + 1 < fText.size() ? HexDigitValue(fText[fPosition + 1]) : -1;
            if (high < 0 || low < 0)
                return Invalid(line, "\\x needs exactly two hexadecimal digits");
            value.push_back(static_cast<char>(high * 16 + low));
            fPosition += 2;
            break;
        }
        default:
            // A backslash at the end of a line is a missing closing quote; as an unknown escape it
            // would put a line break into the message.
            if (escape == '\n')
                return Invalid(line, std::string("unterminated ") + what);
            return Invalid(line, std::string("unknown escape \\") + escape +
                                     " (write \\\\ for a backslash)");
        }
    }
}

#pragma once

#include "platform/kernel/Types.h"

#include <string>
#include <string_view>

// Splits a resource source into tokens, each with the line it starts on. Quoted forms come
// back with their escapes already turned into bytes.
//
// Comments run from '#' to the end of the line. Escapes inside "text" and 'code':
// \\ \" \' \n \t \r \0 and \xHH (exactly two hexadecimal digits, any byte).
class SourceLexer
{
public:
    enum class Kind {
        End,
        Text,   // "..." decoded
        Code,   // '....' decoded; any length, the parser checks for four bytes
        Number, // the spelling as written: -12, 0x80000000
        Word,   // hex, file
        Equals,
        Invalid, // see Error()
    };

    struct Token
    {
        Kind kind = Kind::End;
        std::string value;
        int line = 1;
    };

    // A leading UTF-8 byte order mark, which some editors write, is passed over.
    explicit SourceLexer(std::string_view text);

    Token Next();
    // What made the last token Invalid.
    const std::string& Error() const { return fError; }

private:
    void SkipSpaceAndComments();
    Token Quoted(char quote, Kind kind);
    Token Invalid(int line, std::string what);

    std::string_view fText;
    size_t fPosition = 0;
    int fLine = 1;
    std::string fError;
};

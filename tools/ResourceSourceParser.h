#pragma once

#include "platform/storage/ResourceMap.h"
#include "tools/SourceLexer.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Turns a resource source into a resource map, in the order the resources are written.
//
//   # a comment
//   'CSTR' 0x80020001 = "Open\xE2\x80\xA6"      text: stored with a terminating zero byte
//   'CSTR' 68 = "line one\\nline two"             \\ keeps a backslash for the lookup
//   'LONG' 1 = 'eng\0'                            four-character code, a little-endian int32
//   'LONG' 2 = -213                               signed 32-bit value, decimal or 0x hex
//   'bits' 1 "Lumora" = hex "00ff 10"             a name; raw bytes, any whitespace between
//   'RAWT' 7 = file "picture.bin"                 raw bytes of a file beside the source
//
// Adjacent "..." pieces join, for texts and hex alike, so long data may span lines.
// The first error stops the parse and is reported as "file:line: what is wrong".
class ResourceSourceParser
{
public:
    // `displayName` prefixes errors; files named by `file` are found relative to `folder`.
    // The text is UTF-8; other bytes are written as escapes, or as hex or file data.
    bool Parse(std::string_view text, const std::string& displayName, const std::string& folder);

    const ResourceMap& Map() const { return fMap; }
    const std::string& Error() const { return fError; }
    // Files read through `file`, as opened, for build dependencies.
    const std::vector<std::string>& IncludedFiles() const { return fIncludedFiles; }

private:
    using Token = SourceLexer::Token;

    bool ParseResource(SourceLexer& lexer, Token typeToken, Token* next);
    bool ParseData(SourceLexer& lexer, const Token& first, std::vector<uint8>* data, Token* next);
    bool ParseHex(SourceLexer& lexer, const Token& keyword, std::vector<uint8>* data, Token* next);
    bool CheckUtf8(std::string_view text);
    bool ReadIncludedFile(const Token& name, std::vector<uint8>* data);
    bool Fail(int line, const std::string& what);
    bool FailAt(const SourceLexer& lexer, const Token& token, const std::string& expected);

    ResourceMap fMap;
    std::string fError;
    std::string fDisplayName;
    std::string fFolder;
    std::vector<std::string> fIncludedFiles;
    std::map<std::pair<type_code, int32>, int> fDefinedOnLine;
    uint64 fTotalSize = 0;
};

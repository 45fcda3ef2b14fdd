/*
 * Parses resource source text by recursive descent and collects the resources in a map. Parse
 * checks the encoding, then loops over ParseResource, which reads type, ID and optional name and
 * leaves the value to ParseData. Joined pieces can only be ended by reading one token too many, so
 * these methods hand that token back through `next` and the loop starts from it. Errors go through
 * Fail or FailAt, whose false return unwinds the whole parse. After a failure the map still holds
 * the resources finished before the error, so callers must look at the result first.
 */
#include "tools/ResourceSourceParser.h"

#include "platform/storage/PathNames.h"
#include "platform/storage/StorageDefs.h"
#include "tools/InputFile.h"
#include "translation/Utf8.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

// Sections: numbers and codes, the statement, data forms, files, errors.

namespace {

// Keeps blocks within the 32-bit offsets of the resource format, with room for the index.
constexpr uint64 kMaxTotalSize = 0xF0000000u;

// Hexadecimal spells the raw 32 bits, so 0x80020001 becomes -2147352575, while decimal must fit
// the signed range. A minus sign works only with decimal: "-0x1" stops at the x. An empty spelling
// or a lone "-" gives no value.
std::optional<int32> ParseInt32(const std::string& spelling)
{
    if (spelling.size() > 2 && spelling[0] == '0' && (spelling[1] == 'x' || spelling[1] == 'X')) {
        // Ten characters are 0x and eight digits; more would shift bits out of the value.
        if (spelling.size() > 10)
            return std::nullopt;
        uint32 value = 0;
        for (size_t i = 2; i < spelling.size(); i++) {
            char c = spelling[i];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0)
                return std::nullopt;
            value = value << 4 | uint32(digit);
        }
        return int32(value);
    }
    size_t start = spelling[0] == '-' ? 1 : 0;
    // At most ten digits keep the 64-bit sum from overflowing before the range check. Leading
    // zeros count towards the ten.
    if (start == spelling.size() || spelling.size() - start > 10)
        return std::nullopt;
    int64 value = 0;
    for (size_t i = start; i < spelling.size(); i++) {
        if (spelling[i] < '0' || spelling[i] > '9')
            return std::nullopt;
        value = value * 10 + (spelling[i] - '0');
    }
    if (start == 1)
        value = -value;
    if (value < std::numeric_limits<int32>::min() || value > std::numeric_limits<int32>::max())
        return std::nullopt;
    return int32(value);
}

// Packs the first byte highest: 'CSTR' becomes 0x43535452. Callers must have checked that there
// are four bytes. The uint8 casts keep bytes from 0x80 up from being sign-extended over the
// others.
uint32 CodeValue(const std::string& bytes)
{
    return uint32(uint8(bytes[0])) << 24 | uint32(uint8(bytes[1])) << 16 |
           uint32(uint8(bytes[2])) << 8 | uint32(uint8(bytes[3]));
}

// Writes the lowest byte first whatever the host's byte order. The code 'eng\0' has the value
// 0x656E6700 and is stored as 00 67 6E 65.
void AppendLittleEndian(std::vector<uint8>* data, uint32 value)
{
    for (int i = 0; i < 4; i++)
        data->push_back(uint8(value >> (8 * i)));
}

std::string DescribeToken(const SourceLexer::Token& token)
{
    switch (token.kind) {
    case SourceLexer::Kind::End:
        return "the end of the file";
    case SourceLexer::Kind::Text:
        return "a text";
    case SourceLexer::Kind::Code:
        return "a quoted code";
    case SourceLexer::Kind::Number:
        return "the number " + token.value;
    case SourceLexer::Kind::Word:
        return "the word " + token.value;
    case SourceLexer::Kind::Equals:
        return "'='";
    case SourceLexer::Kind::Invalid:
        break;
    }
    return "something unreadable";
}

// Spells a key for messages much as a source would, such as 'CSTR' 68. Quotes, backslashes and
// bytes outside printable ASCII become \x escapes, so a key of odd bytes still prints on one line.
std::string FormatKey(type_code type, int32 id)
{
    std::string key = "'";
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = char(type >> shift);
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '\'') {
            key.push_back(c);
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(uint8(c)));
            key += escape;
        }
    }
    return key + "' " + std::to_string(id);
}

} // namespace

bool ResourceSourceParser::Parse(std::string_view text, const std::string& displayName,
                                 const std::string& folder)
{
    // Everything from an earlier parse is reset, so one parser can be used for several sources in
    // turn.
    fMap.Clear();
    fError.clear();
    fIncludedFiles.clear();
    fDefinedOnLine.clear();
    fTotalSize = 0;
    fDisplayName = displayName;
    fFolder = folder;
    // Checking the whole text first means an encoding error anywhere is reported before any syntax
    // error, even one on an earlier line.
    if (!CheckUtf8(text))
        return false;

    SourceLexer lexer(text);
    Token token = lexer.Next();
    while (token.kind != SourceLexer::Kind::End) {
        if (token.kind != SourceLexer::Kind::Code)
            return FailAt(lexer, token, "a resource type such as 'CSTR'");
        Token next;
        if (!ParseResource(lexer, token, &next))
            return false;
        token = next;
    }
    return true;
}

// Reads one resource whose type token the caller has already taken. On success `next` holds the
// first token after the data; on failure it may be unset.
bool ResourceSourceParser::ParseResource(SourceLexer& lexer, Token typeToken, Token* next)
{
    if (typeToken.value.size() != 4)
        return Fail(typeToken.line, "a resource type has four bytes, not " +
                                        std::to_string(typeToken.value.size()));
    type_code type = CodeValue(typeToken.value);

    Token idToken = lexer.Next();
    if (idToken.kind != SourceLexer::Kind::Number)
        return FailAt(lexer, idToken, "a resource ID after the type");
    std::optional<int32> id = ParseInt32(idToken.value);
    if (!id)
        return Fail(idToken.line, "resource ID " + idToken.value +
                                      " is not a signed 32-bit number (or 0x with up to "
                                      "eight hexadecimal digits)");

    Token token = lexer.Next();
    // An absent name and an empty one differ: only a name that was written, even as "", is passed
    // on to the map.
    std::optional<std::string> name;
    if (token.kind == SourceLexer::Kind::Text) {
        if (token.value.find('\0') != std::string::npos)
            return Fail(token.line, "a resource name cannot hold a zero byte");
        name = token.value;
        token = lexer.Next();
    }
    if (token.kind != SourceLexer::Kind::Equals)
        return FailAt(lexer, token, name ? "'=' after the name" : "a name or '=' after the ID");

    Token first = lexer.Next();
    std::vector<uint8> data;
    if (!ParseData(lexer, first, &data, next))
        return false;

    // Type and ID alone form the key, so two resources that differ only in name still clash. The
    // first definition's line is kept for the message.
    auto [place, added] = fDefinedOnLine.emplace(std::make_pair(type, *id), typeToken.line);
    if (!added)
        return Fail(typeToken.line, FormatKey(type, *id) + " is defined twice (first on line " +
                                        std::to_string(place->second) + ")");
    // A name counts with one extra byte for its terminating zero. Data "hello" named "ab" adds 6 +
    // 3 bytes plus the record size. The 64-bit total can pass the limit without wrapping.
    fTotalSize += data.size() + (name ? name->size() + 1 : 0) + ResourceMap::kRecordSize;
    if (fTotalSize > kMaxTotalSize)
        return Fail(typeToken.line, "the resources are too large for one resource file");
    fMap.Add(type, *id, data, std::move(name));
    return true;
}

// The first token picks the form, and each form must fill `data` and leave the token after it in
// `next`. The hex form returns directly because ParseHex does both and makes the closing check
// itself.
bool ResourceSourceParser::ParseData(SourceLexer& lexer, const Token& first,
                                     std::vector<uint8>* data, Token* next)
{
    switch (first.kind) {
    case SourceLexer::Kind::Text: {
        data->assign(first.value.begin(), first.value.end());
        Token token = lexer.Next();
        while (token.kind == SourceLexer::Kind::Text) {
            data->insert(data->end(), token.value.begin(), token.value.end());
            token = lexer.Next();
        }
        // One zero byte ends the joined text, not each piece: "ab" "c" is stored as 61 62 63 00,
        // and "" as a single zero byte.
        data->push_back(0);
        *next = token;
        break;
    }
    case SourceLexer::Kind::Number: {
        std::optional<int32> value = ParseInt32(first.value);
        if (!value)
            return Fail(first.line, first.value + " is not a signed 32-bit value");
        AppendLittleEndian(data, uint32(*value));
        *next = lexer.Next();
        break;
    }
    case SourceLexer::Kind::Code:
        if (first.value.size() != 4)
            return Fail(first.line, "a four-character code has four bytes, not " +
                                        std::to_string(first.value.size()));
        AppendLittleEndian(data, CodeValue(first.value));
        *next = lexer.Next();
        break;
    case SourceLexer::Kind::Word:
        if (first.value == "hex")
            return ParseHex(lexer, first, data, next);
        if (first.value == "file") {
            Token name = lexer.Next();
            if (name.kind != SourceLexer::Kind::Text)
                return FailAt(lexer, name, "a quoted file name after file");
            if (!ReadIncludedFile(name, data))
                return false;
            *next = lexer.Next();
            break;
        }
        return Fail(first.line, "unknown data form " + first.value +
                                    " (expected a text, a number, a code, hex or file)");
    default:
        return FailAt(lexer, first, "the data after '='");
    }
    // Catching an unreadable token here reports it before the duplicate and size checks of the
    // resource just read. FailAt uses the lexer's own message for it, so the expected text stays
    // empty.
    if (next->kind == SourceLexer::Kind::Invalid)
        return FailAt(lexer, *next, "");
    return true;
}

bool ResourceSourceParser::ParseHex(SourceLexer& lexer, const Token& keyword,
                                    std::vector<uint8>* data, Token* next)
{
    Token token = lexer.Next();
    if (token.kind != SourceLexer::Kind::Text)
        return FailAt(lexer, token, "quoted hexadecimal digits after hex (\"\" for no data)");
    // Holds the first digit of a pair, or -1 when none is waiting. It lives outside the loops so
    // that a pair may span pieces: "a" "b" gives 10 * 16 + 11, the byte 0xAB.
    int high = -1;
    int highLine = keyword.line;
    while (token.kind == SourceLexer::Kind::Text) {
        for (char c : token.value) {
            if (c == ' ' || c == '\t')
                continue;
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0)
                return Fail(token.line, "hex data holds a character that is not a "
                                        "hexadecimal digit");
            if (high < 0) {
                high = digit;
                highLine = token.line;
            } else {
                data->push_back(uint8(high * 16 + digit));
                high = -1;
            }
        }
        token = lexer.Next();
    }
    // A digit left without a partner is reported on the line of the piece that held it, which may
    // be earlier than the last piece.
    if (high >= 0)
        return Fail(highLine, "hex data has an odd number of digits");
    *next = token;
    if (next->kind == SourceLexer::Kind::Invalid)
        return FailAt(lexer, *next, "");
    return true;
}

// Walks the text one sequence at a time, counting newlines so that the error can name a line. A
// length of 0 marks a malformed sequence and must return, since `at` would no longer advance.
bool ResourceSourceParser::CheckUtf8(std::string_view text)
{
    std::span<const uint8> bytes(reinterpret_cast<const uint8*>(text.data()), text.size());
    int line = 1;
    for (size_t at = 0; at < bytes.size();) {
        uint32 codePoint = 0;
        size_t length = Utf8::SequenceLength(bytes.subspan(at), &codePoint);
        if (length == 0) {
            char byte[5];
            std::snprintf(byte, sizeof byte, "\\x%02X", unsigned(bytes[at]));
            return Fail(line, std::string("the source is not valid UTF-8 (byte ") + byte +
                                  "); write other bytes as \\x escapes, or as hex or file data");
        }
        line += codePoint == '\n' ? 1 : 0;
        at += length;
    }
    return true;
}

bool ResourceSourceParser::ReadIncludedFile(const Token& name, std::vector<uint8>* data)
{
    // A zero byte would cut the name short when it is passed to the system as a C string. Refusing
    // an empty name also means there is a first byte to test for '/' below.
    if (name.value.empty() || name.value.find('\0') != std::string::npos)
        return Fail(name.line, "the file name is empty or holds a zero byte");
    std::string path = name.value[0] == '/' ? name.value : PathNames::Join(fFolder, name.value);
    // The same bound as the lookups', which would pass over a dictionary holding more.
    InputFile file;
    if (!file.Read(path, uint64(B_MAX_RESOURCE_FILE_SIZE)))
        return Fail(name.line, path + ": " + file.Error());
    *data = file.Bytes();
    // Listed only after a successful read; a file named by two resources is listed twice.
    fIncludedFiles.push_back(path);
    return true;
}

// Returning false lets callers report and leave in one statement.
bool ResourceSourceParser::Fail(int line, const std::string& what)
{
    fError = fDisplayName + ":" + std::to_string(line) + ": " + what;
    return false;
}

bool ResourceSourceParser::FailAt(const SourceLexer& lexer, const Token& token,
                                  const std::string& expected)
{
    // The lexer knows why a token is unreadable, so its message replaces "expected ..., found
    // ...".
    if (token.kind == SourceLexer::Kind::Invalid)
        return Fail(token.line, lexer.Error());
    return Fail(token.line, "expected " + expected + ", found " + DescribeToken(token));
}

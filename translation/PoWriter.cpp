/*
 * Turns a catalog into PO text by appending to one string, message after message. Write sets the
 * order of the parts, WriteString lays out a keyword with its value, and Quote escapes each piece
 * that WriteString cuts. Cutting happens on the raw value, before escaping, because afterwards a
 * line break is no longer a single character to search for.
 */
#include "translation/PoWriter.h"

#include <cstdio>

namespace {

// An empty comment line gets the prefix alone, without a trailing space.
void WriteComments(std::string* out, const char* prefix, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        *out += std::string(prefix) + (line.empty() ? "" : " " + line) + "\n";
}

void WriteString(std::string* out, const std::string& keyword, std::string_view value)
{
    size_t lineBreak = value.find('\n');
    // Only a line break with text after it splits the value: "a\n" stays on the keyword's line,
    // while "a\nb" gives an empty string there, then "a\n" and "b" on lines of their own.
    bool split = lineBreak != std::string_view::npos && lineBreak + 1 < value.size();
    if (!split) {
        *out += keyword + " " + PoWriter::Quote(value) + "\n";
        return;
    }
    *out += keyword + " \"\"\n";
    while (!value.empty()) {
        size_t end = value.find('\n');
        size_t length = end == std::string_view::npos ? value.size() : end + 1;
        *out += PoWriter::Quote(value.substr(0, length)) + "\n";
        value.remove_prefix(length);
    }
}

} // namespace

std::string PoWriter::Quote(std::string_view value)
{
    std::string quoted = "\"";
    for (char c : value) {
        switch (c) {
        case '\\':
            quoted += "\\\\";
            break;
        case '"':
            quoted += "\\\"";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\t':
            quoted += "\\t";
            break;
        case '\r':
            quoted += "\\r";
            break;
        default:
            // The cast matters where char is signed: bytes from 0x80 up would be negative, count
            // as below 0x20 and be escaped, instead of passing through as UTF-8. Three octal
            // digits are always written, so a digit that follows is not read as part of the
            // escape: byte 1 before a "2" gives \0012.
            if (uint8_t(c) < 0x20 || uint8_t(c) == 0x7F) {
                char octal[8];
                std::snprintf(octal, sizeof octal, "\\%03o", unsigned(uint8_t(c)));
                quoted += octal;
            } else {
                quoted.push_back(c);
            }
            break;
        }
    }
    return quoted + "\"";
}

std::string PoWriter::Write(const PoCatalog& catalog)
{
    std::string out;
    bool first = true;
    for (const PoMessage& message : catalog.messages) {
        if (!first)
            out += "\n";
        first = false;
        WriteComments(&out, "#", message.translatorComments);
        WriteComments(&out, "#.", message.extractedComments);
        WriteComments(&out, "#:", message.references);
        if (!message.flags.empty()) {
            out += "#,";
            for (size_t i = 0; i < message.flags.size(); i++)
                out += (i == 0 ? " " : ", ") + message.flags[i];
            out += "\n";
        }
        if (message.context)
            WriteString(&out, "msgctxt", *message.context);
        WriteString(&out, "msgid", message.id);
        if (message.idPlural) {
            WriteString(&out, "msgid_plural", *message.idPlural);
            for (size_t i = 0; i < message.strings.size(); i++)
                WriteString(&out, "msgstr[" + std::to_string(i) + "]", message.strings[i]);
        } else {
            // A message without strings still gets an empty msgstr, so its entry is complete.
            WriteString(&out, "msgstr", message.strings.empty() ? "" : message.strings[0]);
        }
    }
    return out;
}

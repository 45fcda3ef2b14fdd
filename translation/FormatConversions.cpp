/*
 * Scans a text once for printf conversions and works out which argument each one reads and as what
 * type. Read does the work in the constructor: it parses at each percent sign, and NoteArgument
 * files the type under the argument's number. Numbered and unnumbered conversions fill the same
 * table, so clashes between them show up too. Gaps can be judged only after the scan, since a
 * later conversion may still fill an earlier slot.
 */
#include "translation/FormatConversions.h"

#include <cstring>
#include <optional>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads "N$" at `at`; nothing, and `at` unchanged, when it is not there.
std::optional<int> ReadArgumentNumber(std::string_view text, size_t* at)
{
    size_t end = *at;
    int number = 0;
    // The bound ends the loop after numbers of at most 99999, which prevents overflow and limits
    // how far the type table can grow.
    while (end < text.size() && IsDigit(text[end]) && number < 10000)
        number = number * 10 + (text[end++] - '0');
    // In "%08d" the digits are not followed by a dollar sign, so they are left in place to be read
    // as flag and width.
    if (end == *at || end >= text.size() || text[end] != '$' || number == 0)
        return std::nullopt;
    *at = end + 1;
    return number;
}

const char* ConversionClass(char conversion)
{
    switch (conversion) {
    case 'd':
    case 'i':
        return "int";
    case 'o':
    case 'u':
    case 'x':
    case 'X':
        return "unsigned";
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        return "double";
    case 'c':
        return "char";
    case 's':
        return "string";
    case 'p':
        return "pointer";
    case 'n':
        return "count";
    default:
        return nullptr;
    }
}

} // namespace

FormatConversions::FormatConversions(std::string_view text)
{
    Read(text);
}

void FormatConversions::NoteArgument(int argument, const std::string& type)
{
    // Slots that are passed over stay empty, which is how Read finds skipped arguments at the end.
    if (size_t(argument) > fArgumentTypes.size())
        fArgumentTypes.resize(size_t(argument));
    std::string& slot = fArgumentTypes[size_t(argument) - 1];
    if (!slot.empty() && slot != type)
        fArgumentGap = true;
    slot = type;
}

void FormatConversions::Read(std::string_view text)
{
    for (size_t at = 0; at < text.size(); at++) {
        if (text[at] != '%')
            continue;
        size_t start = at;
        size_t next = at + 1;
        if (next < text.size() && text[next] == '%') {
            fPercents++;
            at = next;
            continue;
        }
        std::optional<int> argument = ReadArgumentNumber(text, &next);
        // 0 for a '*' that takes the next argument.
        std::vector<int> starArguments;
        while (next < text.size() && std::strchr("-+#0'", text[next]) != nullptr)
            next++;
        // Reads a width or a precision. Star arguments are only collected here and are noted once
        // the conversion proves valid, so a stray leaves no trace in the argument table.
        auto readCount = [&]() {
            if (next < text.size() && text[next] == '*') {
                next++;
                starArguments.push_back(ReadArgumentNumber(text, &next).value_or(0));
                return;
            }
            while (next < text.size() && IsDigit(text[next]))
                next++;
        };
        readCount();
        if (next < text.size() && text[next] == '.') {
            next++;
            readCount();
        }
        std::string length;
        while (next < text.size() && std::strchr("hljztLq", text[next]) != nullptr &&
               length.size() < 2)
            length.push_back(text[next++]);
        const char* kind = next < text.size() ? ConversionClass(text[next]) : nullptr;
        if (kind == nullptr) {
            // The position stays on the percent sign, so scanning resumes right after it: "%5%d"
            // gives one stray and then the conversion "%d".
            fStrays++;
            continue;
        }
        std::string type = length.empty() ? std::string(kind) : length + " " + kind;
        // Stars take their arguments before the value does, as printf does: "%*d" reads argument 1
        // as the width and argument 2 as the number.
        for (int star : starArguments) {
            (star > 0 ? fNumbered : fUnnumbered) = true;
            NoteArgument(star > 0 ? star : fNext++, "int");
        }
        (argument ? fNumbered : fUnnumbered) = true;
        int position = argument ? *argument : fNext++;
        NoteArgument(position, type);
        fConversions.push_back({std::string(text.substr(start, next + 1 - start)), position, type});
        at = next;
    }
    fMixesNumbering = fNumbered && fUnnumbered;
    // For "%1$s %3$s" the second slot is still empty here, which counts as a gap.
    for (const std::string& type : fArgumentTypes) {
        if (type.empty())
            fArgumentGap = true;
    }
}

std::string FormatConversions::Describe() const
{
    if (fConversions.empty())
        return "none";
    std::string description;
    for (const Conversion& conversion : fConversions) {
        if (!description.empty())
            description += ' ';
        description += conversion.text;
    }
    return description;
}

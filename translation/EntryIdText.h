#pragma once

#include "platform/kernel/Types.h"

#include <optional>
#include <string>
#include <string_view>

// Entry IDs as the editor shows them, in the format its preferences pick: "%ld" of the
// signed value, or "0x%08lx".
class EntryIdText {
public:
    enum class Style { Decimal, Hexadecimal };

    static std::string Format(int32 id, Style style);
    // Reads either form back: an optionally signed decimal number, or "0x" followed by one
    // to eight hexadecimal digits. Anything else, or a number outside 32 bits, is nothing.
    static std::optional<int32> Parse(std::string_view text);
    // The format the user's editor is set to, from its preferences file; decimal, the
    // editor's own default, when there is none.
    static Style EditorStyle();
    // The style a command line names, "decimal" or "hex"; nothing for any other word.
    static std::optional<Style> StyleNamed(std::string_view name);
};

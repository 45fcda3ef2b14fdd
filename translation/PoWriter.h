#pragma once

#include "translation/PoCatalog.h"

#include <string>
#include <string_view>

// Writes a catalog as PO text that gettext's tools read: strings quoted with C escapes,
// a string with line breaks inside it split into one line per line of text.
class PoWriter {
public:
    static std::string Write(const PoCatalog& catalog);
    // The quoted form of one string, without the line splitting.
    static std::string Quote(std::string_view value);
};

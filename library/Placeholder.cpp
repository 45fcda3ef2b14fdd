/*
 * Expands a placeholder text in one pass over a shrinking view, building the result in a string
 * and returning it as a new copy.
 */
#include "library/Placeholder.h"

#include "client/EntryText.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kConversion = "%08x";
constexpr std::string_view kEscapedPercent = "%%";

} // namespace

char* FormatPlaceholder(const char* placeholder, int32 id)
{
    // Eight digits and the zero byte. The ID is converted to unsigned first, so -1 gives
    // "ffffffff".
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(uint32(id)));

    // Read left to right as printf would, so that "%%08x" is a percent sign and "08x".
    std::string_view text = placeholder;
    // With ID 42, "100%% %08x" becomes "100% 0000002a".
    std::string result;
    result.reserve(text.size() + 1);
    while (!text.empty()) {
        if (text.starts_with(kEscapedPercent)) {
            result += '%';
            text.remove_prefix(kEscapedPercent.size());
        } else if (text.starts_with(kConversion)) {
            result += digits;
            text.remove_prefix(kConversion.size());
        } else {
            result += text.front();
            text.remove_prefix(1);
        }
    }
    return CopyStoredText(result.data(), result.size());
}

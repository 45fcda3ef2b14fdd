#include "library/Placeholder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

namespace {

constexpr std::string_view kConversion = "%08x";
constexpr size_t kDigits = 8;

} // namespace

char* FormatPlaceholder(const char* placeholder, int32 id)
{
    std::string_view text = placeholder;
    size_t conversions = 0;
    for (size_t at = text.find(kConversion); at != std::string_view::npos;
         at = text.find(kConversion, at + kConversion.size()))
        conversions++;

    size_t size = text.size() + conversions * (kDigits - kConversion.size()) + 1;
    char* result = static_cast<char*>(std::malloc(size));
    if (result == nullptr)
        throw std::bad_alloc();
    char digits[kDigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(uint32(id)));

    char* out = result;
    while (!text.empty()) {
        size_t at = text.find(kConversion);
        size_t literal = at == std::string_view::npos ? text.size() : at;
        std::memcpy(out, text.data(), literal);
        out += literal;
        text.remove_prefix(literal);
        if (at != std::string_view::npos) {
            std::memcpy(out, digits, kDigits);
            out += kDigits;
            text.remove_prefix(kConversion.size());
        }
    }
    *out = '\0';
    return result;
}

#pragma once

#include <string_view>

// UTF-8 as the PO files' charset requires it: no overlong forms, no surrogates, nothing
// above U+10FFFF.
namespace Utf8 {

bool IsValid(std::string_view text);

} // namespace Utf8

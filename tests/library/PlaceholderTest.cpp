/*
 * Checks FormatPlaceholder against a table of placeholder, id and expected text.
 */
#include "library/Placeholder.h"
#include "platform/kernel/FreeDeleter.h"

#include <gtest/gtest.h>

TEST(Placeholder, SubstitutesOnlyTheIdConversion)
{
    struct Case {
        const char* placeholder;
        int32 id;
        const char* text;
    };
    // Pairs of percent signs are consumed from the left: in "%%%08x" the first two give one
    // percent sign and the rest is the conversion, so id 1 yields "%00000001".
    const Case cases[] = {
        {"0x%08x Unavailable", 42, "0x0000002a Unavailable"},
        {"0x%08x Unavailable", int32(0x80020003), "0x80020003 Unavailable"},
        {"%08x%08x", -1, "ffffffffffffffff"},
        {"%s%n", 42, "%s%n"},
        {"%%08x", 1, "%08x"},
        {"%%%08x 100%%", 1, "%00000001 100%"},
        {"%%%%08x", 1, "%%08x"},
        {"%08X %8x %08", 1, "%08X %8x %08"},
        {"", 1, ""},
    };
    for (const Case& placeholderCase : cases) {
        MallocPtr<char> text(FormatPlaceholder(placeholderCase.placeholder, placeholderCase.id));
        EXPECT_STREQ(text.get(), placeholderCase.text) << placeholderCase.placeholder;
    }
}

#include "editor/window/LumoraSider.h"

#include <gtest/gtest.h>

#include <climits>

// What a typed ID stands for; 0 is refused by the row header.
TEST(ConvertToIntTest, ReadsDecimalAndPrefixedHexadecimalWithinThirtyTwoBits)
{
    const struct
    {
        const char* text;
        int32 id;
    } cases[] = {
        {"26", 26},
        {"0x1a", 26},
        {"0x1A", 26},
        {"0x0000001a", 26},
        {"0x000000000000001a", 26}, // leading zeros are not significant
        {" -7", -7},
        {"12abc", 12},
        {"0x80000001", INT32_MIN + 1},
        {"0xffffffff", -1},
        {"0x", 0},
        {"0x1g", 0},
        {"0x100000001", 0}, // nine significant digits would wrap to 1
        {"word", 0},
        {"", 0},
        {nullptr, 0},
        {"4294967297", INT32_MAX}, // decimals saturate, never wrap to 1
        {"-99999999999", INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertToInt(c.text), c.id) << (c.text != nullptr ? c.text : "(null)");
}

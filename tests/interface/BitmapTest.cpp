/*
 * Checks how BBitmap lays out rows and converts pixels between 8-bit colour-map and 32-bit spaces,
 * and whether the system colour map agrees with the nearest-colour lookup. A last test compares
 * the main screen's frame with the size given to the harness.
 */
#include "platform/interface/Bitmap.h"
#include "platform/interface/ColorMap.h"
#include "platform/interface/Screen.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(BitmapTest, LayoutOfRows)
{
    struct Case {
        BRect bounds;
        color_space space;
        int32 bytesPerRow;
        int32 length;
    };
    // Bounds include both edges and 8-bit rows are padded to a multiple of four bytes: 0 to 4 is
    // five pixels, padded to 8, and two rows make 16. Ten 32-bit pixels take 40 bytes and need no
    // padding.
    const Case cases[] = {
        {{0, 0, 63, 63}, B_CMAP8, 64, 4096},
        {{0, 0, 4, 1}, B_CMAP8, 8, 16},
        {{0, 0, 0, 0}, B_CMAP8, 4, 4},
        {{0, 0, 9, 2}, B_RGB32, 40, 120},
        {{0, 0, 1, 1}, B_RGBA32, 8, 16},
    };
    for (const Case& test : cases) {
        BBitmap bitmap(test.bounds, test.space);
        ASSERT_EQ(bitmap.InitCheck(), B_OK);
        EXPECT_EQ(bitmap.Bounds(), test.bounds);
        EXPECT_EQ(bitmap.ColorSpace(), test.space);
        EXPECT_EQ(bitmap.BytesPerRow(), test.bytesPerRow);
        EXPECT_EQ(bitmap.BitsLength(), test.length);
        ASSERT_NE(bitmap.Bits(), nullptr);
    }
    EXPECT_EQ(BBitmap(BRect(), B_CMAP8).InitCheck(), B_BAD_VALUE);
    EXPECT_EQ(BBitmap(BRect(0, 0, 3, 3), B_NO_COLOR_SPACE).InitCheck(), B_BAD_VALUE);
}

TEST(BitmapTest, SetBitsCopiesAndConverts)
{
    BBitmap picture(BRect(0, 0, 63, 63), B_CMAP8);
    std::vector<uint8> bits(4096);
    for (size_t i = 0; i < bits.size(); i++)
        bits[i] = uint8(i % 251);
    picture.SetBits(bits.data(), 4096, 0, B_CMAP8);
    EXPECT_EQ(std::memcmp(picture.Bits(), bits.data(), 4096), 0);

    // Too much data stops at the end; an offset past it writes nothing.
    BBitmap small(BRect(0, 0, 3, 0), B_CMAP8);
    // Writing starts at byte 2 of a 4-byte bitmap, so two of the 4096 bytes fit: the source values
    // 1 and 2 land in bytes 2 and 3, and byte 1 stays 0.
    small.SetBits(bits.data() + 1, 4096, 2, B_CMAP8);
    EXPECT_EQ(static_cast<uint8*>(small.Bits())[1], 0);
    EXPECT_EQ(static_cast<uint8*>(small.Bits())[2], 1);
    EXPECT_EQ(static_cast<uint8*>(small.Bits())[3], 2);
    small.SetBits(bits.data(), 4, 10, B_CMAP8);

    // Colour-map indices become their colours in a 32-bit bitmap, and back.
    BBitmap colour(BRect(0, 0, 3, 0), B_RGB32);
    const uint8 indices[4] = {0, 215, 30, B_TRANSPARENT_MAGIC_CMAP8};
    colour.SetBits(indices, 4, 0, B_CMAP8);
    const color_map* map = system_colors();
    for (int32 x = 0; x < 3; x++) {
        rgb_color expected = map->color_list[indices[x]];
        rgb_color got = colour.ColorAt(x, 0);
        EXPECT_EQ(got.red, expected.red);
        EXPECT_EQ(got.green, expected.green);
        EXPECT_EQ(got.blue, expected.blue);
    }
    BBitmap back(BRect(0, 0, 3, 0), B_CMAP8);
    // Length and colour space describe the source, not the target: four 32-bit pixels are 16
    // bytes, which become four bytes here.
    back.SetBits(colour.Bits(), colour.BitsLength(), 0, B_RGB32);
    EXPECT_EQ(static_cast<uint8*>(back.Bits())[0], 0);
    EXPECT_EQ(static_cast<uint8*>(back.Bits())[1], 215);
    EXPECT_EQ(static_cast<uint8*>(back.Bits())[2], 30);
}

TEST(BitmapTest, TheSystemColourMap)
{
    const color_map* map = system_colors();
    EXPECT_EQ(map->color_list[0], make_color(0, 0, 0));
    EXPECT_EQ(map->color_list[215], make_color(255, 255, 255));
    // The entries checked here fit 36 * red + 6 * green + blue with steps from 0 to 5: 180 is full
    // red, and 180 + 30 + 5 = 215 is white.
    EXPECT_EQ(map->color_list[36 * 5], make_color(255, 0, 0));
    EXPECT_EQ(map->color_list[B_TRANSPARENT_MAGIC_CMAP8], B_TRANSPARENT_COLOR);
    for (int i = 0; i < 255; i++) {
        rgb_color color = map->color_list[i];
        // Colours are compared, not indices, so the lookup may name another entry that holds the
        // same colour.
        EXPECT_EQ(map->color_list[index_for_color(color)], color) << i;
    }
    EXPECT_NE(index_for_color(B_TRANSPARENT_COLOR), B_TRANSPARENT_MAGIC_CMAP8);
    EXPECT_EQ(index_for_color(make_color(250, 2, 3)), 36 * 5) << "nearest colour";
}

TEST(ScreenTest, MainScreenFrameStartsAtTheOrigin)
{
    ViewHarness harness(1280, 800);
    BScreen screen(B_MAIN_SCREEN_ID);
    ASSERT_TRUE(screen.IsValid());
    // Edges are inclusive, so 1280 pixels run from 0 to 1279; the inset below then gives 1279 -
    // 100 = 1179.
    EXPECT_EQ(screen.Frame(), BRect(0, 0, 1279, 799));
    BRect inset = screen.Frame();
    inset.InsetBy(100, 100);
    EXPECT_EQ(inset, BRect(100, 100, 1179, 699));
    EXPECT_FALSE(BScreen(screen_id{3}).IsValid());
}

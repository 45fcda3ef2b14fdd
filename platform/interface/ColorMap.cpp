/*
 * Builds the fixed 256-colour map once and finds the nearest index for a colour. The build fills
 * the colours first, then the table of 15-bit colours from them, and last the inversions, which
 * look up through both, so this order must stay. Both public functions work on the same shared
 * map.
 */
#include "platform/interface/ColorMap.h"

#include <memory>

namespace {

uint8 NearestIndex(const color_map* map, rgb_color color)
{
    // Exact colours of the map come back as their own index.
    for (int c = 0; c < 255; c++) {
        const rgb_color& entry = map->color_list[c];
        if (entry.red == color.red && entry.green == color.green && entry.blue == color.blue)
            return uint8(c);
    }
    // The table sees five bits a channel, so (216, 216, 216) becomes 27, 27, 27 and would give
    // grey 243; the search above is what returns its exact entry 248.
    return map->index_map[((color.red >> 3) << 10) | ((color.green >> 3) << 5) | (color.blue >> 3)];
}

color_map* BuildColorMap()
{
    auto* map = new color_map();
    map->id = 1;
    int index = 0;
    for (int r = 0; r < 6; r++)
        for (int g = 0; g < 6; g++)
            for (int b = 0; b < 6; b++)
                map->color_list[index++] = make_color(uint8(r * 51), uint8(g * 51), uint8(b * 51));
    for (int grey = 0; grey < 32; grey++) {
        uint8 level = uint8((grey * 255 + 15) / 31);
        map->color_list[index++] = make_color(level, level, level);
    }
    const rgb_color interfaceColors[7] = {
        make_color(216, 216, 216), make_color(232, 232, 232), make_color(184, 184, 184),
        make_color(96, 96, 96),    make_color(255, 255, 220), make_color(200, 200, 240),
        make_color(128, 0, 0),
    };
    for (const rgb_color& color : interfaceColors)
        map->color_list[index++] = color;
    map->color_list[B_TRANSPARENT_MAGIC_CMAP8] = B_TRANSPARENT_COLOR;

    for (int i = 0; i < 32768; i++) {
        int r = ((i >> 10) & 31) * 255 / 31;
        int g = ((i >> 5) & 31) * 255 / 31;
        int b = (i & 31) * 255 / 31;
        int best = 0;
        int bestDistance = 1 << 30;
        // Entry 255 is left out so that no opaque colour maps to the transparent index. The strict
        // comparison below keeps the lowest index on a tie.
        for (int c = 0; c < 255; c++) {
            const rgb_color& color = map->color_list[c];
            int dr = r - color.red, dg = g - color.green, db = b - color.blue;
            int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = c;
            }
        }
        map->index_map[i] = uint8(best);
    }
    for (int c = 0; c < 256; c++) {
        const rgb_color& color = map->color_list[c];
        map->inversion_map[c] = NearestIndex(map, 
            make_color(uint8(255 - color.red), uint8(255 - color.green), uint8(255 - color.blue)));
    }
    return map;
}

} // namespace

const color_map* system_colors()
{
    // Built on the first call; threads that arrive together wait for the one build.
    static const std::unique_ptr<color_map> map(BuildColorMap());
    return map.get();
}

uint8 index_for_color(rgb_color color)
{
    return NearestIndex(system_colors(), color);
}

#include "translation/MoCatalog.h"

#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

void Put32(std::string* data, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        data->push_back(char(value >> shift));
}

// A catalogue as gettext writes it: the header, the table of originals, the table of
// translations, then the texts.
std::string Catalogue(const std::vector<std::pair<std::string, std::string>>& messages)
{
    const uint32_t count = uint32_t(messages.size());
    std::string header, texts;
    uint32_t textStart = 28 + 16 * count;
    std::string originals, translations;
    for (int pass = 0; pass < 2; pass++) {
        for (const auto& [original, translation] : messages) {
            const std::string& text = pass == 0 ? original : translation;
            Put32(pass == 0 ? &originals : &translations, uint32_t(text.size()));
            Put32(pass == 0 ? &originals : &translations, textStart + uint32_t(texts.size()));
            texts += text + '\0';
        }
    }
    Put32(&header, 0x950412de);
    Put32(&header, 0);
    Put32(&header, count);
    Put32(&header, 28);
    Put32(&header, 28 + 8 * count);
    Put32(&header, 0);
    Put32(&header, 0);
    return header + originals + translations + texts;
}

} // namespace

TEST(MoCatalogTest, FindsTranslationsAndRefusesBrokenFiles)
{
    TempTree tree;
    const std::string good =
        Catalogue({{"Arabic", "العربية"}, {"German", "Deutsch"}, {"Thai", ""}});
    tree.WriteFile("good.mo", good);
    const MoCatalog catalog(tree.Path("good.mo"));
    ASSERT_TRUE(catalog.IsLoaded());
    EXPECT_EQ(catalog.Translate("Arabic"), "العربية");
    EXPECT_EQ(catalog.Translate("German"), "Deutsch");
    EXPECT_EQ(catalog.Translate("Thai"), std::nullopt) << "an empty translation is none";
    EXPECT_EQ(catalog.Translate("French"), std::nullopt);
    EXPECT_EQ(catalog.Translate("Germa"), std::nullopt);

    // Every cut of the file reads as no catalogue or leaves out what lies past the cut,
    // and never reads past the end.
    for (size_t size = 0; size < good.size(); size++) {
        tree.WriteFile("cut.mo", good.substr(0, size));
        const MoCatalog cut(tree.Path("cut.mo"));
        const std::optional<std::string_view> german = cut.Translate("German");
        EXPECT_TRUE(!german || *german == "Deutsch") << size;
    }

    std::string huge = good;
    huge[8] = char(0xff); // a count far past the end of the file
    tree.WriteFile("huge.mo", huge);
    EXPECT_FALSE(MoCatalog(tree.Path("huge.mo")).IsLoaded());
    std::string wild = good;
    wild[28 + 7] = char(0x7f); // the first original's text far outside the file
    tree.WriteFile("wild.mo", wild);
    EXPECT_EQ(MoCatalog(tree.Path("wild.mo")).Translate("Arabic"), std::nullopt);
    tree.WriteFile("text.mo", "not a catalogue at all, just text");
    EXPECT_FALSE(MoCatalog(tree.Path("text.mo")).IsLoaded());
    EXPECT_FALSE(MoCatalog(tree.Path("missing.mo")).IsLoaded());
}

// The editor's settings file "lumora_editor", read and written as real files in a
// private home folder.

#include "editor/app/EditorPreferences.h"
#include "platform/kernel/Errors.h"
#include "platform/kernel/FreeDeleter.h"
#include "platform/storage/File.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StorageDefs.h"
#include "tests/support/TempTree.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The resource types are spelled out here, apart from the class under test, so a changed type in
// EditorPreferences makes these tests fail instead of following along.
constexpr type_code kOpenDirectory = FourCC("podr");
constexpr type_code kSaveDirectory = FourCC("psdr");
constexpr type_code kFormat = FourCC("pfmt");
constexpr type_code kHighlight = FourCC("phil");
constexpr type_code kSelection = FourCC("psel");

using Bytes = std::vector<uint8>;

// Directories are stored as C strings with their closing zero. The iterators of a std::string
// leave that byte out, so it is added here; a path without it counts as damaged.
Bytes Terminated(const std::string& text)
{
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

class EditorPreferencesTest : public ::testing::Test {
protected:
    // The environment points into the temporary tree, so Read and Write work on the settings file
    // there. The two directories are really made, because a stored path to a missing folder is
    // refused on reading.
    void SetUp() override
    {
        fTree.PointEnvironmentHere();
        fTree.MakeFolder("home/.config");
        fOpen = fTree.MakeFolder("home/dictionaries");
        fSave = fTree.MakeFolder("home/saved");
    }

    std::string FilePath() const { return fTree.Path("home/.config/lumora_editor"); }

    // A preferences file holding exactly these resources, ID 1 each.
    void WriteFile(const std::vector<std::pair<type_code, Bytes>>& resources)
    {
        // Erasing the old contents matters to tests that write several times: a resource from an
        // earlier round cannot linger.
        BFile file(FilePath().c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
        ASSERT_EQ(file.InitCheck(), B_OK);
        BResources map(&file, true);
        for (const auto& [type, data] : resources)
            ASSERT_EQ(map.AddResource(type, 1, data.data(), data.size()), B_OK);
        // AddResource changes just the map in memory, and Sync puts it into the file. A failed
        // ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(map.Sync(), B_OK);
    }

    std::vector<std::pair<type_code, Bytes>> WholeFile() const
    {
        // The order matters: tests change an entry by its index, 0 for the open directory, 1 for
        // the save directory, 2 for the format, 3 for the highlight and 4 for the selection
        // colour. The format is an int32 with its low byte first, so {1, 0, 0, 0} is 1, the value
        // of kHexadecimal.
        return {{kOpenDirectory, Terminated(fOpen)},
                {kSaveDirectory, Terminated(fSave)},
                {kFormat, {1, 0, 0, 0}},
                {kHighlight, {10, 20, 30, 40}},
                {kSelection, {50, 60, 70, 80}}};
    }

    // The stored bytes of one resource; nothing when it is missing.
    std::optional<Bytes> Stored(type_code type)
    {
        BFile file(FilePath().c_str(), B_READ_ONLY);
        BResources map(&file, false);
        size_t size = 0;
        // FindResource hands out a malloc'ed copy, which the caller has to free; MallocPtr does
        // that on both ways out.
        MallocPtr<uint8> data(static_cast<uint8*>(map.FindResource(type, 1, &size)));
        if (data == nullptr)
            return std::nullopt;
        return Bytes(data.get(), data.get() + size);
    }

    TempTree fTree;
    std::string fOpen;
    std::string fSave;
};

TEST_F(EditorPreferencesTest, FirstRunGivesTheDefaultsAndAsksForAWrite)
{
    EditorPreferences preferences = EditorPreferences::Read();
    EXPECT_EQ(preferences.openDirectory, "");
    EXPECT_EQ(preferences.saveDirectory, "");
    EXPECT_FALSE(preferences.entryIdFormat.has_value());
    // The colours are given as numbers here, so a change to the default constants shows up in this
    // test; later tests compare with the constants themselves.
    EXPECT_EQ(preferences.highlightColor, make_color(255, 255, 70, 0));
    EXPECT_EQ(preferences.selectionColor, make_color(255, 255, 220, 0));
    EXPECT_FALSE(preferences.complete);
}

TEST_F(EditorPreferencesTest, WhatIsWrittenIsReadBackWhole)
{
    EditorPreferences written;
    written.openDirectory = fOpen;
    written.saveDirectory = fSave;
    written.entryIdFormat = EditorPreferences::kHexadecimal;
    written.highlightColor = make_color(1, 2, 3, 4);
    written.selectionColor = make_color(5, 6, 7, 8);
    ASSERT_EQ(written.Write(), B_OK);

    // The layout other programs and earlier versions read.
    EXPECT_EQ(Stored(kOpenDirectory), Terminated(fOpen));
    EXPECT_EQ(Stored(kSaveDirectory), Terminated(fSave));
    EXPECT_EQ(Stored(kFormat), (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(Stored(kHighlight), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(Stored(kSelection), (Bytes{5, 6, 7, 8}));

    EditorPreferences read = EditorPreferences::Read();
    EXPECT_EQ(read.openDirectory, fOpen);
    EXPECT_EQ(read.saveDirectory, fSave);
    EXPECT_EQ(read.entryIdFormat, EditorPreferences::kHexadecimal);
    EXPECT_EQ(read.highlightColor, make_color(1, 2, 3, 4));
    EXPECT_EQ(read.selectionColor, make_color(5, 6, 7, 8));
    EXPECT_TRUE(read.complete);
}

TEST_F(EditorPreferencesTest, OnlyAFormatKeepsItAndDefaultsTheRest)
{
    WriteFile({{kFormat, {1, 0, 0, 0}}});
    EditorPreferences read = EditorPreferences::Read();
    EXPECT_EQ(read.entryIdFormat, EditorPreferences::kHexadecimal);
    EXPECT_EQ(read.openDirectory, "");
    EXPECT_EQ(read.saveDirectory, "");
    EXPECT_EQ(read.highlightColor, EditorPreferences::kDefaultHighlight);
    // One readable setting is not enough: complete stays false while any of the others is missing.
    EXPECT_FALSE(read.complete);
}

TEST_F(EditorPreferencesTest, ADirectoryIsTheFolderALinkLeadsTo)
{
    ASSERT_EQ(symlink(fOpen.c_str(), fTree.Path("home/link").c_str()), 0);
    std::vector<std::pair<type_code, Bytes>> resources = WholeFile();
    // Index 0 is the open directory. The link's path is stored, yet the folder it points to is
    // expected back.
    resources[0].second = Terminated(fTree.Path("home/link"));
    WriteFile(resources);
    EXPECT_EQ(EditorPreferences::Read().openDirectory, fOpen);
}

// Each damaged value gives the default for itself alone; the other four stay as stored.
TEST_F(EditorPreferencesTest, EachDamagedValueFallsBackAlone)
{
    fTree.WriteFile("home/plain-file", "not a folder");
    Bytes unterminated(fSave.begin(), fSave.end());
    Bytes inner = Terminated(fSave);
    // The zero at index 3 ends the C string after three bytes while the resource goes on, so the
    // string's length no longer fits the resource's size.
    inner[3] = 0;
    struct Case {
        const char* what;
        size_t slot;
        Bytes data;
    };
    // Two bytes are too few for an int32 format; {7, 0, 0, 0} reads as 7 and four 0xff bytes as
    // -1, neither of which is a known format. The lone terminator is a well-formed but empty path.
    const std::vector<Case> cases = {
        {"an empty open directory", 0, {}},
        {"a lone terminator", 0, {0}},
        {"an unterminated save directory", 1, unterminated},
        {"a terminator inside the path", 1, inner},
        {"a relative path", 0, Terminated("home/dictionaries")},
        {"a folder that no longer exists", 0, Terminated(fTree.Path("home/gone"))},
        {"a file, not a folder", 1, Terminated(fTree.Path("home/plain-file"))},
        {"a short format", 2, {1, 0}},
        {"a format that is neither", 2, {7, 0, 0, 0}},
        {"a negative format", 2, {0xff, 0xff, 0xff, 0xff}},
        {"a short highlight colour", 3, {1, 2, 3}},
        {"an empty selection colour", 4, {}},
    };
    for (const Case& damage : cases) {
        SCOPED_TRACE(damage.what);
        // A fresh whole set in each round keeps the damage to one slot, so any other value that
        // changes is a failure.
        std::vector<std::pair<type_code, Bytes>> resources = WholeFile();
        resources[damage.slot].second = damage.data;
        WriteFile(resources);

        EditorPreferences read = EditorPreferences::Read();
        EXPECT_FALSE(read.complete);
        EXPECT_EQ(read.openDirectory, damage.slot == 0 ? "" : fOpen);
        EXPECT_EQ(read.saveDirectory, damage.slot == 1 ? "" : fSave);
        // A damaged format leaves the optional empty, so a caller can tell "not stored" from
        // either format. The 1 is what WholeFile stores.
        EXPECT_EQ(read.entryIdFormat,
                  damage.slot == 2 ? std::nullopt : std::optional<int32>(1));
        EXPECT_EQ(read.highlightColor, damage.slot == 3 ? EditorPreferences::kDefaultHighlight
                                                         : make_color(10, 20, 30, 40));
        EXPECT_EQ(read.selectionColor, damage.slot == 4 ? EditorPreferences::kDefaultSelection
                                                         : make_color(50, 60, 70, 80));
    }
}

TEST_F(EditorPreferencesTest, LongerValuesUseTheirFirstBytes)
{
    std::vector<std::pair<type_code, Bytes>> resources = WholeFile();
    // Only the first four bytes count: the format reads as 0, which is kDecimal, and the trailing
    // nines are ignored, as is the fifth colour byte 99. Extra length is not damage, so complete
    // stays true.
    resources[2].second = {0, 0, 0, 0, 9, 9};
    resources[3].second = {10, 20, 30, 40, 99};
    WriteFile(resources);
    EditorPreferences read = EditorPreferences::Read();
    EXPECT_EQ(read.entryIdFormat, EditorPreferences::kDecimal);
    EXPECT_EQ(read.highlightColor, make_color(10, 20, 30, 40));
    EXPECT_TRUE(read.complete);
}

TEST_F(EditorPreferencesTest, AFileThatIsNoResourceFileGivesTheDefaults)
{
    // An empty file, a text that merely contains the type names, and bytes of 0xff, which turn any
    // count or offset read from them into an extreme value. Read has to get through each and give
    // defaults.
    for (const std::string& contents : {std::string(), std::string("podr psdr pfmt garbage"),
                                        std::string(64, '\xff')}) {
        fTree.WriteFile("home/.config/lumora_editor", contents);
        EditorPreferences read = EditorPreferences::Read();
        EXPECT_FALSE(read.complete);
        EXPECT_EQ(read.openDirectory, "");
        EXPECT_FALSE(read.entryIdFormat.has_value());
        EXPECT_EQ(read.selectionColor, EditorPreferences::kDefaultSelection);
    }
}

TEST_F(EditorPreferencesTest, WritingReplacesTheFileAndNeverTruncatesItInPlace)
{
    WriteFile(WholeFile());
    std::vector<uint8> before = fTree.ReadFile("home/.config/lumora_editor");
    // A reader that has the old file open keeps reading the whole old file.
    int reader = open(FilePath().c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);

    EditorPreferences written;
    written.openDirectory = fSave;
    written.saveDirectory = fSave;
    written.entryIdFormat = EditorPreferences::kDecimal;
    ASSERT_EQ(written.Write(), B_OK);

    // The buffer has one byte to spare, so a file that had grown would give a larger count than
    // before instead of passing unnoticed.
    std::vector<uint8> old(before.size() + 1);
    ssize_t got = pread(reader, old.data(), old.size(), 0);
    close(reader);
    ASSERT_EQ(got, ssize_t(before.size()));
    old.resize(size_t(got));
    EXPECT_EQ(old, before);
    EXPECT_EQ(EditorPreferences::Read().openDirectory, fSave);
    // Nothing else may be left in the folder, such as a temporary file used for the replacement.
    EXPECT_EQ(fTree.List("home/.config"), std::vector<std::string>{"lumora_editor"});
}

TEST_F(EditorPreferencesTest, WritingMakesAMissingSettingsFolder)
{
    fTree.Remove("home/.config");
    // The folder made by SetUp is gone, so Write has to create it. The format is left unset, which
    // must not make the write fail either.
    EditorPreferences written;
    written.openDirectory = fOpen;
    written.saveDirectory = fOpen;
    ASSERT_EQ(written.Write(), B_OK);
    EXPECT_EQ(EditorPreferences::Read().openDirectory, fOpen);
}

TEST_F(EditorPreferencesTest, ASettingsFolderThatIsAFileFailsTheWrite)
{
    fTree.Remove("home/.config");
    // A plain file takes the folder's name, so the settings file cannot be created beneath it.
    // Write must report that, Read must still give defaults, and the file in the way must keep its
    // contents.
    fTree.WriteFile("home/.config", "in the way");
    EditorPreferences written;
    written.openDirectory = fOpen;
    written.saveDirectory = fOpen;
    EXPECT_NE(written.Write(), B_OK);
    EXPECT_EQ(EditorPreferences::Read().openDirectory, "");
    std::vector<uint8> kept = fTree.ReadFile("home/.config");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "in the way");
}

} // namespace

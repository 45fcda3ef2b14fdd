/*
 * Checks that a save is all or nothing when the editor is killed in the middle of it. One save is
 * first run to its end under trace to count its system calls; each round then starts a new save,
 * kills it at a random call and reads the file back. The label in the entries' texts tells which
 * version is on disk, and that version is what the next round starts from.
 */
#include "editor/app/LuDictionary.h"
#include "platform/kernel/Errors.h"
#include "platform/storage/Entry.h"
#include "platform/storage/Node.h"
#include "platform/storage/NodeInfo.h"
#include "platform/storage/StagedFile.h"
#include "platform/storage/StorageDefs.h"
#include "tests/support/TempTree.h"
#include "tests/support/TracedProcess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

constexpr int32 kEntries = 10000;

// The editor saving a document of 10,000 entries whose texts all carry the version's label.
bool SaveVersion(const std::string& path, const std::string& label)
{
    LuDictionary document("English", 0x656E6700);
    // IDs start at 1 because a save refuses an entry with ID 0.
    for (int32 id = 1; id <= kEntries; id++)
        document.GetEntryList()->push_back(std::make_unique<LumoraEntry>(
            id, (label + " " + std::to_string(id)).c_str(), &document));
    document.SetFileRef(new BEntry(path.c_str()));
    return document.Save().outcome == SaveResult::kClean;
}

// The label every entry of the file carries, or "" when the file is not one whole version.
std::string VersionOf(const std::string& path)
{
    BNode node(path.c_str());
    char type[B_MIME_TYPE_LENGTH] = {};
    // The file type is checked before the content, so a file with every entry but without its type
    // mark does not count as a whole version.
    if (BNodeInfo(&node).GetType(type) != B_OK ||
        std::strcmp(type, "application/x-vnd.Corvane-LumoraDict") != 0)
        return "";
    LuDictionary stored(new BEntry(path.c_str()));
    const EntryList& entries = *stored.GetEntryList();
    if (entries.size() != size_t(kEntries))
        return "";
    const std::string first = entries.front()->Text();
    // From "new 1" the label is "new", and entry 5 must then read "new 5"; an "old 5" among them
    // means a mixture and gives "".
    const std::string label = first.substr(0, first.find(' '));
    for (const auto& entry : entries) {
        if (entry->Text() != label + " " + std::to_string(entry->GetID()))
            return "";
    }
    return label;
}

} // namespace

// The editor killed at 50 points of a save, chosen at random among its system calls: the
// file is always the old version or the new one, and a folder walk sees nothing else.
TEST(LuDictionaryCrashTest, AnEditorKilledDuringASaveLeavesTheOldOrTheNewVersion)
{
    TempTree tree;
    const std::string path = tree.Path("English");
    ASSERT_TRUE(SaveVersion(path, "old"));
    int calls = 0;
    {
        TracedProcess editor([&] { return SaveVersion(path, "new"); });
        ASSERT_TRUE(editor.Started());
        // This save runs undisturbed, so the count covers all its system calls and the file ends
        // as "new".
        while (editor.RunToNextCall())
            calls++;
        ASSERT_TRUE(editor.ExitedNormally());
    }
    ASSERT_EQ(VersionOf(path), "new");
    // The rounds draw from 0 to calls - 1, a range that needs at least one call.
    ASSERT_GT(calls, 1);

    // The fixed seed repeats the same sequence of random numbers on each run.
    std::mt19937 random(12);
    std::string current = "new";
    int killedOld = 0;
    int killedNew = 0;
    for (int round = 0; round < 50; round++) {
        const int point = std::uniform_int_distribution<int>(0, calls - 1)(random);
        SCOPED_TRACE("killed before system call " + std::to_string(point));
        const std::string next = current == "old" ? "new" : "old";
        TracedProcess editor([&] { return SaveVersion(path, next); });
        ASSERT_TRUE(editor.Started());
        bool stopped = true;
        // The loop runs point + 1 times: point 0 stops at the first call and point 3 at the
        // fourth. A save that ends earlier clears the flag and is not killed.
        for (int call = 0; call <= point && stopped; call++)
            stopped = editor.RunToNextCall();
        if (stopped)
            editor.Kill();
        const std::string seen = VersionOf(path);
        ASSERT_TRUE(seen == current || seen == next) << "the file is neither version";
        (seen == current ? killedOld : killedNew)++;
        for (const std::string& name : tree.List("")) {
            if (name != "English") {
                EXPECT_TRUE(StagedFile::IsStagedName(name)) << name;
                // A staged file left by the killed save is allowed, but it is removed so that the
                // next round's listing shows that round's leftovers alone.
                tree.Remove(name);
            }
        }
        // After a kill that left the old version, the next round tries to write the same new label
        // again.
        current = seen;
    }
    RecordProperty("systemCalls", calls);
    RecordProperty("killedWithTheOldVersion", killedOld);
    RecordProperty("killedWithTheNewVersion", killedNew);
    // Kills that left the new version are recorded but not demanded, since the random points need
    // not fall after the file was replaced.
    EXPECT_GT(killedOld, 0);
}

// Many threads of one program look up while another process rewrites the dictionary: no
// answer is torn or mixed, and once the writer is done every thread sees its last text.

#include "library/lumora.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestDictionary.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int32 kGerman = 0x64657500;
constexpr int32 kSave = int32(0x80020003);

TestDictionary German(const std::string& save)
{
    TestDictionary dictionary;
    dictionary.name = "Deutsch";
    dictionary.code = kGerman;
    dictionary.Entry(kSave, save);
    return dictionary;
}

// Replaces the dictionary as an editor's save does: a new file renamed over the old.
void Replace(const TempTree& tree, const std::string& save)
{
    WriteDictionaryFile(tree.Path("next"), German(save));
    fs::rename(tree.Path("next"), tree.Path("sysroot/etc/xdg/Lumora/10-deutsch"));
}

} // namespace

TEST(LookupThreadsTest, ReadersNeverSeeATornOrStaleText)
{
    TempTree tree;
    tree.PointEnvironmentHere();
    tree.MakeFolder("sysroot/etc/xdg/Lumora");
    tree.MakeFolder("home/.config");
    Replace(tree, "Speichern");
    char first[64];
    ASSERT_STREQ(get_entry(kSave, kGerman, first, sizeof first), "Speichern");

    // The writer is another process, forked before any thread starts.
    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        for (int round = 0; round < 300; round++)
            Replace(tree, round % 2 == 0 ? "Sichern" : "Ablegen");
        Replace(tree, "Zuletzt");
        _exit(0);
    }

    const std::set<std::string> possible = {"Speichern", "Sichern", "Ablegen", "Zuletzt"};
    std::atomic<bool> writerDone = false;
    std::atomic<int> wrong = 0;
    std::atomic<int> stale = 0;
    std::vector<std::thread> readers;
    for (int thread = 0; thread < 6; thread++) {
        readers.emplace_back([&, thread] {
            char buffer[64];
            while (!writerDone) {
                // Half the threads ask with a buffer, half for a text of their own.
                if (thread % 2 == 0) {
                    const char* text = get_entry(kSave, kGerman, buffer, sizeof buffer);
                    if (text == nullptr || !possible.contains(text))
                        wrong++;
                } else {
                    char* text = get_entry(kSave, kGerman, nullptr, 0);
                    if (text == nullptr || !possible.contains(text))
                        wrong++;
                    std::free(text);
                }
            }
            const char* last = get_entry(kSave, kGerman, buffer, sizeof buffer);
            if (last == nullptr || std::string(last) != "Zuletzt")
                stale++;
        });
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    writerDone = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(stale, 0);
}

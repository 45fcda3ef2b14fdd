// The real install, staged with DESTDIR as the main job does it: dictionaries land where
// the library looks and carry their type, and the installed sample program runs.

#include "platform/kernel/Errors.h"
#include "platform/storage/Node.h"
#include "platform/storage/NodeInfo.h"
#include "platform/storage/StorageDefs.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempTree.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string TypeOf(const std::string& path)
{
    BNode node(path.c_str());
    char type[B_MIME_TYPE_LENGTH];
    if (BNodeInfo(&node).GetType(type) != B_OK)
        return "(no type)";
    return type;
}

TEST(InstallTest, StagedInstallPlacesAndMarksTheDictionaries)
{
    TempTree tree;
    tree.PointEnvironmentHere();
    std::string stage = tree.Path("stage");
    ProgramResult install;
    {
        ScopedVariable destdir("DESTDIR", stage);
        install = RunProgram({LUMORA_CMAKE, "--install", LUMORA_BUILD_TREE, "--prefix", "/usr"});
    }
    ASSERT_EQ(install.exitCode, 0) << install.output << install.errors;

    const char* const dictionaryType = "application/x-vnd.Corvane-LumoraDict";
    EXPECT_EQ(tree.List("stage/etc/xdg/Lumora"),
              (std::vector<std::string>{"00-English", "10-Deutsch", "10-Francais"}));
    for (const char* name : {"00-English", "10-Deutsch", "10-Francais"})
        EXPECT_EQ(TypeOf(stage + "/etc/xdg/Lumora/" + name), dictionaryType) << name;
    EXPECT_EQ(TypeOf(stage + "/usr/lib/lumora-sample/Lumora/Deutsch"), dictionaryType);
    for (const char* tool : {"lumora-rc", "lumora-dump", "lumora-settype"})
        EXPECT_EQ(access((stage + "/usr/bin/" + tool).c_str(), X_OK), 0) << tool;
    // The library is the settings program too, started from the desktop's menu.
    EXPECT_EQ(access((stage + "/usr/lib/lumora.so").c_str(), X_OK), 0);
    // Its window code, in a module of its own beside it, where it looks when run.
    EXPECT_TRUE(tree.Exists("stage/usr/lib/lumora/lumora-settings.so"));
    std::vector<unsigned char> entry =
        tree.ReadFile("stage/usr/share/applications/lumora-settings.desktop");
    EXPECT_NE(std::string(entry.begin(), entry.end()).find("\nExec=/usr/lib/lumora.so\n"),
              std::string::npos);
    EXPECT_TRUE(tree.Exists("stage/usr/share/icons/hicolor/scalable/apps/lumora-settings.svg"));

    // The staged tree stands in for the system folders.
    ScopedVariable sysroot("LUMORA_SYSROOT", stage);
    ProgramResult sample = RunProgram({stage + "/usr/lib/lumora-sample/lumora-sample"});
    EXPECT_EQ(sample.exitCode, 0) << sample.output << sample.errors;
    EXPECT_NE(sample.output.find("Installed languages: 3"), std::string::npos) << sample.output;
    EXPECT_NE(sample.output.find("Diesen Eintrag gibt es nur im deutschen"), std::string::npos)
        << sample.output;
}

} // namespace

#include "platform/kernel/Errors.h"
#include "platform/kernel/FreeDeleter.h"
#include "platform/kernel/TypeConstants.h"
#include "platform/storage/AtomicReplace.h"
#include "platform/storage/StagedFile.h"
#include "platform/storage/Directory.h"
#include "platform/storage/Entry.h"
#include "platform/storage/File.h"
#include "platform/storage/Node.h"
#include "platform/storage/NodeInfo.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StorageDefs.h"
#include "tests/support/TempTree.h"
#include "tests/support/TracedProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A writer process is killed at many points of a save, or made to fail a write, and the
// file must then read as the old version or the new one and nothing else.
//
// Sections: the two versions, the writer processes, kills across a save, failing writes.

namespace {

constexpr uint32 kWholeFileWriter = B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE;
constexpr char kDictionaryType[] = "application/x-vnd.Corvane-LumoraDict";
constexpr char kFileName[] = "dict";


// One version of the file: a label and a payload large enough that a save takes a while.
struct Version
{
    std::string label;
    std::vector<uint8> payload;
};

Version MakeVersion(const std::string& label, size_t size, uint32 seed)
{
    Version version{label, std::vector<uint8>(size)};
    uint32 state = seed;
    for (uint8& byte : version.payload) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = uint8(state);
    }
    return version;
}

// Saves the way every writer of whole files does: erase, clobber, add, write on
// destruction, then set the file type.
status_t Save(const std::string& path, const Version& version)
{
    BFile file(path.c_str(), kWholeFileWriter);
    if (file.InitCheck() != B_OK)
        return file.InitCheck();
    auto resources = std::make_unique<BResources>(&file, true);
    if (resources->InitCheck() != B_OK)
        return resources->InitCheck();
    resources->AddResource(B_STRING_TYPE, 0, version.label.c_str(), version.label.size() + 1);
    resources->AddResource(B_RAW_TYPE, 1, version.payload.data(), version.payload.size());
    status_t status = resources->Sync();
    resources.reset();
    if (status != B_OK)
        return status;
    ssize_t written =
        file.WriteAttr("BEOS:TYPE", B_STRING_TYPE, 0, kDictionaryType, sizeof kDictionaryType);
    return written < 0 ? status_t(written) : B_OK;
}

// The index of the version the file holds exactly, type included; -1 for anything else.
int ReadVersion(const std::string& path, const Version (&versions)[2])
{
    BFile file(path.c_str(), B_READ_ONLY);
    BResources resources(&file);
    if (resources.InitCheck() != B_OK || resources.Map().Resources().size() != 2)
        return -1;
    BNode node(path.c_str());
    char type[B_MIME_TYPE_LENGTH];
    if (BNodeInfo(&node).GetType(type) != B_OK || std::strcmp(type, kDictionaryType) != 0)
        return -1;
    size_t labelLength = 0;
    size_t payloadLength = 0;
    std::unique_ptr<char, FreeDeleter> label(
        static_cast<char*>(resources.FindResource(B_STRING_TYPE, 0, &labelLength)));
    std::unique_ptr<uint8, FreeDeleter> payload(
        static_cast<uint8*>(resources.FindResource(B_RAW_TYPE, 1, &payloadLength)));
    if (label == nullptr || payload == nullptr)
        return -1;
    for (int index = 0; index < 2; index++) {
        const Version& version = versions[index];
        if (labelLength == version.label.size() + 1 &&
            std::strcmp(label.get(), version.label.c_str()) == 0 &&
            payloadLength == version.payload.size() &&
            std::memcmp(payload.get(), version.payload.data(), payloadLength) == 0)
            return index;
    }
    return -1;
}

// A forked writer that reports what its save returned.
class Writer
{
public:
    // `prepare` runs in the child before it saves, e.g. to lower its limits.
    template <typename Prepare>
    Writer(const std::string& path, const Version& version, Prepare prepare)
    {
        int result[2];
        if (pipe2(result, O_CLOEXEC) != 0)
            return;
        fPid = fork();
        if (fPid == 0) {
            close(result[0]);
            prepare();
            status_t status = Save(path, version);
            if (write(result[1], &status, sizeof status) != ssize_t(sizeof status))
                _exit(3);
            // Leaves at once: nothing of the test program's own must run in the child.
            _exit(status == B_OK ? 0 : 1);
        }
        close(result[1]);
        fResult = result[0];
    }
    ~Writer()
    {
        if (fPid > 0) {
            kill(fPid, SIGKILL);
            waitpid(fPid, nullptr, 0);
        }
        if (fResult >= 0)
            close(fResult);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    bool Started() const { return fPid > 0; }

    // The status the save returned, when the writer lived to report it; then it has ended.
    std::optional<status_t> Result()
    {
        status_t status = 0;
        ssize_t got;
        do {
            got = read(fResult, &status, sizeof status);
        } while (got < 0 && errno == EINTR);
        if (fPid > 0 && waitpid(fPid, nullptr, 0) == fPid)
            fPid = -1;
        if (got != ssize_t(sizeof status))
            return std::nullopt;
        return status;
    }

private:
    pid_t fPid = -1;
    int fResult = -1;
};

// Whether the folder's file system makes unnamed files, which a save then uses.
bool UnnamedFilesWork(const std::string& folder)
{
    int descriptor = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    close(descriptor);
    return true;
}

// Names in the folder other than the file itself.
std::vector<std::string> Strays(const TempTree& tree)
{
    std::vector<std::string> strays;
    for (const std::string& name : tree.List(""))
        if (name != kFileName)
            strays.push_back(name);
    return strays;
}

// What a folder walk finds: the file only, whatever a killed writer left.
std::vector<std::string> Walked(const TempTree& tree)
{
    std::vector<std::string> paths;
    BDirectory folder(tree.Root().c_str());
    BEntry entry;
    while (folder.GetNextEntry(&entry, true) == B_OK)
        paths.push_back(entry.PathName());
    return paths;
}

} // namespace

TEST(SaveCrashTest, KilledWriterLeavesTheOldFileOrTheNew)
{
    TempTree tree;
    const std::string path = tree.Path(kFileName);
    const Version versions[2] = {MakeVersion("old version", 256 << 10, 1),
                                 MakeVersion("new version", 256 << 10, 2)};
    ASSERT_EQ(Save(path, versions[0]), B_OK);

    // The system calls of an undisturbed save: a kill lands before each of them in turn.
    int calls = 0;
    {
        TracedProcess writer([&] { return Save(path, versions[1]) == B_OK; });
        ASSERT_TRUE(writer.Started());
        while (writer.RunToNextCall())
            calls++;
        ASSERT_TRUE(writer.ExitedNormally());
    }
    int current = 1;
    ASSERT_EQ(ReadVersion(path, versions), current);
    ASSERT_TRUE(Strays(tree).empty());
    ASSERT_GT(calls, 0);

    const bool unnamedFiles = UnnamedFilesWork(tree.Root());
    int beforeTheRename = 0;
    int midSave = 0;
    int afterTheRename = 0;
    int leftovers = 0;
    for (int point = 0; point < calls; point++) {
        SCOPED_TRACE("killed before system call " + std::to_string(point));
        const int oldVersion = current;
        const int newVersion = 1 - current;
        TracedProcess writer([&] { return Save(path, versions[newVersion]) == B_OK; });
        ASSERT_TRUE(writer.Started());
        bool stopped = true;
        for (int call = 0; call <= point && stopped; call++)
            stopped = writer.RunToNextCall();
        if (stopped) {
            // Frozen somewhere in the save: a reader now sees one version or the other.
            int seen = ReadVersion(path, versions);
            ASSERT_TRUE(seen == oldVersion || seen == newVersion);
            if (!Strays(tree).empty()) {
                midSave++;
                // Named only for the rename that follows at once.
                if (unnamedFiles) {
                    EXPECT_TRUE(writer.AtRename()) << "system call " << writer.CallNumber();
                }
            } else if (seen == oldVersion) {
                beforeTheRename++;
            } else {
                afterTheRename++;
            }
            writer.Kill();
            EXPECT_TRUE(writer.Killed());
        } else {
            // A save may make a call or two fewer than the measured one.
            EXPECT_TRUE(writer.ExitedNormally());
        }

        int seen = ReadVersion(path, versions);
        ASSERT_TRUE(seen == oldVersion || seen == newVersion) << "the file is neither version";
        EXPECT_EQ(Walked(tree), std::vector<std::string>{path});
        for (const std::string& stray : Strays(tree)) {
            EXPECT_TRUE(StagedFile::IsStagedName(stray)) << stray;
            tree.Remove(stray);
            leftovers++;
        }
        current = seen;
    }
    RecordProperty("systemCalls", calls);
    RecordProperty("killedBeforeTheRename", beforeTheRename);
    RecordProperty("killedMidSave", midSave);
    RecordProperty("killedAfterTheRename", afterTheRename);
    RecordProperty("temporariesLeft", leftovers);
    EXPECT_GT(beforeTheRename, 0);
    EXPECT_GT(afterTheRename, 0);
    EXPECT_EQ(leftovers, midSave) << "only a writer killed mid-save leaves a temporary";
    if (unnamedFiles)
        EXPECT_EQ(leftovers, 1) << "only the kill just before the rename leaves a temporary";
    else
        EXPECT_GT(midSave, 0) << "no kill landed while the named temporary existed";
}

TEST(SaveCrashTest, AFailingWriteIsReportedAndKeepsTheOldFile)
{
    TempTree tree;
    const std::string path = tree.Path(kFileName);
    const Version versions[2] = {MakeVersion("old version", 100000, 3),
                                 MakeVersion("new version", 200000, 4)};
    ASSERT_EQ(Save(path, versions[0]), B_OK);
    const std::vector<unsigned char> oldBytes = tree.ReadFile(kFileName);
    struct stat before
    {
    };
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    for (rlim_t limit : {rlim_t(0), rlim_t(1), rlim_t(4096), rlim_t(150000), rlim_t(200050)}) {
        SCOPED_TRACE("file size limit " + std::to_string(limit));
        Writer writer(path, versions[1], [limit] {
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit bound = {limit, limit};
            setrlimit(RLIMIT_FSIZE, &bound);
        });
        ASSERT_TRUE(writer.Started());
        std::optional<status_t> result = writer.Result();
        ASSERT_TRUE(result.has_value()) << "the writer died instead of reporting";
        EXPECT_EQ(*result, B_FILE_TOO_LARGE);
        EXPECT_EQ(ReadVersion(path, versions), 0);
        EXPECT_EQ(tree.ReadFile(kFileName), oldBytes);
        struct stat after
        {
        };
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the old file must be the very same file";
        EXPECT_TRUE(Strays(tree).empty());
    }

    // A file that did not exist before is not made at all.
    const std::string fresh = tree.Path("fresh");
    Writer writer(fresh, versions[1], [] {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit bound = {1000, 1000};
        setrlimit(RLIMIT_FSIZE, &bound);
    });
    ASSERT_TRUE(writer.Started());
    std::optional<status_t> result = writer.Result();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, B_FILE_TOO_LARGE);
    EXPECT_EQ(tree.List(""), std::vector<std::string>{kFileName});
}

// How much a killed save leaves behind: writers of a large file are killed at random
// moments of their save, and what remains beside the target is counted afterwards.
//
//   save_kill_count [FOLDER [WRITERS [MEGABYTES]]]     (defaults: the temporary folder, 100, 256)
//
// The moments are spread over the time an undisturbed save takes, so most kills land while
// the new contents are being written.

#include "platform/kernel/Errors.h"
#include "platform/storage/AtomicReplace.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

pid_t StartWriter(const std::string& path, const std::vector<uint8>& contents)
{
    pid_t pid = fork();
    if (pid == 0)
        _exit(ReplaceFileAtomically(path, contents) == B_OK ? 0 : 1);
    return pid;
}

} // namespace

int main(int argc, char** argv)
{
    fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    int writers = argc > 2 ? std::atoi(argv[2]) : 100;
    size_t megabytes = argc > 3 ? size_t(std::atoi(argv[3])) : 256;
    fs::path work = folder / ("lumora-save-kill-" + std::to_string(getpid()));
    fs::create_directories(work);
    const std::string target = (work / "output").string();

    std::vector<uint8> contents(megabytes << 20);
    std::mt19937_64 random(42);
    for (uint8& byte : contents)
        byte = uint8(random());
    if (ReplaceFileAtomically(target, contents) != B_OK) {
        std::fprintf(stderr, "save_kill_count: cannot write %s\n", target.c_str());
        return 1;
    }

    Clock::time_point start = Clock::now();
    int status = 0;
    waitpid(StartWriter(target, contents), &status, 0);
    auto duration = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);

    int killed = 0;
    std::uniform_int_distribution<int64_t> moment(0, duration.count());
    for (int i = 0; i < writers; i++) {
        pid_t pid = StartWriter(target, contents);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        killed += WIFSIGNALED(status) ? 1 : 0;
    }

    int left = 0;
    uintmax_t leftBytes = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(work)) {
        if (entry.path().filename() == "output")
            continue;
        left++;
        leftBytes += entry.file_size();
    }
    std::printf("one save of %zu MB: %.0f ms; %d writers, %d killed mid-save; "
                "left beside the target: %d files, %ju bytes\n",
                megabytes, duration.count() / 1000.0, writers, killed, left, leftBytes);
    fs::remove_all(work);
    return 0;
}

/*
 * Starts a program by path, then polls for its exit or for a line in a file, giving up after 30
 * seconds. WaitForExit() takes the child's status and sets fPid to -1, as a failed spawn does, so
 * the destructor then has nothing to kill. The log functions reread the file from its start on
 * each try and do not touch the process.
 */
#include "tests/support/ChildProcess.h"

#include "platform/kernel/Time.h"

#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr bigtime_t kPatience = 30 * 1000000;

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // posix_spawn does not search PATH, so the first argument must be a path to the program.
    if (posix_spawn(&fPid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        fPid = -1;
}

ChildProcess::~ChildProcess()
{
    if (fPid > 0) {
        kill(fPid, SIGKILL);
        // Collects the killed child, which would otherwise stay as a zombie.
        waitpid(fPid, nullptr, 0);
    }
}

bool ChildProcess::IsRunning() const
{
    return fPid > 0 && waitpid(fPid, nullptr, WNOHANG) == 0;
}

int ChildProcess::WaitForExit()
{
    const bigtime_t deadline = system_time() + kPatience;
    while (fPid > 0 && system_time() < deadline) {
        int status = 0;
        pid_t done = waitpid(fPid, &status, WNOHANG);
        if (done == fPid) {
            fPid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        snooze(10000);
    }
    return -1;
}

std::vector<std::string> ReadLines(const std::string& path)
{
    // A file that is not there yet gives no lines, so a wait may begin before the log exists.
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

bool HasLine(const std::string& path, const std::string& wanted)
{
    for (const std::string& line : ReadLines(path)) {
        if (line == wanted)
            return true;
    }
    return false;
}

bool WaitForLine(const std::string& path, const std::string& wanted)
{
    const bigtime_t deadline = system_time() + kPatience;
    while (system_time() < deadline) {
        if (HasLine(path, wanted))
            return true;
        snooze(10000);
    }
    return false;
}

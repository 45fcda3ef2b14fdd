/*
 * Starts a program with posix_spawn, its standard output and error sent to two files in the
 * scratch folder, waits for it to end, then reads and deletes both. Files rather than pipes mean
 * that a child with much output never blocks on a full pipe. The file names are fixed, so two runs
 * must not share a scratch folder at the same time.
 */
#include "tests/tools/ProcessRunner.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string ReadAndRemove(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream contents;
    contents << stream.rdbuf();
    unlink(path.c_str());
    return contents.str();
}

} // namespace

ProcessRunner::Result ProcessRunner::Run(const std::vector<std::string>& argv) const
{
    std::string outPath = fScratch + "/.stdout";
    std::string errPath = fScratch + "/.stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> arguments = argv;
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    // A null pointer has to end the argument array; the others point into the strings of
    // arguments, which must stay unchanged until the spawn.
    pointers.push_back(nullptr);

    pid_t child = 0;
    int error = posix_spawn(&child, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + argv[0]);
    int status = 0;
    // A signal can interrupt the wait with EINTR while the child still runs.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::runtime_error("lost the child " + argv[0]);
    }
    Result result;
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadAndRemove(outPath);
    result.err = ReadAndRemove(errPath);
    return result;
}

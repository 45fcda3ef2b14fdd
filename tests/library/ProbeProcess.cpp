/*
 * Starts a child process with its standard input and output tied to two pipes and talks to it in
 * lines. After the constructor has spawned the child, each question writes one line and blocks
 * until a whole answer line has arrived. Destruction closes the pipes before it waits for the
 * child, so a child that reads until end of input can exit.
 */
#include "tests/library/ProbeProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ProbeProcess::ProbeProcess(const std::string& executable, const std::string& library)
{
    // A probe that dies must fail the test with a message, not kill it through SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    int input[2];
    int output[2];
    // Close-on-exec keeps the original pipe ends out of the child, which gets only the copies made
    // by dup2. A child holding the write end of its own input would never see it end.
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make pipes for the probe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    char* argv[] = {const_cast<char*>(executable.c_str()), const_cast<char*>(library.c_str()),
                    nullptr};
    int result = posix_spawn(&fProcess, executable.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    // With this end closed here, the death of the child makes read return 0 instead of blocking.
    close(output[1]);
    fToProbe = input[1];
    fFromProbe = output[0];
    if (result != 0)
        throw std::runtime_error("cannot start " + executable);
}

ProbeProcess::~ProbeProcess()
{
    close(fToProbe);
    close(fFromProbe);
    if (fProcess > 0) {
        int status = 0;
        waitpid(fProcess, &status, 0);
    }
}

std::string ProbeProcess::Ask(const std::string& command)
{
    std::string line = command + "\n";
    size_t written = 0;
    while (written < line.size()) {
        ssize_t result = write(fToProbe, line.data() + written, line.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            throw std::runtime_error("the probe stopped reading (did it crash?)");
        written += size_t(result);
    }
    for (;;) {
        size_t end = fPending.find('\n');
        if (end != std::string::npos) {
            std::string answer = fPending.substr(0, end);
            // Bytes after the newline stay for the next call: "yes\nno" returns "yes" and keeps
            // "no".
            fPending.erase(0, end + 1);
            return answer;
        }
        char buffer[4096];
        ssize_t result = read(fFromProbe, buffer, sizeof buffer);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            throw std::runtime_error("the probe ended without answering '" + command + "'");
        fPending.append(buffer, size_t(result));
    }
}

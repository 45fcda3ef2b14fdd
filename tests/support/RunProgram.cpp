/*
 * Runs a child with its three standard streams on pipes, gathers both outputs in a poll loop that
 * also feeds it the input, then reaps it. The loop ends once both output streams have closed, even
 * if some input was not taken, and the exit status is collected only after that.
 */
#include "tests/support/RunProgram.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ProgramResult RunProgram(const std::vector<std::string>& arguments, const std::string& input)
{
    // Makes a write to a child that has closed its input fail with EPIPE instead of ending this
    // process. The setting stays in force after the return.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    int err[2];
    // The copies that dup2 makes in the child lack the close-on-exec flag. The original ends close
    // at exec, so the child does not hold open the write end of its own input.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make pipes");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t process = -1;
    int spawned = posix_spawnp(&process, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // If this process kept the write ends of the output pipes, its reads would never see the end
    // of either stream.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (spawned != 0) {
        close(in[1]);
        close(out[0]);
        close(err[0]);
        throw std::runtime_error("cannot start " + arguments.at(0));
    }

    ProgramResult result;
    size_t written = 0;
    if (input.empty()) {
        close(in[1]);
        in[1] = -1;
    }
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
    int open = in[1] >= 0 ? 3 : 2;
    int streams = 2;
    while (streams > 0) {
        if (poll(fds, nfds_t(open), -1) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; i++) {
            // A hang-up can come without POLLIN; the read then returns 0, which closes the stream.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            char buffer[4096];
            ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                (i == 0 ? result.output : result.errors).append(buffer, size_t(count));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                streams--;
            }
        }
        if (open == 3 && fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) {
            ssize_t count = write(in[1], input.data() + written, input.size() - written);
            if (count > 0)
                written += size_t(count);
            // Closing the pipe tells the child that its input has ended; a failed write drops the
            // rest.
            if (count <= 0 || written == input.size()) {
                close(in[1]);
                fds[2].fd = -1;
                open = 2;
            }
        }
    }
    if (open == 3)
        close(in[1]);
    int status = 0;
    waitpid(process, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

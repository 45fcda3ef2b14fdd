/*
 * Runs a function in a forked child and lets the parent step it from one system call to the next
 * with ptrace. The constructor forks, waits for the child's first stop and sets the trace options;
 * RunToNextCall then resumes the child until it enters a call or ends. Waiting goes through Reap,
 * and Ended records how the child finished, so the destructor kills only a child not yet known to
 * have ended.
 */
#include "tests/support/TracedProcess.h"

#include <cerrno>
#include <csignal>
#include <linux/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long Trace(long request, pid_t pid, void* address, void* data)
{
    return syscall(SYS_ptrace, request, pid, address, data);
}

} // namespace

TracedProcess::TracedProcess(const std::function<bool()>& work)
{
    fPid = fork();
    if (fPid == 0) {
        if (Trace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(3);
        raise(SIGSTOP);
        // Leaves at once: nothing of the test program's own must run in the child.
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    // The child holds itself at SIGSTOP until the parent resumes it, so the options are in force
    // before `work` begins.
    fStarted = fPid > 0 && Reap(&status) && WIFSTOPPED(status) &&
               Trace(PTRACE_SETOPTIONS, fPid, nullptr,
                     reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL)) == 0;
}

TracedProcess::~TracedProcess()
{
    // After a failed fork fPid is -1, which kill() would take to mean every process it may signal.
    if (fPid > 0 && !fEnded)
        Kill();
}

bool TracedProcess::RunToNextCall()
{
    long signal = 0;
    for (;;) {
        if (Trace(PTRACE_SYSCALL, fPid, nullptr, reinterpret_cast<void*>(signal)) != 0)
            return false;
        int status = 0;
        if (!Reap(&status))
            return false;
        if (!WIFSTOPPED(status)) {
            Ended(status);
            return false;
        }
        signal = 0;
        // PTRACE_O_TRACESYSGOOD adds 0x80 to the signal of a system call stop, which tells it from
        // a real SIGTRAP.
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            // A signal meant for the process: delivered as it would be untraced.
            signal = WSTOPSIG(status);
            continue;
        }
        // A call stops the child on entry and again on return; the return stop fails the test
        // below and the loop resumes the child.
        ptrace_syscall_info info{};
        if (Trace(PTRACE_GET_SYSCALL_INFO, fPid, reinterpret_cast<void*>(sizeof info), &info) >
                0 &&
            info.op == PTRACE_SYSCALL_INFO_ENTRY) {
            fCall = long(info.entry.nr);
            return true;
        }
    }
}

bool TracedProcess::AtRename() const
{
    return fCall == SYS_rename || fCall == SYS_renameat || fCall == SYS_renameat2;
}

void TracedProcess::Kill()
{
    kill(fPid, SIGKILL);
    int status = 0;
    // A traced child reports the stops it had pending before it reports its end.
    while (Reap(&status) && WIFSTOPPED(status))
        ;
    if (!WIFSTOPPED(status))
        Ended(status);
    fEnded = true;
}

bool TracedProcess::Reap(int* status) const
{
    pid_t waited;
    do {
        waited = waitpid(fPid, status, 0);
    } while (waited < 0 && errno == EINTR);
    return waited == fPid;
}

void TracedProcess::Ended(int status)
{
    fEnded = true;
    fExitedNormally = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    fKilled = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

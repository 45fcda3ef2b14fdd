#pragma once

#include <functional>
#include <sys/types.h>

// A forked process under ptrace that runs `work` and exits with 0 when it returns true. It
// stops at the entry of every system call, so a kill lands exactly before any one of them,
// whatever the machine's speed: crash tests synchronise on it instead of on time.
class TracedProcess
{
public:
    explicit TracedProcess(const std::function<bool()>& work);
    ~TracedProcess();
    TracedProcess(const TracedProcess&) = delete;
    TracedProcess& operator=(const TracedProcess&) = delete;

    bool Started() const { return fStarted; }

    // Lets the process run to the entry of its next system call; false once it has ended.
    bool RunToNextCall();
    // The number of the system call the process stands before.
    long CallNumber() const { return fCall; }
    bool AtRename() const;

    void Kill();
    bool ExitedNormally() const { return fExitedNormally; }
    bool Killed() const { return fKilled; }

private:
    bool Reap(int* status) const;
    void Ended(int status);

    pid_t fPid = -1;
    long fCall = -1;
    bool fStarted = false;
    bool fEnded = false;
    bool fExitedNormally = false;
    bool fKilled = false;
};

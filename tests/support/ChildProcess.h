#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A program running beside the test, started without a shell; killed if the test leaves
// it running.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return fPid > 0; }
    bool IsRunning() const;
    // The exit code, or -1 when the program did not end in time or was killed.
    int WaitForExit();

private:
    pid_t fPid = -1;
};

// The lines of a log file that a child writes, as far as it has written them.
std::vector<std::string> ReadLines(const std::string& path);
bool HasLine(const std::string& path, const std::string& wanted);
// Waits for a line in a log, as long as a slow machine may need.
bool WaitForLine(const std::string& path, const std::string& wanted);

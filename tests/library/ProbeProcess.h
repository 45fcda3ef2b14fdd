#pragma once

#include <string>
#include <sys/types.h>

// A running copy of the lookup probe, asked one line at a time. It inherits the test's
// environment, so the system folders are wherever the test pointed them.
class ProbeProcess {
public:
    ProbeProcess(const std::string& executable, const std::string& library);
    ~ProbeProcess();
    ProbeProcess(const ProbeProcess&) = delete;
    ProbeProcess& operator=(const ProbeProcess&) = delete;

    // Sends one command and returns the probe's one-line answer.
    std::string Ask(const std::string& command);

private:
    pid_t fProcess = -1;
    int fToProbe = -1;
    int fFromProbe = -1;
    std::string fPending;
};

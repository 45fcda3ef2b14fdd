#pragma once

#include <string>
#include <vector>

// Runs a program as a real child process, with its output captured through files in a
// scratch folder, and waits for it.
class ProcessRunner
{
public:
    struct Result
    {
        int exitStatus = -1; // -1 when it did not exit normally
        std::string out;
        std::string err;
    };

    explicit ProcessRunner(std::string scratchFolder) : fScratch(std::move(scratchFolder)) {}

    Result Run(const std::vector<std::string>& argv) const;

private:
    std::string fScratch;
};

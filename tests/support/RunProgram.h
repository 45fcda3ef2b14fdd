#pragma once

#include <string>
#include <vector>

struct ProgramResult {
    int exitCode = -1; // -1 when the program did not exit normally
    std::string output; // standard output
    std::string errors; // standard error
};

// Runs a program (found on PATH when the name has no slash) with these arguments, no
// shell in between, and waits for it.
ProgramResult RunProgram(const std::vector<std::string>& arguments, const std::string& input = "");

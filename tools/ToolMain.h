#pragma once

// Runs a tool's body, so that memory running out ends the tool with "NAME: out of memory"
// and a failing exit status instead of an abort. "NAME --version" prints the version.
int RunTool(const char* name, int (*body)(int argc, char** argv), int argc, char** argv);

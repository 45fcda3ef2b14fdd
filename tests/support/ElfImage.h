#pragma once

#include <map>
#include <string>
#include <vector>

// What an ELF file holds, read by the tests on their own, apart from the code under test:
// every named section's bytes and everything the loader reads.
struct ElfImage
{
    // Parses a 64-bit little-endian ELF file; fails the current test on anything else.
    static ElfImage Parse(const std::vector<unsigned char>& file);

    // The contents of each section by name; a section without bytes in the file (NOBITS)
    // maps to an empty string.
    std::map<std::string, std::string> sections;
    // The program header table followed by each segment's bytes, in table order.
    std::string loaded;
};

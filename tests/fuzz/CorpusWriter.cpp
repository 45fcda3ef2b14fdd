/*
 * Builds three ResourceMap objects in memory, one empty, one with mostly unnamed text and number
 * resources, one with named and binary ones, and serializes each into its own .rsrc file. The
 * single argument is the target folder, which has to exist because fopen creates files but no
 * folders. The exit code is 2 for a wrong call, 1 when a file could not be written and 0
 * otherwise.
 */
#include "platform/kernel/TypeConstants.h"
#include "platform/storage/ResourceMap.h"

#include <cstdio>
#include <string>
#include <vector>

// Writes the resource blocks of the fuzzers' seed corpus into the folder it is given:
// small, valid and varied, so that fuzzing starts from inputs that pass every check.

namespace {

// The terminating zero is part of the resource data, so "English" becomes eight bytes.
std::vector<uint8> Text(const std::string& text)
{
    std::vector<uint8> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

bool WriteBlock(const std::string& path, const ResourceMap& map)
{
    std::vector<uint8> block = map.Serialize();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = std::fwrite(block.data(), 1, block.size(), file) == block.size();
    // fclose comes first in the condition so that the file is closed even after a short write; it
    // also reports buffered bytes that fail to reach the disk.
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];

    ResourceMap empty;

    ResourceMap dictionary;
    dictionary.Add(B_INT32_TYPE, 1, std::vector<uint8>{0x00, 0x67, 0x6e, 0x65}, std::nullopt);
    dictionary.Add(B_STRING_TYPE, 0, Text("English"), std::nullopt);
    dictionary.Add(B_ASCII_TYPE, 0, Text(""), std::nullopt);
    // The lowest int32 serves as an id here, so the corpus also covers a negative one.
    dictionary.Add(B_STRING_TYPE, int32(0x80000000), Text("0x%08x Unavailable"), std::nullopt);
    dictionary.Add(B_STRING_TYPE, 1, Text("Open\xe2\x80\xa6"), std::nullopt);
    dictionary.Add(B_INT32_TYPE, 2, std::vector<uint8>{18, 0, 0, 0}, std::nullopt);

    ResourceMap named;
    named.Add(FourCC("bits"), 1, std::vector<uint8>(64, 0x2a), std::string("Lumora"));
    named.Add(FourCC("MICN"), 101, std::vector<uint8>{}, std::string("BEOS:M:icon"));
    named.Add(FourCC("winp"), 1, std::vector<uint8>{0, 0, 0x20, 0x41, 0, 0, 0xa0, 0x41},
              std::nullopt);

    // The && chain stops at the first failure, so later files are then not written.
    bool ok = WriteBlock(folder + "/empty.rsrc", empty) &&
              WriteBlock(folder + "/dictionary.rsrc", dictionary) &&
              WriteBlock(folder + "/named.rsrc", named);
    if (!ok)
        std::fprintf(stderr, "cannot write the corpus into %s\n", folder.c_str());
    return ok ? 0 : 1;
}

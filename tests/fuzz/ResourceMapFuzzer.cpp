/*
 * Puts one input per call through ResourceMap and aborts the process when a property fails, so
 * that the fuzzer sees it as a crash. Rejected input ends after the check for emptiness; accepted
 * input is checked record by record, then written, read and written again.
 */
#include "platform/kernel/Errors.h"
#include "platform/storage/ResourceMap.h"

#include <cstdio>
#include <cstdlib>
#include <span>

// Feeds arbitrary bytes to the block reader. What it turns away must leave the map empty;
// what it accepts must write back to a block that reads the same, byte for byte.

namespace {

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "resource map fuzzer: %s\n", what);
        std::abort();
    }
}

bool SameResources(const ResourceMap& a, const ResourceMap& b)
{
    if (a.Resources().size() != b.Resources().size())
        return false;
    for (size_t i = 0; i < a.Resources().size(); i++) {
        const ResourceMap::Resource& x = a.Resources()[i];
        const ResourceMap::Resource& y = b.Resources()[i];
        if (x.type != y.type || x.id != y.id || x.name != y.name || x.data != y.data)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const uint8> bytes(data, size);
    ResourceMap map;
    if (map.Parse(bytes) != B_OK) {
        Require(map.IsEmpty(), "a rejected block left resources behind");
        return 0;
    }
    for (const ResourceMap::Resource& resource : map.Resources()) {
        Require(resource.data.size() <= size, "data larger than the block");
        Require(!resource.name || resource.name->size() < size, "a name longer than the block");
        // Addresses are compared, not contents, so a map holding the same type and id twice fails
        // here: Find would return the first record for the second one too.
        Require(map.Find(resource.type, resource.id) == &resource,
                "a key does not find its first record");
    }

    std::vector<uint8> block = map.Serialize();
    ResourceMap again;
    Require(again.Parse(block) == B_OK, "a written block does not read back");
    Require(SameResources(map, again), "a written block reads back differently");
    // Compares the two written blocks and not the input, which Parse may accept in a form that
    // Serialize writes differently.
    Require(again.Serialize() == block, "writing is not stable");
    return 0;
}

#include "platform/kernel/Errors.h"
#include "platform/storage/ElfSection.h"
#include "platform/storage/File.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StorageDefs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

// Writes arbitrary bytes to a real file and reads it as every reader of dictionaries does:
// a plain resource file, or, when the bytes start like an ELF file, its ".rsrc" section.

namespace {

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "resource file fuzzer: %s\n", what);
        std::abort();
    }
}

// One file for the whole run, rewritten for every input and removed at exit.
class InputFile
{
public:
    InputFile()
    {
        const char* folder = std::getenv("TMPDIR");
        fPath = std::string(folder != nullptr && folder[0] != '\0' ? folder : "/tmp") +
                "/lumora-fuzz-XXXXXX";
        fDescriptor = mkstemp(fPath.data());
        Require(fDescriptor >= 0, "cannot make the input file");
    }
    ~InputFile()
    {
        close(fDescriptor);
        unlink(fPath.c_str());
    }

    void Write(const uint8_t* data, size_t size)
    {
        size_t done = 0;
        while (done < size) {
            ssize_t written = pwrite(fDescriptor, data + done, size - done, off_t(done));
            Require(written > 0, "cannot write the input file");
            done += size_t(written);
        }
        // Cut after writing, so that the blocks already there are reused.
        Require(ftruncate(fDescriptor, off_t(size)) == 0, "cannot cut the input file");
    }
    const std::string& Path() const { return fPath; }

private:
    std::string fPath;
    int fDescriptor = -1;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static InputFile input;
    input.Write(data, size);

    BFile file(input.Path().c_str(), B_READ_ONLY);
    Require(file.InitCheck() == B_OK, "cannot open the input file");

    uint64 offset = 0;
    uint64 sectionSize = 0;
    if (ElfSection::Find(file, ".rsrc", &offset, &sectionSize) == B_OK)
        Require(offset <= size && sectionSize <= size - offset, "a section outside the file");

    BResources resources(&file);
    if (resources.InitCheck() != B_OK) {
        size_t length = 1;
        Require(resources.FindResource(0, 0, &length) == nullptr && length == 0,
                "a file that is not a resource file has resources");
        Require(!resources.GetResourceInfo(0, nullptr, nullptr, nullptr, nullptr),
                "a file that is not a resource file lists resources");
        return 0;
    }

    type_code type = 0;
    int32 id = 0;
    const char* name = nullptr;
    size_t length = 0;
    for (int32 index = 0; resources.GetResourceInfo(index, &type, &id, &name, &length); index++) {
        size_t foundLength = 0;
        void* copy = resources.FindResource(type, id, &foundLength);
        Require(copy != nullptr, "a listed resource is not found");
        Require(foundLength == length, "a resource is found with another size than listed");
        // Reads every byte, so that the sanitizer sees a copy shorter than it claims.
        const ResourceMap::Resource* stored = resources.Map().Find(type, id);
        Require(stored != nullptr &&
                    (foundLength == 0 || std::memcmp(copy, stored->data.data(), foundLength) == 0),
                "a copy differs from the resource");
        std::free(copy);
        if (name != nullptr)
            Require(std::strlen(name) < size, "a name longer than the file");
        // Walking the type by index reaches a record with this key.
        int32 typeId = 0;
        Require(resources.GetResourceInfo(type, 0, &typeId, nullptr, nullptr),
                "a listed type has no first resource");
    }
    Require(resources.AddResource(0, 0, "x", 1) == B_NOT_ALLOWED,
            "a read-only map takes resources");
    return 0;
}

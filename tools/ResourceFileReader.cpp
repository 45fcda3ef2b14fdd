/*
 * Loads the resources of a plain or ELF file into a map and turns each kind of failure into a
 * sentence that starts with the path. The path is checked first, then the file is opened and its
 * magic decides whether a resource section must be found before BResources parses it. The map is
 * filled only at the end, so it stays empty after a failure.
 */
#include "tools/ResourceFileReader.h"

#include "platform/kernel/Errors.h"
#include "platform/storage/ElfSection.h"
#include "platform/storage/File.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StorageDefs.h"
#include "tools/InputFile.h"
#include "platform/kernel/StatusText.h"

bool ResourceFileReader::Read(const std::string& path)
{
    fMap.Clear();
    fError.clear();
    InputFile input;
    if (!input.Check(path)) {
        fError = path + ": " + input.Error();
        return false;
    }
    BFile file(path.c_str(), B_READ_ONLY);
    if (file.InitCheck() != B_OK) {
        fError = path + ": cannot open: " + StatusText(file.InitCheck());
        return false;
    }
    uint8 magic[4] = {};
    // A file too short for the magic counts as not ELF and is left for BResources to judge.
    bool isElf = file.ReadExactly(0, magic, sizeof magic) == B_OK && ElfSection::HasElfMagic(magic);
    if (isElf) {
        // The resource map reads an ELF file without the section as holding nothing; a
        // dump of it would pass for a successful one.
        uint64 offset = 0;
        uint64 size = 0;
        status_t status = ElfSection::Find(file, ".rsrc", &offset, &size);
        if (status == B_ENTRY_NOT_FOUND) {
            fError = path + ": has no .rsrc section (or is not a 64-bit little-endian ELF file)";
            return false;
        }
        if (status != B_OK) {
            fError = path + ": damaged ELF headers";
            return false;
        }
    }
    BResources resources(&file);
    if (resources.InitCheck() != B_OK) {
        // Bad data is worded by the kind of file; other statuses use the system's text.
        fError = path + ": " +
                 (resources.InitCheck() == B_BAD_DATA
                      ? std::string(isElf ? "the .rsrc section is not a valid resource block"
                                          : "not a resource file")
                      : StatusText(resources.InitCheck()));
        return false;
    }
    fMap = resources.Map();
    return true;
}

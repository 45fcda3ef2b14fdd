#pragma once

#include "platform/kernel/Types.h"

#include <span>
#include <string>

// Puts a resource block into an ELF file as its ".rsrc" section (not allocated, not
// loaded), replacing the section the file already has, in this process through the storage
// kit's ELF writer (ElfSection::Replace), which the editor saves with too. On any failure
// the file stays as it was.
class ElfResourceAttacher
{
public:
    // Returns false and fills Error() with a sentence on failure.
    bool Attach(const std::string& elfPath, std::span<const uint8> block);
    const std::string& Error() const { return fError; }

private:
    bool CheckTarget(const std::string& path);
    bool Fail(const std::string& what);

    std::string fError;
};

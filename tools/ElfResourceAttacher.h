#pragma once

#include "platform/kernel/Types.h"

#include <span>
#include <string>
#include <utility>

// Puts a resource block into an ELF file as its ".rsrc" section (not allocated, not
// loaded), replacing the section the file already has. objcopy does the ELF work on a
// staged copy, which is renamed over the file with its permission bits kept; on any
// failure the file stays as it was.
class ElfResourceAttacher
{
public:
    // `objcopy` is the program to run, looked up in PATH when it holds no slash.
    explicit ElfResourceAttacher(std::string objcopy = "objcopy") : fObjcopy(std::move(objcopy)) {}

    // Returns false and fills Error() with a sentence on failure.
    bool Attach(const std::string& elfPath, std::span<const uint8> block);
    const std::string& Error() const { return fError; }

private:
    bool CheckTarget(const std::string& path);
    bool RunObjcopy(const std::string& blockPath, const std::string& input,
                    const std::string& output);
    bool Fail(const std::string& what);

    std::string fObjcopy;
    std::string fError;
};

#pragma once

#include "platform/storage/ResourceMap.h"

#include <string>

// Reads the resources of a plain resource file or of an ELF file's ".rsrc" section, and
// says in a sentence why when there are none to read.
class ResourceFileReader
{
public:
    bool Read(const std::string& path);

    const ResourceMap& Map() const { return fMap; }
    const std::string& Error() const { return fError; }

private:
    ResourceMap fMap;
    std::string fError;
};

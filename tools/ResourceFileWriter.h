#pragma once

#include "platform/storage/ResourceMap.h"
#include "platform/storage/StagedFile.h"

#include <string>

// Writes a plain resource file, replacing the old one atomically; on any error the old file
// stays as it was and Error() says why in a sentence.
class ResourceFileWriter {
public:
    enum class Mark { Dictionary, None };

    // Marked, the file carries the dictionary type from the moment it appears under its name.
    bool Write(const std::string& path, const ResourceMap& map, Mark mark,
               StagedFile::Attributes attributes);

    const std::string& Error() const { return fError; }

private:
    std::string fError;
};

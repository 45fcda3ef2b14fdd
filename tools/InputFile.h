#pragma once

#include "platform/kernel/Types.h"

#include <string>
#include <vector>

// The files a tool reads as its input: regular files only, since a folder reads as
// nothing, a FIFO blocks its reader and a device such as /dev/zero never ends. When one
// cannot be used, Error() says why in a phrase to follow the file's name:
// "is a folder", "is not a regular file", "cannot open: no such file or folder".
class InputFile
{
public:
    // Checks what `path` names without reading it, for readers that open it their own way.
    bool Check(const std::string& path);
    // Reads the whole file, refusing one larger than `limit` bytes.
    bool Read(const std::string& path, uint64 limit);

    const std::vector<uint8>& Bytes() const { return fBytes; }
    const std::string& Error() const { return fError; }

private:
    bool CheckKind(mode_t mode);
    bool Fail(std::string what);

    std::vector<uint8> fBytes;
    std::string fError;
};

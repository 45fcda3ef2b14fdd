/*
 * Writes the contents into a StagedFile and commits it only after the whole write has succeeded; a
 * failed write returns its status without a commit.
 */
#include "platform/storage/AtomicReplace.h"

#include "platform/kernel/Errors.h"
#include "platform/storage/StagedFile.h"

status_t ReplaceFileAtomically(const std::string& path, std::span<const uint8> contents)
{
    StagedFile staged(path);
    status_t status = staged.Write(contents);
    if (status != B_OK)
        return status;
    return staged.Commit(StagedFile::Attributes::Keep);
}

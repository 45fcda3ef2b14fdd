/*
 * Writes a serialized map to a staged file, marks it if asked, and only then commits it under the
 * real name. The mark goes on the staged path, so it must come before Commit; an error in either
 * earlier step skips the commit.
 */
#include "tools/ResourceFileWriter.h"

#include "platform/kernel/Errors.h"
#include "tools/DictionaryType.h"
#include "platform/kernel/StatusText.h"

bool ResourceFileWriter::Write(const std::string& path, const ResourceMap& map, Mark mark,
                               StagedFile::Attributes attributes)
{
    fError.clear();
    StagedFile output(path);
    status_t status = output.Write(map.Serialize());
    if (status == B_OK && mark == Mark::Dictionary) {
        status = MarkAsDictionary(output.Path().c_str());
        if (status != B_OK) {
            fError = path + ": cannot mark as a dictionary: " + StatusText(status);
            return false;
        }
    }
    if (status == B_OK)
        status = output.Commit(attributes);
    if (status != B_OK) {
        fError = path + ": cannot write: " + StatusText(status);
        return false;
    }
    return true;
}

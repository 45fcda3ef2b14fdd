/*
 * Moves a whole dictionary between disk and memory: the resource reader or writer handles the
 * file, and DictionaryTexts converts to and from resources. A failed read keeps the earlier texts;
 * Error() counts only after false.
 */
#include "tools/DictionaryFile.h"

#include "tools/ResourceFileReader.h"
#include "tools/ResourceFileWriter.h"

bool DictionaryFile::Read(const std::string& path)
{
    ResourceFileReader reader;
    if (!reader.Read(path)) {
        fError = reader.Error();
        return false;
    }
    fTexts = DictionaryTexts::FromResources(reader.Map());
    return true;
}

bool DictionaryFile::Write(const std::string& path, const DictionaryTexts& texts)
{
    ResourceFileWriter writer;
    if (!writer.Write(path, texts.ToResources(), ResourceFileWriter::Mark::Dictionary,
                      StagedFile::Attributes::Keep)) {
        fError = writer.Error();
        return false;
    }
    return true;
}

#pragma once

#include "translation/DictionaryTexts.h"

#include <string>

// Whole dictionaries for the translators' tools: read from a dictionary file or a program's
// built-in resources, written back as a dictionary file.
class DictionaryFile {
public:
    bool Read(const std::string& path);
    // Replaces the file atomically, keeping the old file's other attributes.
    bool Write(const std::string& path, const DictionaryTexts& texts);

    const DictionaryTexts& Texts() const { return fTexts; }
    const std::string& Error() const { return fError; }

private:
    DictionaryTexts fTexts;
    std::string fError;
};

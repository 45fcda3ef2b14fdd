#pragma once

#include "platform/kernel/Types.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// A dictionary as a test wants it on disk. Every part is optional, so tests can leave out
// exactly what a case is about; texts are stored as given, with their terminator.
struct TestDictionary {
    std::optional<std::string> name;
    std::optional<int32> code;
    std::optional<int32> maxLength;
    std::optional<std::string> author;
    std::vector<std::pair<int32, std::string>> entries;

    TestDictionary& Entry(int32 id, std::string text)
    {
        entries.emplace_back(id, std::move(text));
        return *this;
    }

    // The resource block of the dictionary.
    std::vector<uint8> Block() const;
};

enum class DictionaryMark { Marked, Unmarked };

// Writes the dictionary as a resource file; marked, it carries the dictionary file type.
void WriteDictionaryFile(const std::string& path, const TestDictionary& dictionary,
                         DictionaryMark mark = DictionaryMark::Marked);
// Gives a file the dictionary file type, or any other type text.
void MarkAsDictionary(const std::string& path,
                      const std::string& type = "application/x-vnd.Corvane-LumoraDict");

/*
 * Builds a dictionary's resources in memory and writes the serialized block as the whole content
 * of a file, then marks its type in an attribute if asked. Each optional field that is unset is
 * left out of the block, so a test can produce a dictionary lacking any of them.
 */
#include "tests/support/TestDictionary.h"

#include "platform/kernel/Errors.h"
#include "platform/kernel/TypeConstants.h"
#include "platform/storage/Node.h"
#include "platform/storage/ResourceMap.h"

#include <fstream>
#include <span>
#include <stdexcept>

namespace {

std::vector<uint8> Int32Bytes(int32 value)
{
    std::vector<uint8> bytes;
    // Lowest byte first: 258 gives 2, 1, 0, 0. The unsigned cast makes the shift fill with zeros,
    // and -1 gives four bytes of 255.
    for (int i = 0; i < 4; i++)
        bytes.push_back(uint8(uint32(value) >> (8 * i)));
    return bytes;
}

std::vector<uint8> TextBytes(const std::string& text)
{
    std::vector<uint8> bytes(text.begin(), text.end());
    // The terminating null is part of the stored data, so an empty text is one byte long.
    bytes.push_back(0);
    return bytes;
}

} // namespace

std::vector<uint8> TestDictionary::Block() const
{
    ResourceMap map;
    if (code)
        map.Add(B_INT32_TYPE, 1, Int32Bytes(*code), std::nullopt);
    if (name)
        map.Add(B_STRING_TYPE, 0, TextBytes(*name), std::nullopt);
    if (author)
        map.Add(B_ASCII_TYPE, 0, TextBytes(*author), std::nullopt);
    for (const auto& [id, text] : entries)
        map.Add(B_STRING_TYPE, id, TextBytes(text), std::nullopt);
    if (maxLength)
        map.Add(B_INT32_TYPE, 2, Int32Bytes(*maxLength), std::nullopt);
    return map.Serialize();
}

void WriteDictionaryFile(const std::string& path, const TestDictionary& dictionary,
                         DictionaryMark mark)
{
    std::vector<uint8> block = dictionary.Block();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size()));
    // Closed before the check so that an error in flushing the last bytes is seen too.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
    if (mark == DictionaryMark::Marked)
        MarkAsDictionary(path);
}

void MarkAsDictionary(const std::string& path, const std::string& type)
{
    BNode node(path.c_str());
    if (node.WriteAttr("BEOS:TYPE", B_STRING_TYPE, 0, type.c_str(), type.size() + 1) < 0)
        throw std::runtime_error("cannot set the type of " + path);
}

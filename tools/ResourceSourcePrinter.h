#pragma once

#include "platform/storage/ResourceMap.h"

#include <span>
#include <string>

// Writes resources in the syntax ResourceSourceParser reads, so that parsing the result
// gives back the same resources byte for byte: types, IDs, names, data and order.
//
// Each resource takes the most readable form that stores its bytes exactly: a text for
// terminated strings, a number or code for 4-byte 'LONG's, hex for everything else.
class ResourceSourcePrinter
{
public:
    std::string Print(const ResourceMap& map) const;

    // A quoted four-character code: 'CSTR', 'eng\0'.
    static std::string QuoteCode(uint32 code);
    // A quoted text of any bytes; valid UTF-8 stays readable, anything else is escaped.
    static std::string QuoteText(std::span<const uint8> bytes);
    // Resource IDs as they are customarily written: common (negative) IDs in hexadecimal.
    static std::string FormatId(int32 id);

private:
    static std::string FormatData(const ResourceMap::Resource& resource);
    static bool IsTerminatedText(const ResourceMap::Resource& resource);
    static bool LooksLikeCode(uint32 value);
    static std::string FormatHex(std::span<const uint8> bytes);
};

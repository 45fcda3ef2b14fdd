#pragma once

#include "platform/kernel/TypeConstants.h"
#include "platform/kernel/Types.h"

class BNode;
class BResources;

// The layout every dictionary shares, and the small readers of it that the library and
// the client binding both use.
namespace DictionaryFormat {

constexpr const char* kMimeType = "application/x-vnd.Corvane-LumoraDict";
constexpr size_t kMimeTypePrefixLength = 36;
constexpr const char* kFolderName = "Lumora";
constexpr const char* kLibraryFileName = "lumora.so";
constexpr const char* kSettingsFileName = "lumora_settings";

// 'eng\0': English, and in every request the token for the user's default language.
constexpr int32 kDefaultLanguageToken = 0x656E6700;
// What the lookups give when they find no language at all.
constexpr int32 kNoLanguage = 0;

constexpr type_code kEntryType = B_STRING_TYPE;
constexpr type_code kLongType = B_INT32_TYPE;
constexpr type_code kAuthorType = B_ASCII_TYPE;
constexpr int32 kLanguageNameId = 0;
constexpr int32 kLanguageCodeId = 1;
constexpr int32 kMaxLengthId = 2;
constexpr int32 kPlaceholderId = int32(0x80000000);

// True when the node's file type begins with the dictionary type.
bool IsDictionary(BNode* node);

// Reads a signed 32-bit resource ('LONG' values are little-endian); false when it is
// missing or has the wrong size.
bool ReadInt32(BResources* resources, type_code type, int32 id, int32* value);
// The same over a resource's data already read; false when it is null or not 4 bytes.
bool DecodeInt32(const void* data, size_t size, int32* value);

} // namespace DictionaryFormat

/*
 * Answers the lookup functions from the built-in dictionary that LumoraBinding reads. Texts pass
 * through FindBuiltInText, which makes a terminated copy before anything treats them as strings,
 * while blobs go straight from FindBuiltIn to CopyOutBlob. No state is kept between calls, and a
 * block handed out without a caller buffer is malloc'd and belongs to the caller.
 */
#include "client/Fallbacks.h"

#include "client/Binding.h"
#include "client/DictionaryFormat.h"
#include "client/DictionarySearch.h"
#include "client/EntryText.h"
#include "platform/kernel/FreeDeleter.h"
#include "platform/storage/Resources.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace Fallbacks {

namespace {

// The resource from the image's own file, else from the program's executable.
MallocPtr<uint8> FindBuiltIn(type_code type, int32 id, size_t* size)
{
    *size = 0;
    return MallocPtr<uint8>(
        static_cast<uint8*>(LumoraBinding::FindBuiltInResource(type, id, size)));
}

// Null means that the resource was not found, and each caller gives that its own meaning: the ID
// in hexadecimal, a length of 0, an empty list or null.
MallocPtr<char> FindBuiltInText(int32 id)
{
    size_t size = 0;
    MallocPtr<uint8> data = FindBuiltIn(DictionaryFormat::kEntryType, id, &size);
    if (data == nullptr)
        return nullptr;
    return MallocPtr<char>(CopyStoredText(data.get(), size));
}

} // namespace

// Compares with the same ID that static_get_default_language returns, so an object created with
// the default-language token passes the `require` check when it uses these functions.
bool static_has_application_dictionary(int32 language)
{
    return language == LumoraBinding::GetAppID();
}

int32 static_get_default_language()
{
    return LumoraBinding::GetAppID();
}

char* static_get_entry(int32 id, int32, char* dst, int32 len)
{
    MallocPtr<char> text = FindBuiltInText(id);
    if (text == nullptr)
        return GetHex(id);
    char* result = text.get();
    if (HasCallerBuffer(dst, len)) {
        CopyCutText(dst, len, text.get());
        result = dst;
    } else {
        text.release();
    }
    // Converting after the cut keeps the conversion inside the caller's buffer.
    ConvertEscapes(result);
    return result;
}

int32 static_get_entry_length(int32 id, int32)
{
    MallocPtr<char> text = FindBuiltInText(id);
    // Counts stored bytes before escapes are converted and without the terminator: a\nb counts 4,
    // though static_get_entry turns it into 3 characters.
    return text != nullptr ? int32(std::strlen(text.get())) : 0;
}

void* static_get_blob(uint32 type, int32 id, int32, void* dst, uint32 len, uint32* size)
{
    size_t found = 0;
    MallocPtr<uint8> data = FindBuiltIn(type, id, &found);
    if (data == nullptr)
        return nullptr;
    uint32 foundSize = uint32(std::min<size_t>(found, UINT32_MAX));
    // Reports the full size even when the buffer takes less: a resource of 10 bytes with len 4
    // gives 10 here and copies 4.
    if (size != nullptr)
        *size = foundSize;
    return CopyOutBlob(data.get(), foundSize, dst, len);
}

int32 static_get_max_length(int32)
{
    int32 longest = 0;
    return LumoraBinding::ReadBuiltInInt32(DictionaryFormat::kMaxLengthId, &longest) ? longest
                                                                                    : 0;
}

int32 static_get_language_list(char** list)
{
    // The same form as the library's list: every name followed by a comma.
    MallocPtr<char> name = FindBuiltInText(DictionaryFormat::kLanguageNameId);
    // A name of English gives the list "English," and the count 1; without a name the list is an
    // empty text and the count 0.
    std::string names = name != nullptr ? std::string(name.get()) + "," : std::string();
    if (list != nullptr)
        *list = CopyStoredText(names.data(), names.size());
    return name != nullptr ? 1 : 0;
}

char* static_language_name(int32, char* dst, int32 len)
{
    MallocPtr<char> name = FindBuiltInText(DictionaryFormat::kLanguageNameId);
    if (name == nullptr)
        return nullptr;
    // The name goes out as stored, without the escape conversion that static_get_entry applies.
    if (!HasCallerBuffer(dst, len))
        return name.release();
    CopyCutText(dst, len, name.get());
    return dst;
}

// The name is not read, so null is accepted too.
int32 static_language_id(const char*)
{
    return LumoraBinding::GetAppID();
}

int32 static_get_raw_bits(void** bits)
{
    if (bits != nullptr)
        *bits = nullptr;
    // A size of 0 is what makes LumoraDictionary::LumoraBitmap report that there is no picture.
    return 0;
}

} // namespace Fallbacks

// An add-on carrying the client code and a built-in dictionary of its own.

#include "client/Binding.h"
#include "client/LumoraDictionary.h"

#include <cstring>

extern "C" __attribute__((visibility("default"))) char* addon_entry(int32 id)
{
    LumoraDictionary dictionary(LumoraDictionary::kOwnLanguage, false);
    return strdup(dictionary.Entry(id));
}

extern "C" __attribute__((visibility("default"))) int32 addon_language()
{
    return LumoraBinding::GetAppID();
}

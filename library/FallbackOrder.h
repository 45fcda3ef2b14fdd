#pragma once

#include "client/DictionarySearch.h"
#include "platform/kernel/FreeDeleter.h"
#include "platform/kernel/Types.h"

#include <functional>

class BResources;

// The one order every lookup searches in: the application dictionaries of the language
// in directory order, the common dictionary of the language, then the running program's
// built-in dictionary, whatever its language. Each dictionary is closed again before the
// next is opened.
namespace FallbackOrder {

// The user's default language, read afresh: the settings file's, else the first installed
// language's.
int32 DefaultLanguage();

// The search as the library does it, with that default language.
const DictionarySearch& Search();

// The running program's built-in dictionary, read once.
BResources& BuiltIn();

// Offers each dictionary in turn until `visit` returns true; returns whether one did.
bool Visit(int32 language, const std::function<bool(BResources&)>& visit);

// The same over the application dictionaries of the language only.
bool VisitLocal(int32 language, const std::function<bool(BResources&)>& visit);

// The first copy of resource (type, id) in that order, with its size; null when none.
MallocPtr<uint8> FindResource(type_code type, int32 id, int32 language, size_t* size);

} // namespace FallbackOrder

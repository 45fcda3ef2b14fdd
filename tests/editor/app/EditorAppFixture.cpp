#include "tests/editor/app/EditorAppFixture.h"

std::vector<int32> IdsOf(LuDictionary* dictionary)
{
    std::vector<int32> ids;
    for (const auto& entry : *dictionary->GetEntryList())
        ids.push_back(entry->GetID());
    return ids;
}

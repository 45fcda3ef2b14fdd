/*
 * Chains the sources of a lookup behind one callback, which ends the walk by returning true.
 * FindResource is such a callback, keeping the first hit. The search object and the built-in
 * dictionary are function statics, made on first use and shared by later callers.
 */
#include "library/FallbackOrder.h"

#include "platform/storage/Resources.h"

#include "library/LanguageSettings.h"

#include <memory>

namespace FallbackOrder {

int32 DefaultLanguage()
{
    int32 language = 0;
    if (LanguageSettings::ReadDefaultLanguage(&language))
        return language;
    return DictionarySearch::GetFirstDictionary();
}

BResources& BuiltIn()
{
    // The image this process runs cannot be written while it runs: read once.
    static const std::unique_ptr<BResources> builtIn(DictionarySearch::FindAppDictionary());
    return *builtIn;
}

const DictionarySearch& Search()
{
    // The function is passed, not its result: this object lasts as long as the process, and a
    // stored number would freeze the default language.
    static const DictionarySearch search(&DefaultLanguage);
    return search;
}

bool VisitLocal(int32 language, const std::function<bool(BResources&)>& visit)
{
    return Search().VisitLocalDictionaries(
        language, 0, [&](std::unique_ptr<BResources>& resources) { return visit(*resources); });
}

bool Visit(int32 language, const std::function<bool(BResources&)>& visit)
{
    if (VisitLocal(language, visit))
        return true;
    if (std::unique_ptr<BResources> common(Search().FindCommonDictionary(language)); common) {
        if (visit(*common))
            return true;
    }
    return visit(BuiltIn());
}

MallocPtr<uint8> FindResource(type_code type, int32 id, int32 language, size_t* size)
{
    MallocPtr<uint8> found;
    *size = 0;
    Visit(language, [&](BResources& resources) {
        // A miss leaves `found` null, which sends the walk on to the next dictionary.
        found.reset(static_cast<uint8*>(resources.FindResource(type, id, size)));
        return found != nullptr;
    });
    return found;
}

} // namespace FallbackOrder

#pragma once

#include "platform/interface/Window.h"

class LumoraDictionary;

// How far each open dictionary is: its entries, translated and untranslated ones, errors,
// warnings and the share translated, one row per document. The editor window counts (its
// documents are read under its lock) and sends the counts here whenever a text changes.
class StatisticsWindow : public BWindow {
public:
    // The counts: for each document in column order, its "name" and the int32 fields
    // "entries", "translated", "untranslated", "errors", "warnings" and "percent".
    static constexpr uint32 kCounts = FourCC("STCN");

    // Shows itself, every label in the default language.
    explicit StatisticsWindow(LumoraDictionary* dictionary);

    void MessageReceived(BMessage* message) override;
    // Takes the lock itself.
    void UpdateLanguage(int32 language);

private:
    void ShowCounts(const BMessage* counts);

    LumoraDictionary* fDictionary;
};

#pragma once

#include "platform/kernel/Types.h"
#include "translation/TranslationCheck.h"

// How far one dictionary is: of the reference's entries, how many it translates, and how
// many errors and warnings the rule set finds in it.
class TranslationStatistics {
public:
    // One row of the grid, or one entry ID of the dictionaries being compared.
    void AddEntry(bool inReference, bool translated);
    void AddFinding(const TranslationCheck::Finding& finding);

    int32 Entries() const { return fEntries; }
    int32 Translated() const { return fTranslated; }
    int32 Untranslated() const { return fEntries - fTranslated; }
    int32 Errors() const { return fErrors; }
    int32 Warnings() const { return fWarnings; }
    // Rounded down, so that 100 means every entry; a reference without entries is done.
    int32 PercentTranslated() const;

private:
    int32 fEntries = 0;
    int32 fTranslated = 0;
    int32 fErrors = 0;
    int32 fWarnings = 0;
};

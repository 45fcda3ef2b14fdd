/*
 * Keeps running counts of entries and findings, and works out the translated share from them.
 */
#include "translation/TranslationStatistics.h"

void TranslationStatistics::AddEntry(bool inReference, bool translated)
{
    // Skipping these keeps the translated count from exceeding the entries.
    if (!inReference)
        return;
    fEntries++;
    if (translated)
        fTranslated++;
}

void TranslationStatistics::AddFinding(const TranslationCheck::Finding& finding)
{
    (finding.severity == TranslationCheck::Severity::Error ? fErrors : fWarnings)++;
}

int32 TranslationStatistics::PercentTranslated() const
{
    // The product is 64 bits wide because a hundredfold count can overflow int32. 199 of 200 gives
    // 99.
    return fEntries == 0 ? 100 : int32(int64(fTranslated) * 100 / fEntries);
}

// The rule set as a table of (reference, translation) -> findings.

#include "translation/TranslationCheck.h"

#include "translation/DictionaryTexts.h"

#include <gtest/gtest.h>

namespace {

using Rule = TranslationCheck::Rule;
using Severity = TranslationCheck::Severity;

// Runs TranslationCheck on single entries and on whole dictionaries and compares the findings, in
// order, with those expected. A RuleCase holds a reference text, a translation and the expected
// findings, an empty list for a pair that must pass. Kinds reduces findings to the same pairs of
// rule and severity, so the wording of a message is left to a test of its own. CheckEntry gets its
// texts as pointers, null for a missing side, and the length limit as an optional.
struct RuleCase {
    const char* reference;
    const char* translation;
    std::vector<std::pair<Rule, Severity>> expected;
};

constexpr int32 kEntry = 26;
// The lowest int32, so this entry sorts before the others. The rule about "%08x" applies to it and
// not to an ordinary ID such as 26.
constexpr int32 kPlaceholder = int32(0x80000000);

std::vector<std::pair<Rule, Severity>> Kinds(const std::vector<TranslationCheck::Finding>& found)
{
    std::vector<std::pair<Rule, Severity>> kinds;
    for (const TranslationCheck::Finding& finding : found)
        kinds.emplace_back(finding.rule, finding.severity);
    return kinds;
}

TEST(TranslationCheckTest, EntryRules)
{
    const auto error = [](Rule rule) { return std::pair{rule, Severity::Error}; };
    const auto warning = [](Rule rule) { return std::pair{rule, Severity::Warning}; };
    // What must match is the arguments printf would consume, not how they look: %lu may become %lx
    // and %5.2f may become %-8.1f, but %ld for %d changes the argument's type, and %d for %*d
    // drops the int that gives the width. Order changes need numbered conversions: for "%s: %d"
    // the translation "%2$d: %1$s" passes, while "%d %s" fails for "%s %d". An empty text counts
    // as a missing one on either side.
    const RuleCase cases[] = {
        {"Open %s", "%s öffnen", {}},
        {"%d of %d", "%d von %d", {}},
        {"%s: %d", "%2$d: %1$s", {}},
        {"%1$s %2$d", "%2$d %1$s", {}},
        {"%5.2f%%", "%-8.1f %%", {}},
        {"%lu files", "%lx Dateien", {}},
        {"%*d", "%*d", {}},
        {"50% off", "50 % Rabatt", {}},
        {"Open %s", "Öffnen", {error(Rule::Conversions)}},
        {"Open", "%s öffnen", {error(Rule::Conversions)}},
        {"%s %d", "%d %s", {error(Rule::Conversions)}},
        {"%d", "%ld", {error(Rule::Conversions)}},
        {"%s", "%n", {error(Rule::Conversions)}},
        {"%s saved", "%s %n gesichert", {error(Rule::Conversions)}},
        {"%*d", "%d", {error(Rule::Conversions)}},
        {"%s %s", "%2$s", {error(Rule::Conversions)}},
        {"%s %d", "%1$s %d", {error(Rule::Conversions), error(Rule::Conversions)}},
        {"100%%", "100%", {error(Rule::Conversions), error(Rule::Conversions)}},
        {"%d%%", "%d", {error(Rule::Conversions)}},
        {"Line\\nnext", "Zeile\\nnächste", {}},
        {"Line\\nnext", "Zeile nächste", {warning(Rule::Escapes)}},
        {"a\\tb", "a b\\n", {warning(Rule::Escapes), warning(Rule::Escapes)}},
        {"C:\\\\n", "C:\\\\n", {}},
        {"C:\\\\n", "C:\\n", {warning(Rule::Escapes)}},
        {" Name", "Name", {warning(Rule::WhiteSpace)}},
        {"Name: ", "Name:", {warning(Rule::WhiteSpace)}},
        {"Name", " Name ", {warning(Rule::WhiteSpace), warning(Rule::WhiteSpace)}},
        {"Okay", "", {warning(Rule::Untranslated)}},
        {"", "Extra", {warning(Rule::NotInReference)}},
    };
    for (const RuleCase& test : cases) {
        std::string reference = test.reference;
        std::string translation = test.translation;
        EXPECT_EQ(Kinds(TranslationCheck::CheckEntry(kEntry, &reference, &translation,
                                                     std::nullopt)),
                  test.expected)
            << '"' << test.reference << "\" -> \"" << test.translation << '"';
    }
}

TEST(TranslationCheckTest, MessagesShowBothSides)
{
    std::string reference = "%s has %d";
    std::string translation = "%d hat %s";
    auto found = TranslationCheck::CheckEntry(kEntry, &reference, &translation, std::nullopt);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, kEntry);
    // Each list keeps the order of its own text and leaves out the words between the conversions.
    EXPECT_EQ(found[0].message,
              "printf conversions \"%d %s\" differ from the reference's \"%s %d\"");
}

TEST(TranslationCheckTest, MissingEntriesAndPlaceholderAndLength)
{
    std::string text = "Okay";
    EXPECT_EQ(Kinds(TranslationCheck::CheckEntry(kEntry, &text, nullptr, std::nullopt)),
              (std::vector{std::pair{Rule::Untranslated, Severity::Warning}}));
    EXPECT_EQ(Kinds(TranslationCheck::CheckEntry(kEntry, nullptr, &text, std::nullopt)),
              (std::vector{std::pair{Rule::NotInReference, Severity::Warning}}));

    // The library fills in only "%08x": a placeholder without it hides which entry is missing.
    std::string placeholder = "0x%08x Unavailable";
    // %x takes the same argument as %08x, so the conversion rule is satisfied and the placeholder
    // rule alone reports.
    std::string broken = "0x%x nicht verfügbar";
    auto found = TranslationCheck::CheckEntry(kPlaceholder, &placeholder, &broken, std::nullopt);
    EXPECT_EQ(Kinds(found), (std::vector{std::pair{Rule::Placeholder, Severity::Error}}));
    std::string ownEntry = "%x";
    EXPECT_TRUE(TranslationCheck::CheckEntry(kEntry, &ownEntry, &ownEntry, std::nullopt).empty());

    // Bytes, not characters: "Öffnen…" is 10 bytes.
    std::string open = "Öffnen…";
    // The limit is inclusive: 10 bytes pass at 10 and fail at 9. The one finding here is for the
    // missing reference.
    EXPECT_TRUE(TranslationCheck::CheckEntry(kEntry, nullptr, &open, 10).size() == 1);
    EXPECT_EQ(Kinds(TranslationCheck::CheckEntry(kEntry, nullptr, &open, 9)),
              (std::vector{std::pair{Rule::NotInReference, Severity::Warning},
                           std::pair{Rule::TooLong, Severity::Error}}));
}

TEST(TranslationCheckTest, DictionaryFindingsComeInEntryOrder)
{
    DictionaryTexts reference;
    reference.code = 0x656E6700;
    reference.entries = {{kPlaceholder, "0x%08x Unavailable"}, {1, "Open %s"}, {2, "Quit"},
                         {5, "Close"}};
    // The longest text is "0x%08x Unavailable" with 18 bytes. Without a recorded maximum, the
    // check of the reference against itself at the end would have a finding.
    reference.maxLength = reference.LongestEntry();
    DictionaryTexts german;
    german.entries = {{kPlaceholder, "nicht verfügbar"}, {1, "%d öffnen"}, {3, "Extra"},
                      {5, "Schließen"}};
    // The limit that applies is the checked dictionary's own 8, not the reference's 18: the texts
    // of 16, 10 and 10 bytes are too long, "Extra" with 5 is not.
    german.maxLength = 8;

    auto found = TranslationCheck::CheckDictionary(reference, german);
    std::vector<std::pair<std::optional<int32>, Rule>> order;
    for (const auto& finding : found)
        order.emplace_back(finding.id, finding.rule);
    // The German placeholder has no conversion at all, so it breaks the conversion rule as well as
    // the placeholder rule.
    EXPECT_EQ(order, (std::vector<std::pair<std::optional<int32>, Rule>>{
                         {kPlaceholder, Rule::Conversions},
                         {kPlaceholder, Rule::Placeholder},
                         {kPlaceholder, Rule::TooLong},
                         {1, Rule::Conversions},
                         {1, Rule::TooLong},
                         {2, Rule::Untranslated},
                         {3, Rule::NotInReference},
                         {5, Rule::TooLong},
                     }));

    // Against itself only the rules that need no reference apply; a file without a
    // recorded maximum says so once.
    german.maxLength.reset();
    found = TranslationCheck::CheckDictionary(german, german);
    ASSERT_EQ(found.size(), 2u);
    // The missing maximum concerns the dictionary as a whole, so its finding has no ID and comes
    // before those of the entries.
    EXPECT_EQ(found[0].id, std::nullopt);
    EXPECT_EQ(found[0].rule, Rule::TooLong);
    EXPECT_EQ(found[1].rule, Rule::Placeholder);
    EXPECT_TRUE(TranslationCheck::CheckDictionary(reference, reference).empty());
}

} // namespace

#include "editor/app/LuDictionary.h"
#include "editor/app/LumoraEntry.h"

#include <gtest/gtest.h>

#include <string>

// Undo hands the setters what the getters gave out; a text may also be set from a part of
// itself (texts longer than a short string's inside buffer, so that they live on the heap). Neither may read freed memory (the sanitizer runs watch) or lose the text.
TEST(LumoraEntryTest, SettersTakeTheirOwnTextAPartOfItOrNull)
{
    LuDictionary document("Deutsch (Schweiz) und Liechtenstein", 0x64657500);
    LumoraEntry entry(1, "Speichern unter einem neuen Namen", &document);
    entry.SetText(entry.Text());
    EXPECT_STREQ(entry.Text(), "Speichern unter einem neuen Namen");
    EXPECT_FALSE(document.IsDirty()) << "the same text changes nothing";
    entry.SetText(entry.Text() + 10);
    EXPECT_STREQ(entry.Text(), "unter einem neuen Namen");
    EXPECT_TRUE(document.IsDirty());
    entry.SetText(nullptr);
    EXPECT_EQ(entry.Text(), nullptr);

    document.SetDirty(false);
    document.SetName(document.GetName());
    document.SetAuthor(document.GetAuthor());
    EXPECT_FALSE(document.IsDirty());
    document.SetName(document.GetName() + 3);
    document.SetAuthor(nullptr);
    EXPECT_STREQ(document.GetName(), "tsch (Schweiz) und Liechtenstein");
    EXPECT_STREQ(document.GetAuthor(), "");
}

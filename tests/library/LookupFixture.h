#pragma once

#include "tests/library/ProbeProcess.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestDictionary.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

constexpr int32 kEnglish = 0x656E6700;
constexpr int32 kGerman = 0x64657500;
constexpr int32 kFrench = 0x66726100;

// A whole system in a temporary tree: common dictionaries under sysroot/etc/xdg/Lumora,
// the user's settings under home/.config, and the aware program, a copy of the lookup
// probe with its own built-in dictionary, at app/probe with its dictionaries in
// app/Lumora. Lookups are asked of that program, which loads the built lumora.so.
class LookupFixture : public ::testing::Test {
protected:
    void SetUp() override;

    std::string CommonPath(const std::string& name) const;
    std::string LocalPath(const std::string& name) const;
    std::string SettingsPath() const;

    void WriteCommon(const std::string& name, const TestDictionary& dictionary,
                     DictionaryMark mark = DictionaryMark::Marked);
    void WriteLocal(const std::string& name, const TestDictionary& dictionary,
                    DictionaryMark mark = DictionaryMark::Marked);
    void WriteSettings(std::optional<int32> language);

    // Replaces the program's built-in dictionary; call before the first Ask.
    void SetBuiltIn(const TestDictionary& dictionary);
    // Installs a copy of lumora.so carrying a picture of `size` bytes filled with `fill` in
    // a library folder of the tree ("sysroot/usr/lib", "home/.local/lib", ...).
    void InstallLibraryCopy(const std::string& folder, unsigned char fill, size_t size = 4096);

    std::string Ask(const std::string& command);

    TempTree fTree;

private:
    void InstallProgram();

    std::optional<TestDictionary> fBuiltIn;
    std::unique_ptr<ProbeProcess> fProbe;
};

// Attaches a resource block to an ELF file as its ".rsrc" section, replacing any.
void AttachResources(const TempTree& tree, const std::string& elfPath,
                     const std::vector<uint8>& block);

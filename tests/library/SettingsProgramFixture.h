#pragma once

#include "tests/support/TempTree.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>
#include <string>

class BWindow;

constexpr int32 kEnglish = 0x656E6700;
constexpr int32 kGerman = 0x64657500;

// The settings program in this process on the headless display, over a tree holding the
// English and German common dictionaries, used the way a person would.
class SettingsProgramFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // Starts the program and waits for its window.
    BWindow* Start();
    // Closes the window as its close box does and waits for the program to end.
    void Close(BWindow* window);
    // Opens the language menu with a click and picks its item `index` with the keyboard.
    void PickLanguage(BWindow* window, int index);
    std::string Title(BWindow* window);
    void SetCheckBox(BWindow* window, bool on);

    TempTree fTree;
    ViewHarness fHarness;

private:
    int32 CountWindows();
};

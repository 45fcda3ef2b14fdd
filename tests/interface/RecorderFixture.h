#pragma once

#include "tests/interface/MessageRecorder.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

// Windows driven through the view harness whose controls aim at a recorder standing in for
// the application; every window and the recorder are quit after each test.
class RecorderFixture : public testing::Test
{
protected:
    void TearDown() override
    {
        fHarness.QuitAll();
        fRecorder->Lock();
        fRecorder->Quit();
    }

    ViewHarness fHarness;
    MessageRecorder* fRecorder = new MessageRecorder();
};

#include "platform/app/Application.h"
#include "platform/app/Clipboard.h"
#include "platform/display/DisplayServer.h"
#include "platform/interface/Beep.h"
#include "platform/interface/Cursor.h"
#include "platform/interface/Window.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The column header's resize cursor in the cursor data layout: size, depth, hot spot y and
// x, then the image rows and the same rows again as the mask.
std::vector<uint8> ResizeCursor()
{
    const uint16 rows[16] = {0x0380, 0x0380, 0x0380, 0x0380, 0x0380, 0x2388, 0x638C, 0xFFFE,
                             0x638C, 0x2388, 0x0380, 0x0380, 0x0380, 0x0380, 0x0380, 0x0000};
    std::vector<uint8> data = {16, 1, 7, 7};
    for (int copy = 0; copy < 2; copy++)
        for (uint16 row : rows) {
            data.push_back(uint8(row >> 8));
            data.push_back(uint8(row));
        }
    return data;
}

class DesktopServicesTest : public testing::Test {
protected:
    void SetUp() override
    {
        fApp = fHarness.StartApplication(
            [] { return new BApplication("application/x-vnd.lumora-desktop-test"); });
        // A window makes the program a desktop one, as every program that shows one is.
        auto* window = new BWindow(BRect(0, 0, 49, 49), "w", B_TITLED_WINDOW, 0);
        window->Show();
        fHarness.WaitUntilIdle();
    }

    ViewHarness fHarness;
    BApplication* fApp = nullptr;
};

} // namespace

TEST_F(DesktopServicesTest, SetCursorHandsTheCursorDataToTheDisplay)
{
    fApp->SetCursor(B_HAND_CURSOR);
    EXPECT_EQ(DisplayServer::Default().CurrentCursor(),
              std::vector<uint8>(B_HAND_CURSOR, B_HAND_CURSOR + 68));

    std::vector<uint8> resize = ResizeCursor();
    ASSERT_EQ(resize.size(), 68u);
    fApp->SetCursor(resize.data());
    EXPECT_EQ(DisplayServer::Default().CurrentCursor(), resize);

    // Data of another size or depth is refused and the default cursor comes back.
    std::vector<uint8> wrong = resize;
    wrong[0] = 32;
    fApp->SetCursor(wrong.data());
    EXPECT_TRUE(DisplayServer::Default().CurrentCursor().empty());
}

TEST_F(DesktopServicesTest, BeepRingsTheDisplaysBell)
{
    int32 before = DisplayServer::Default().BeepCount();
    EXPECT_EQ(beep(), B_OK);
    EXPECT_EQ(DisplayServer::Default().BeepCount(), before + 1);
}

TEST_F(DesktopServicesTest, TheSystemClipboardIsTheDesktops)
{
    ASSERT_NE(be_clipboard, nullptr);
    ASSERT_TRUE(be_clipboard->Lock());
    be_clipboard->Clear();
    be_clipboard->Data()->AddString("text/plain", "Grüße");
    EXPECT_EQ(be_clipboard->Commit(), B_OK);
    be_clipboard->Unlock();
    EXPECT_EQ(DisplayServer::Default().ClipboardText(), "Grüße");

    // Copied in another program: the next lock sees it.
    DisplayServer::Default().SetClipboardText("from elsewhere");
    ASSERT_TRUE(be_clipboard->Lock());
    const char* text = nullptr;
    EXPECT_EQ(be_clipboard->Data()->FindString("text/plain", &text), B_OK);
    EXPECT_STREQ(text, "from elsewhere");
    be_clipboard->Unlock();

    // Contents the desktop cannot hold survive while nobody copies elsewhere.
    ASSERT_TRUE(be_clipboard->Lock());
    be_clipboard->Clear();
    be_clipboard->Data()->AddString("text/plain", "with a colour");
    be_clipboard->Data()->AddInt32("color", 0x123456);
    be_clipboard->Commit();
    be_clipboard->Unlock();
    ASSERT_TRUE(be_clipboard->Lock());
    int32 color = 0;
    EXPECT_EQ(be_clipboard->Data()->FindInt32("color", &color), B_OK);
    EXPECT_EQ(color, 0x123456);
    be_clipboard->Unlock();
}

/*
 * Checks how clipboards share contents by name within one process. A BClipboard is changed between
 * Lock and Unlock, and its changes reach other objects of the same name only through Commit. The
 * tests follow that order from one thread and from two, and connect the system clipboard to a
 * recording bridge in place of the desktop. Contents outlive the objects, so tests use names of
 * their own except for "system", which is cleared before its text is set.
 */
#include "platform/app/Clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// Without the lock Data gives null and the result is empty, just as for a clipboard without text,
// so callers take the lock first.
std::string TextOf(BClipboard& clipboard)
{
    std::string text;
    if (BMessage* data = clipboard.Data())
        data->FindString("text/plain", &text);
    return text;
}

TEST(ClipboardTest, CommittedContentsAreSharedByName)
{
    BClipboard writer("clipboard-test-shared");
    BClipboard reader("clipboard-test-shared");
    EXPECT_EQ(writer.Data(), nullptr) << "no data without the lock";
    EXPECT_EQ(writer.Clear(), B_NOT_ALLOWED);
    EXPECT_EQ(writer.Commit(), B_NOT_ALLOWED);

    ASSERT_TRUE(writer.Lock());
    ASSERT_EQ(writer.Clear(), B_OK);
    writer.Data()->AddString("text/plain", "first");
    // The writer still holds the lock here; the reader has to look before the Commit to show that
    // the change is not visible yet.
    ASSERT_TRUE(reader.Lock()) << "the lock is recursive within a thread";
    EXPECT_EQ(TextOf(reader), "") << "uncommitted changes are the writer's own";
    reader.Unlock();
    ASSERT_EQ(writer.Commit(), B_OK);
    writer.Unlock();

    ASSERT_TRUE(reader.Lock());
    EXPECT_EQ(TextOf(reader), "first");
    // The edit touches only the reader's uncommitted data, which Revert replaces with the last
    // committed contents.
    reader.Data()->ReplaceString("text/plain", "changed, then dropped");
    ASSERT_EQ(reader.Revert(), B_OK);
    EXPECT_EQ(TextOf(reader), "first");
    reader.Unlock();
    // There has been one Commit so far; the reverted edit does not count.
    EXPECT_EQ(reader.SystemCount(), 1u);

    BClipboard later("clipboard-test-shared");
    ASSERT_TRUE(later.Lock());
    EXPECT_EQ(TextOf(later), "first") << "contents outlive the objects that made them";
    later.Unlock();
}

TEST(ClipboardTest, PrivateClipboardLeavesTheSystemOneAlone)
{
    BClipboard system("system");
    ASSERT_TRUE(system.Lock());
    system.Clear();
    system.Data()->AddString("text/plain", "keep me");
    system.Commit();
    system.Unlock();

    BClipboard scratch("tmpclipboard", false);
    ASSERT_TRUE(scratch.Lock());
    scratch.Clear();
    scratch.Data()->AddString("text/plain", "cut away");
    scratch.Commit();
    scratch.Unlock();

    ASSERT_TRUE(system.Lock());
    EXPECT_EQ(TextOf(system), "keep me");
    system.Unlock();
    EXPECT_STREQ(scratch.Name(), "tmpclipboard");
}

TEST(ClipboardTest, LockExcludesOtherThreads)
{
    BClipboard clipboard("clipboard-test-threads");
    ASSERT_TRUE(clipboard.Lock());
    std::thread other([&clipboard] {
        // IsLocked and Data answer for the calling thread, so both checks hold whether or not the
        // first thread has already let go.
        EXPECT_FALSE(clipboard.IsLocked());
        EXPECT_EQ(clipboard.Data(), nullptr);
        // The first thread took the lock before starting this one and commits before unlocking, so
        // the text is in place whenever Lock returns.
        ASSERT_TRUE(clipboard.Lock()) << "waits until the first thread lets go";
        EXPECT_EQ(TextOf(clipboard), "from the first thread");
        clipboard.Unlock();
    });
    clipboard.Clear();
    clipboard.Data()->AddString("text/plain", "from the first thread");
    clipboard.Commit();
    clipboard.Unlock();
    other.join();
}

class RecordingBridge : public ClipboardBridge
{
public:
    // With no desktop text set the data stays as it is; otherwise the desktop's text replaces all
    // of it.
    void Fetch(BMessage* data) override
    {
        ++fetches;
        if (!desktopText.empty()) {
            data->MakeEmpty();
            data->AddString("text/plain", desktopText);
        }
    }
    void Publish(const BMessage& data) override { data.FindString("text/plain", &published); }
    int fetches = 0;
    std::string desktopText;
    std::string published;
};

TEST(ClipboardTest, SystemClipboardGoesThroughTheBridge)
{
    RecordingBridge bridge;
    BClipboard::SetSystemBridge(&bridge);
    BClipboard system("system");
    BClipboard other("clipboard-test-bridge");

    bridge.desktopText = "copied in another program";
    ASSERT_TRUE(system.Lock());
    EXPECT_EQ(TextOf(system), "copied in another program");
    system.Clear();
    system.Data()->AddString("text/plain", "copied here");
    system.Commit();
    system.Unlock();
    EXPECT_EQ(bridge.published, "copied here");

    ASSERT_TRUE(other.Lock());
    other.Data()->AddString("text/plain", "private");
    other.Commit();
    other.Unlock();
    // The system clipboard was locked once and fetched once; its Clear and Commit ask for nothing
    // more.
    EXPECT_EQ(bridge.fetches, 1) << "only the system clipboard asks the desktop";
    EXPECT_EQ(bridge.published, "copied here");
    // The bridge is a local of this test, so the clipboard must let go of it before it is
    // destroyed.
    BClipboard::SetSystemBridge(nullptr);
}

} // namespace

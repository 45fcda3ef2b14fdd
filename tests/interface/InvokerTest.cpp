/*
 * Checks that BInvoker sends its message to a target and reports an error when it cannot, and that
 * BStringItem keeps its own text and state. Messages arrive on the thread of a RecordingLooper,
 * which stores their codes under a mutex; the test's thread blocks in WaitForCodes until enough
 * have come.
 */
#include "platform/interface/Invoker.h"
#include "platform/app/Looper.h"
#include "platform/app/Message.h"
#include "platform/interface/StringItem.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// A looper that keeps the codes it receives and lets a test wait for them.
class RecordingLooper : public BLooper
{
public:
    void MessageReceived(BMessage* message) override
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fCodes.push_back(message->what);
        fChanged.notify_all();
    }

    // Returns a copy made under the lock. After 10 seconds it returns whatever has arrived, so a
    // lost message fails the comparison instead of blocking the test.
    std::vector<uint32> WaitForCodes(size_t count)
    {
        std::unique_lock<std::mutex> lock(fMutex);
        fChanged.wait_for(lock, std::chrono::seconds(10), [&] { return fCodes.size() >= count; });
        return fCodes;
    }

private:
    std::mutex fMutex;
    std::condition_variable fChanged;
    std::vector<uint32> fCodes;
};

} // namespace

TEST(InvokerTest, SendsItsMessageOrTheOneGivenToTheTarget)
{
    // Created with new because a looper deletes itself when it quits; the pointer must not be used
    // after Quit.
    auto* looper = new RecordingLooper;
    looper->Run();

    BInvoker invoker(new BMessage(FourCC("INVK")), looper);
    EXPECT_EQ(invoker.Command(), FourCC("INVK"));
    BLooper* targetLooper = nullptr;
    EXPECT_EQ(invoker.Target(&targetLooper), looper);
    EXPECT_EQ(targetLooper, looper);

    EXPECT_EQ(invoker.Invoke(), B_OK);
    BMessage other(FourCC("OTHR"));
    EXPECT_EQ(invoker.Invoke(&other), B_OK);
    EXPECT_EQ(looper->WaitForCodes(2), (std::vector<uint32>{FourCC("INVK"), FourCC("OTHR")}));

    // A new message replaces (and frees) the old one; none leaves nothing to send.
    invoker.SetMessage(new BMessage(FourCC("NEWM")));
    EXPECT_EQ(invoker.Command(), FourCC("NEWM"));
    invoker.SetMessage(nullptr);
    EXPECT_EQ(invoker.Command(), 0u);
    EXPECT_EQ(invoker.Invoke(), B_BAD_VALUE);

    invoker.SetMessage(new BMessage(FourCC("LATE")));
    looper->Lock();
    looper->Quit();
    // A target that has gone away gives B_NO_INIT, while a target that was never set gives
    // B_BAD_VALUE, as the next test shows.
    EXPECT_EQ(invoker.Invoke(), B_NO_INIT) << "the target is gone";
    EXPECT_EQ(invoker.Target(), nullptr);
}

TEST(InvokerTest, RefusesAHandlerOutsideTheLooper)
{
    BHandler loose;
    BInvoker invoker;
    // The handler belongs to no looper, so no thread could deliver a message to it.
    EXPECT_EQ(invoker.SetTarget(&loose), B_BAD_VALUE);
    EXPECT_EQ(invoker.Target(), nullptr);
    BMessage message(1);
    EXPECT_EQ(invoker.Invoke(&message), B_BAD_VALUE) << "no target";
}

TEST(StringItemTest, CopiesItsTextAndKeepsItsFlags)
{
    char text[] = "first";
    BStringItem item(text, 2, false);
    // Changing the caller's buffer shows that the item does not point into it.
    text[0] = 'X';
    EXPECT_STREQ(item.Text(), "first");
    EXPECT_EQ(item.OutlineLevel(), 2u);
    EXPECT_FALSE(item.IsExpanded());
    item.SetText("second");
    EXPECT_STREQ(item.Text(), "second");
    item.SetText(nullptr);
    // A null text stays null and does not become an empty string.
    EXPECT_EQ(item.Text(), nullptr);

    EXPECT_FALSE(item.IsSelected());
    item.Select();
    EXPECT_TRUE(item.IsSelected());
    item.Deselect();
    EXPECT_FALSE(item.IsSelected());
    item.SetHeight(12.5f);
    item.SetWidth(80);
    EXPECT_EQ(item.Height(), 12.5f);
    EXPECT_EQ(item.Width(), 80);
}

#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/interface/Window.h"
#include "tests/interface/TestViews.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <atomic>

// The application's thread locks a window before it calls into it; a window's thread that
// needs the application gives up its own lock first and takes the two in the same order.
// Both run at once, many times over, under ThreadSanitizer as well: no deadlock and no
// lock-order inversion.

namespace {

constexpr uint32 kCallWindow = FourCC("CALW");
constexpr uint32 kCallApplication = FourCC("CALA");
constexpr int kRounds = 300;

class CountingApp : public BApplication {
public:
    CountingApp() : BApplication("application/x-vnd.lumora-lock-order-test") {}

    BWindow* window = nullptr;
    BView* view = nullptr;
    int32 field = 0; // read and set by the window's thread, under the application's lock
    std::atomic<int> appRounds{0};

    void MessageReceived(BMessage* message) override
    {
        if (message->what != kCallWindow) {
            BApplication::MessageReceived(message);
            return;
        }
        for (int i = 0; i < kRounds; i++) {
            // Application lock held (dispatching), then the window's.
            if (!window->Lock())
                return;
            view->SetHighColor(uchar(i), 0, 0);
            view->Invalidate(BRect(0, 0, 3, 3));
            window->Unlock();
            appRounds++;
        }
    }
};

class CallingWindow : public BWindow {
public:
    CallingWindow() : BWindow(BRect(0, 0, 99, 99), "locks", B_TITLED_WINDOW, 0) {}

    std::atomic<int> windowRounds{0};

    void MessageReceived(BMessage* message) override
    {
        if (message->what != kCallApplication) {
            BWindow::MessageReceived(message);
            return;
        }
        auto* app = static_cast<CountingApp*>(be_app);
        for (int i = 0; i < kRounds; i++) {
            // Never wait for the application while holding this window: let go, take the
            // application, then this window again.
            Unlock();
            app->Lock();
            Lock();
            app->field++;
            app->Unlock();
            windowRounds++;
        }
    }
};

} // namespace

TEST(LockOrderTest, ApplicationAndWindowThreadsLockEachOtherWithoutDeadlock)
{
    ViewHarness harness;
    auto* app = static_cast<CountingApp*>(harness.StartApplication([] { return new CountingApp; }));
    auto* window = new CallingWindow;
    auto* view = new ScriptedView(window->Bounds(), "view");
    window->AddChild(view);
    ASSERT_TRUE(app->Lock());
    app->window = window;
    app->view = view;
    app->Unlock();
    window->Show();
    harness.WaitUntilIdle();

    for (int burst = 0; burst < 3; burst++) {
        window->PostMessage(kCallApplication);
        app->PostMessage(kCallWindow);
    }
    harness.WaitUntilIdle(60);

    EXPECT_EQ(app->appRounds.load(), 3 * kRounds);
    EXPECT_EQ(window->windowRounds.load(), 3 * kRounds);
    ASSERT_TRUE(app->Lock());
    EXPECT_EQ(app->field, 3 * kRounds);
    EXPECT_EQ(app->CountWindows(), 1) << "the application knows the window";
    EXPECT_EQ(app->WindowAt(0), window);
    app->Unlock();
}

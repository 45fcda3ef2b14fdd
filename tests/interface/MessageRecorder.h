#pragma once

#include "platform/app/Looper.h"
#include "platform/app/Message.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

// A running looper that keeps a copy of every message it receives, standing in for the
// application object a control or a menu aims at. Quit it with Quit() like any looper.
class MessageRecorder : public BLooper
{
public:
    MessageRecorder() : BLooper("recorder") { Run(); }

    void MessageReceived(BMessage* message) override
    {
        std::lock_guard lock(fMutex);
        fReceived.push_back(std::make_unique<BMessage>(*message));
        fChanged.notify_all();
    }

    // Waits (up to a few seconds) until `count` messages came, and returns how many did.
    size_t WaitFor(size_t count)
    {
        std::unique_lock lock(fMutex);
        fChanged.wait_for(lock, std::chrono::seconds(5), [&] { return fReceived.size() >= count; });
        return fReceived.size();
    }

    size_t Count()
    {
        std::lock_guard lock(fMutex);
        return fReceived.size();
    }

    // A copy of the message at the index (an empty message when there is none).
    BMessage At(size_t index)
    {
        std::lock_guard lock(fMutex);
        return index < fReceived.size() ? *fReceived[index] : BMessage();
    }

    std::vector<uint32> Whats()
    {
        std::lock_guard lock(fMutex);
        std::vector<uint32> whats;
        for (const auto& message : fReceived)
            whats.push_back(message->what);
        return whats;
    }

private:
    std::mutex fMutex;
    std::condition_variable fChanged;
    std::vector<std::unique_ptr<BMessage>> fReceived;
};

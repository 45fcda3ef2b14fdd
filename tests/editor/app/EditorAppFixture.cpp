/*
 * Lets a test answer the alerts of the running editor and read a document's entry IDs.
 * WaitForAlert polls until an alert shows and can take a click; its pointer then goes to
 * PressAlertButton, which clicks and waits for the alert to go away. Once that returns true the
 * pointer must not be used again. Each wait ends after ten seconds, so a stuck alert fails the
 * test instead of hanging it.
 */
#include "tests/editor/app/EditorAppFixture.h"

#include "platform/app/Messenger.h"
#include "platform/display/DisplayServer.h"
#include "platform/interface/Alert.h"
#include "platform/interface/Button.h"
#include "platform/interface/TextView.h"

#include <chrono>
#include <thread>

std::vector<int32> IdsOf(LuDictionary* dictionary)
{
    std::vector<int32> ids;
    for (const auto& entry : *dictionary->GetEntryList())
        ids.push_back(entry->GetID());
    return ids;
}

BAlert* EditorAppFixture::WaitForAlert(std::string* text)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        std::vector<BAlert*> alerts = Shown<BAlert>();
        if (!alerts.empty()) {
            // Clicks go by screen position: the alert must be on the display, in front.
            BAlert* alert = alerts.front();
            // A lock that fails counts as not ready. The lock is dropped between polls so that the
            // alert's own thread can go on.
            auto ready = [alert] {
                bool active = false;
                if (alert->Lock()) {
                    active = alert->IsActive();
                    alert->Unlock();
                }
                return active && alert->IsIdle();
            };
            while (!ready() && std::chrono::steady_clock::now() < deadline) {
                DisplayServer::Default().Sync();
                std::this_thread::yield();
            }
            DisplayServer::Default().Sync();
            if (text != nullptr && alert->Lock()) {
                *text = alert->TextView()->Text();
                alert->Unlock();
            }
            return alert;
        }
        std::this_thread::yield();
    }
    ADD_FAILURE() << "no alert showed";
    return nullptr;
}

bool EditorAppFixture::PressAlertButton(BAlert* alert, int32 index)
{
    BButton* pressed = alert->ButtonAt(index);
    if (!alert->Lock())
        return false;
    const BPoint centre(pressed->Bounds().Width() / 2, pressed->Bounds().Height() / 2);
    // The lock is needed just for reading the bounds; the alert's thread must be able to take it
    // to handle the click.
    alert->Unlock();
    // A new alert may take the address of the one answered: the messenger tells them apart.
    const BMessenger answered(nullptr, alert);
    fHarness.Click(pressed, centre);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (answered.IsValid() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    return !answered.IsValid();
}

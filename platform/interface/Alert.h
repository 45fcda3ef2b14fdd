#pragma once

#include "platform/interface/Window.h"

#include <memory>
#include <string>
#include <vector>

class BButton;
class BTextView;

enum alert_type {
    B_EMPTY_ALERT = 0,
    B_INFO_ALERT,
    B_IDEA_ALERT,
    B_WARNING_ALERT,
    B_STOP_ALERT,
};

enum button_width {
    B_WIDTH_AS_USUAL,
    B_WIDTH_FROM_WIDEST,
    B_WIDTH_FROM_LABEL,
};

// A small window that asks a question: a text and up to three buttons, laid out left to
// right in index order, the last one the default. Enter presses the default button
// (or the one with the keyboard focus, after Tab), a button's shortcut key presses it.
//
// Go shows the alert, waits until a button is pressed and returns its index; the alert
// deletes itself. It blocks the calling thread, so call it from a thread that no window
// needs meanwhile (the application's). Closing the alert counts as its Escape button, and
// an alert without one cannot be closed but by a button. An alert quit from elsewhere (the
// application ending) answers -1.
class BAlert : public BWindow
{
public:
    BAlert(const char* title, const char* text, const char* button0, const char* button1 = nullptr,
           const char* button2 = nullptr, button_width width = B_WIDTH_AS_USUAL,
           alert_type type = B_INFO_ALERT);
    ~BAlert() override;

    void SetShortcut(int32 index, char key);
    char Shortcut(int32 index) const;
    BButton* ButtonAt(int32 index) const;
    int32 CountButtons() const { return int32(fButtons.size()); }
    BTextView* TextView() const { return fTextView; }

    int32 Go();

    void DispatchMessage(BMessage* message, BHandler* handler) override;
    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;

private:
    struct Answer;

    void Press(int32 index);

    std::vector<BButton*> fButtons;
    std::vector<char> fShortcuts;
    BTextView* fTextView = nullptr;
    std::shared_ptr<Answer> fAnswer;
};

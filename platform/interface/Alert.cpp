/*
 * Builds a modal question window and hands one button press back to a blocked caller. The
 * constructor measures the text, lays out the buttons below it and fits the window around both. Go
 * shows the window and sleeps on a shared Answer. Button messages reach Press through
 * MessageReceived, shortcut keys and Enter through DispatchMessage, and a close request through
 * QuitRequested; Press records the first answer, wakes Go and quits the window. Shortcuts have to
 * be set before Go, which blocks until an answer exists.
 */
#include "platform/interface/Alert.h"

#include "platform/app/AppDefs.h"
#include "platform/app/Message.h"
#include "platform/interface/Button.h"
#include "platform/interface/Screen.h"
#include "platform/interface/TextView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace {

constexpr uint32 kButtonPressed = FourCC("_ALB");
constexpr float kWidth = 340;
constexpr float kMargin = 12;
constexpr float kIconRoom = 44;
constexpr float kButtonHeight = 24;
constexpr float kButtonGap = 8;
constexpr float kUsualButtonWidth = 75;

// The window's background, which also draws the kind of alert it is.
class AlertBackdrop : public BView
{
public:
    AlertBackdrop(BRect frame, alert_type type)
        : BView(frame, "alertbackdrop", B_FOLLOW_ALL, B_WILL_DRAW), fType(type)
    {
        SetViewColor(232, 232, 232);
    }

    void Draw(BRect) override
    {
        if (fType == B_EMPTY_ALERT)
            return;
        rgb_color colour = fType == B_STOP_ALERT      ? make_color(200, 40, 40)
                           : fType == B_WARNING_ALERT ? make_color(230, 160, 0)
                                                      : make_color(30, 110, 210);
        // A round badge with a mark: "i" for information, "!" otherwise.
        BPoint centre(kMargin + 14, kMargin + 14);
        SetHighColor(colour);
        // Fills the circle one row at a time: at dy = 10 the half width is floor(sqrt(196 - 100))
        // = 9, so the row runs from 9 left of the centre to 9 right of it.
        for (float dy = -14; dy <= 14; dy++) {
            float half = std::floor(std::sqrt(14 * 14 - dy * dy));
            StrokeLine(BPoint(centre.x - half, centre.y + dy),
                       BPoint(centre.x + half, centre.y + dy));
        }
        SetHighColor(255, 255, 255);
        BFont font(be_bold_font);
        font.SetSize(18);
        SetFont(&font);
        const char* mark = fType == B_INFO_ALERT || fType == B_IDEA_ALERT ? "i" : "!";
        DrawString(mark, BPoint(centre.x - StringWidth(mark) / 2, centre.y + 7));
    }

private:
    alert_type fType;
};

} // namespace

// Shared by Go and the window, and guarded by mutex. Once done is true it never goes back, and
// index stays -1 unless Press sets it, which is how Go reports an alert that ended without a
// button.
struct BAlert::Answer
{
    std::mutex mutex;
    std::condition_variable given;
    bool done = false;
    int32 index = -1;
};

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
               const char* button2, button_width width, alert_type type)
    : BWindow(BRect(0, 0, kWidth - 1, 99), title, B_MODAL_WINDOW,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE),
      fAnswer(std::make_shared<Answer>())
{
    // The window is still at its provisional height here; B_FOLLOW_ALL stretches the backdrop when
    // ResizeTo sets the final one.
    auto* backdrop = new AlertBackdrop(Bounds(), type);
    AddChild(backdrop);

    float textLeft = type == B_EMPTY_ALERT ? kMargin : kMargin + kIconRoom;
    BRect textFrame(textLeft, kMargin, kWidth - 1 - kMargin, kMargin + 20);
    fTextView = new BTextView(textFrame, "_tv_", textFrame.OffsetToCopy(0, 0),
                              B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
    fTextView->SetViewColor(backdrop->ViewColor());
    fTextView->MakeEditable(false);
    fTextView->MakeSelectable(false);
    fTextView->SetText(text);
    // The text decides the height: as many lines as it wraps to.
    float textHeight = fTextView->CountLines() * fTextView->LineHeight();
    fTextView->ResizeTo(textFrame.Width(), textHeight);
    fTextView->SetTextRect(BRect(0, 0, textFrame.Width(), textHeight));
    backdrop->AddChild(fTextView);

    std::vector<const char*> labels;
    for (const char* label : {button0, button1, button2}) {
        // The first null ends the list, so a button2 given after a null button1 is dropped.
        if (label == nullptr)
            break;
        labels.push_back(label);
    }
    std::vector<float> widths;
    for (const char* label : labels) {
        float labelWidth = std::ceil(backdrop->StringWidth(label)) + 20;
        // A label 40 wide needs 60 with its padding: B_WIDTH_FROM_LABEL keeps 60, the other modes
        // raise it to 75. With a second button needing 110, B_WIDTH_FROM_WIDEST then makes both
        // 110.
        widths.push_back(width == B_WIDTH_FROM_LABEL ? labelWidth
                                                     : std::max(kUsualButtonWidth, labelWidth));
    }
    if (width == B_WIDTH_FROM_WIDEST && !widths.empty())
        std::fill(widths.begin(), widths.end(), *std::max_element(widths.begin(), widths.end()));

    // The badge reaches down to 12 + 28 = 40, so a single short line of text must not pull the
    // buttons up into it.
    float contentBottom = std::max(kMargin + textHeight, type == B_EMPTY_ALERT ? 0 : kMargin + 28);
    float buttonTop = contentBottom + kMargin + 4;
    float right = kWidth - 1 - kMargin;
    for (float w : widths)
        right -= w + kButtonGap;
    // The loop took off one gap too many, which is given back here. Three buttons of 75 start at
    // 327 - 249 + 8 = 86, and the last ends at 326, just inside the right margin.
    float left = right + kButtonGap;
    for (size_t i = 0; i < labels.size(); i++) {
        auto* message = new BMessage(kButtonPressed);
        message->AddInt32("index", int32(i));
        auto* button =
            new BButton(BRect(left, buttonTop, left + widths[i] - 1, buttonTop + kButtonHeight - 1),
                        ("_b" + std::to_string(i)).c_str(), labels[i], message);
        backdrop->AddChild(button);
        fButtons.push_back(button);
        // Grows in step with fButtons, since both are indexed by button number; 0 means no
        // shortcut.
        fShortcuts.push_back(0);
        left += widths[i] + kButtonGap;
    }
    if (!fButtons.empty())
        fButtons.back()->MakeDefault(true);

    float height = buttonTop + kButtonHeight + kMargin - 1;
    ResizeTo(kWidth - 1, height);
    BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
    MoveTo(std::floor((screen.Width() - kWidth) / 2), std::floor((screen.Height() - height) / 3));
}

BAlert::~BAlert()
{
    // Quit from elsewhere (the application ending) must still let Go return.
    {
        std::lock_guard lock(fAnswer->mutex);
        // Leaves index alone, so an answer already given by Press survives and otherwise Go sees
        // -1.
        fAnswer->done = true;
    }
    fAnswer->given.notify_all();
}

void BAlert::SetShortcut(int32 index, char key)
{
    if (index >= 0 && index < CountButtons())
        fShortcuts[size_t(index)] = key;
}

char BAlert::Shortcut(int32 index) const
{
    return index >= 0 && index < CountButtons() ? fShortcuts[size_t(index)] : 0;
}

BButton* BAlert::ButtonAt(int32 index) const
{
    return index >= 0 && index < CountButtons() ? fButtons[size_t(index)] : nullptr;
}

int32 BAlert::Go()
{
    // A copy of its own keeps the mutex and condition alive when the window is deleted while Go is
    // still waiting; after the wait starts, no member may be touched.
    std::shared_ptr<Answer> answer = fAnswer;
    if (fButtons.empty()) {
        // Nothing could ever answer it.
        Quit();
        return -1;
    }
    Show();
    Activate();
    std::unique_lock lock(answer->mutex);
    // Testing done under the lock means a press that comes before the wait begins is not lost.
    answer->given.wait(lock, [&] { return answer->done; });
    return answer->index;
}

void BAlert::Press(int32 index)
{
    {
        // The lock ends with this block, before Quit, because the destructor takes the same mutex
        // and would deadlock if it ran while Press held it. A second press finds done set and
        // changes nothing.
        std::lock_guard lock(fAnswer->mutex);
        if (fAnswer->done)
            return;
        fAnswer->done = true;
        fAnswer->index = index;
    }
    fAnswer->given.notify_all();
    Quit();
}

void BAlert::DispatchMessage(BMessage* message, BHandler* handler)
{
    if (message->what == B_KEY_DOWN) {
        const char* bytes = nullptr;
        int32 modifiers = 0;
        message->FindInt32("modifiers", &modifiers);
        // Only single-byte keys count, and Command or Option combinations are left to the window.
        if (message->FindString("bytes", &bytes) == B_OK && bytes != nullptr && bytes[0] != '\0' &&
            bytes[1] == '\0' && !(modifiers & (B_COMMAND_KEY | B_OPTION_KEY))) {
            for (int32 i = 0; i < CountButtons(); i++) {
                char key = fShortcuts[size_t(i)];
                // Case is ignored, so 'y' matches 'Y', and the lowest enabled index wins. The
                // uint8 casts keep bytes above 127 from reaching tolower as negative values, which
                // is undefined.
                if (key != 0 && std::tolower(uint8(key)) == std::tolower(uint8(bytes[0])) &&
                    fButtons[size_t(i)]->IsEnabled()) {
                    Press(i);
                    // Press may have ended the alert, so nothing here uses it afterwards.
                    return;
                }
            }
            // Enter is the default button's unless a button has the focus.
            if (bytes[0] == B_ENTER && dynamic_cast<BButton*>(CurrentFocus()) == nullptr &&
                !fButtons.empty()) {
                Press(CountButtons() - 1);
                return;
            }
        }
    }
    BWindow::DispatchMessage(message, handler);
}

void BAlert::MessageReceived(BMessage* message)
{
    int32 index = -1;
    if (message->what == kButtonPressed && message->FindInt32("index", &index) == B_OK) {
        Press(index);
        return;
    }
    BWindow::MessageReceived(message);
}

bool BAlert::QuitRequested()
{
    // The application asking as it quits is told yes; Go then answers -1.
    if (CurrentMessage() == nullptr || CurrentMessage()->what != B_QUIT_REQUESTED)
        return true;
    for (int32 i = 0; i < CountButtons(); i++) {
        // The first button with the Escape shortcut answers for the close request; with none, the
        // loop finds nothing and the window stays open.
        if (fShortcuts[size_t(i)] == B_ESCAPE) {
            Press(i);
            break;
        }
    }
    // Press quits the alert itself.
    return false;
}

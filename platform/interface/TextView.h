#pragma once

#include "platform/interface/TextEditModel.h"
#include "platform/interface/View.h"

#include <string>
#include <string_view>
#include <vector>

class BClipboard;

// A field of text in one font and colour, one line or many, which the user may select in
// and edit: typed UTF-8 text, the desktop's editing keys (Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V,
// Home, End, arrows, with Shift to select), mouse selection and a caret. Lines break at
// newlines and, with word wrap, at the last space that fits the text rectangle.
//
// The text rectangle is where the text lies, in the view's coordinates. An input method's
// preedit shows in place at the caret, underlined, without being part of the text, and its
// commit goes in as one edit; the view tells the window where its caret is, so that the
// method's candidate window shows there.
class TextLine;

class BTextView : public BView
{
public:
    BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode, uint32 flags);
    BTextView(BRect frame, const char* name, BRect textRect, const BFont* font,
              const rgb_color* color, uint32 resizingMode, uint32 flags);
    ~BTextView() override;

    // --- Text.
    void SetText(const char* text);
    void SetText(const char* text, int32 length);
    const char* Text() const { return fModel.Text().c_str(); }
    int32 TextLength() const { return fModel.Length(); }
    // Replaces the selection, as typing does.
    void Insert(const char* text);
    // Removes the selection.
    void Delete();

    // --- Selection. Offsets are bytes; both ends move back to the start of a character.
    void Select(int32 start, int32 end);
    void SelectAll();
    void GetSelection(int32* start, int32* end) const;

    // --- Clipboard: the text as "text/plain".
    virtual void Cut(BClipboard* clipboard);
    virtual void Copy(BClipboard* clipboard);
    virtual void Paste(BClipboard* clipboard);

    // --- Behaviour and look.
    void MakeEditable(bool editable = true);
    bool IsEditable() const { return fEditable; }
    void MakeSelectable(bool selectable = true);
    bool IsSelectable() const { return fSelectable; }
    void SetWordWrap(bool wrap);
    bool DoesWordWrap() const { return fWordWrap; }
    void SetAlignment(alignment flag);
    alignment Alignment() const { return fAlignment; }
    void SetTextRect(BRect rect);
    BRect TextRect() const { return fTextRect; }
    // The whole text takes the font (the parts of it in `mode`) and the colour: a text
    // view here has one style, so the range only selects what the caller means to
    // change and the style applies to all of it.
    void SetFontAndColor(const BFont* font, uint32 mode = B_FONT_ALL,
                         const rgb_color* color = nullptr);
    void SetFontAndColor(int32 start, int32 end, const BFont* font, uint32 mode = B_FONT_ALL,
                         const rgb_color* color = nullptr);
    void GetFontAndColor(BFont* font, rgb_color* color) const;

    int32 CountLines() const;
    float LineHeight() const;
    // The offset of the character nearest a point, and a point at an offset (the left of
    // the character, on the top of its line).
    int32 OffsetAt(BPoint point) const;
    BPoint PointAt(int32 offset, float* height = nullptr) const;

    // --- Hooks.
    void Draw(BRect update) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void MessageReceived(BMessage* message) override;
    void MakeFocus(bool focused = true) override;
    void WindowActivated(bool active) override;
    void FrameResized(float width, float height) override;

private:
    struct Line
    {
        int32 start;
        int32 end; // the offset after the line's last character, before any newline
    };

    void Changed();
    void Layout() const;
    int32 LineOf(int32 offset) const;
    TextLine LaidOut(const Line& line) const;
    TextLine LaidOut(std::string_view text) const;
    // Where the line starts on the screen, by the alignment and the line's direction.
    float LineLeft(const TextLine& laidOut) const;
    float OffsetX(const Line& line, int32 offset) const;
    int32 OffsetInLine(const Line& line, float x) const;
    // The offset one cursor position left (-1) or right (1) on the screen, on to the
    // next or the previous line past an end.
    int32 VisualStep(int32 offset, int direction) const;
    void MoveVertically(int32 lines, TextEditModel::Extend extend);
    void HandleKey(const char* bytes, int32 numBytes);
    void HandleInputMethod(const BMessage& message);
    // The text of the line that holds the selection's start as it shows with the preedit
    // put there in place of the selection; `preeditAt` is where the preedit starts in it.
    std::string ComposedText(const Line& line, int32* preeditAt) const;
    // Where the caret shows: at the preedit's own cursor while there is one.
    BPoint CaretPoint() const;
    void TellTextInputRect();
    // Scrolls the view so that the caret shows, for fields narrower than their text.
    void ScrollToCaret();
    uint32 CurrentModifiers() const;
    bool ShowsCaret() const;

    TextEditModel fModel;
    BRect fTextRect;
    rgb_color fTextColor = {0, 0, 0, 255};
    alignment fAlignment = B_ALIGN_LEFT;
    bool fEditable = true;
    bool fSelectable = true;
    bool fWordWrap = true;
    bool fMouseSelecting = false;
    // Where up and down keep the caret, across lines of different lengths.
    float fGoalX = -1;
    // What an input method is composing, and its selection in it (bytes; equal, its
    // cursor).
    std::string fPreedit;
    int32 fPreeditSelectionStart = 0;
    int32 fPreeditSelectionEnd = 0;
    // The text input rectangle last told, in the window's coordinates.
    BRect fToldTextInput;
    bool fHasToldTextInput = false;

    mutable std::vector<Line> fLines;
    mutable bool fLayoutValid = false;
};

/*
 * Runs an editable text field: keys, mouse, clipboard and input method messages become edits and
 * caret moves on fModel, and the view works out lines from its text and draws them. Edits end in
 * Changed(), which drops the cached fLines; Layout() rebuilds them when a line is next asked for.
 * Offsets in fLines count from the start of the whole text while TextLine counts from the start of
 * its line, so the helpers between them translate. A preedit stays out of the model and is spliced
 * into a single line for drawing and for placing the caret, until a confirmed event inserts the
 * text.
 */
#include "platform/interface/TextView.h"

#include "platform/interface/TextLine.h"

#include "platform/app/Clipboard.h"
#include "platform/app/Message.h"
#include "platform/interface/Window.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

// Sections: construction, text and selection, clipboard, behaviour and look, layout,
// drawing, input.

namespace {

const char* const kTextType = "text/plain";

rgb_color SelectionColor(bool focused)
{
    return focused ? make_color(176, 206, 250) : make_color(216, 216, 216);
}

// Takes the text as a string field first and falls back to raw data of whatever type under the
// same name. Paste calls this with the clipboard locked, and `text` holds its own copy by the time
// the lock is released.
bool ClipboardText(BClipboard* clipboard, std::string* text)
{
    const BMessage* data = clipboard->Data();
    if (data == nullptr)
        return false;
    if (data->FindString(kTextType, text) == B_OK)
        return true;
    const void* bytes = nullptr;
    ssize_t size = 0;
    if (data->FindData(kTextType, B_ANY_TYPE, &bytes, &size) != B_OK)
        return false;
    // The size bounds the copy, because raw data need not end in a zero.
    text->assign(static_cast<const char*>(bytes), size_t(size));
    // Text put there by other programs may carry its terminating zero.
    while (!text->empty() && text->back() == '\0')
        text->pop_back();
    return true;
}

} // namespace

// --- Construction.

BTextView::BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
                     uint32 flags)
    : BTextView(frame, name, textRect, nullptr, nullptr, resizingMode, flags)
{
}

BTextView::BTextView(BRect frame, const char* name, BRect textRect, const BFont* font,
                     const rgb_color* color, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), fTextRect(textRect)
{
    // The font is set before anything is laid out, since line breaks and line height are measured
    // with it.
    SetFont(font != nullptr ? font : be_plain_font);
    if (color != nullptr)
        fTextColor = *color;
}

BTextView::~BTextView() = default;

// --- Text and selection.

void BTextView::SetText(const char* text)
{
    SetText(text, text != nullptr ? int32(std::strlen(text)) : 0);
}

// Null, or a length of zero or less, clears the text. Otherwise strnlen stops at the terminator or
// at the length, whichever comes first: "abc" with length 10 keeps three bytes, with length 2 it
// keeps two.
void BTextView::SetText(const char* text, int32 length)
{
    std::string value;
    if (text != nullptr && length > 0)
        value.assign(text, strnlen(text, size_t(length)));
    fModel.SetText(value);
    Changed();
}

void BTextView::Insert(const char* text)
{
    if (text == nullptr)
        return;
    fModel.Insert(text);
    Changed();
}

void BTextView::Delete()
{
    fModel.DeleteSelection();
    Changed();
}

// The text is unchanged, so the cached lines stay valid and a redraw is enough. The goal column is
// dropped because the caret may now stand elsewhere.
void BTextView::Select(int32 start, int32 end)
{
    fModel.Select(start, end);
    fGoalX = -1;
    Invalidate();
}

void BTextView::SelectAll()
{
    Select(0, TextLength());
}

// Either pointer may be null when the caller wants just one end.
void BTextView::GetSelection(int32* start, int32* end) const
{
    if (start != nullptr)
        *start = fModel.SelectionStart();
    if (end != nullptr)
        *end = fModel.SelectionEnd();
}

// --- Clipboard.

void BTextView::Cut(BClipboard* clipboard)
{
    if (!fModel.HasSelection())
        return;
    Copy(clipboard);
    // A read-only view gets this far too: its selection is copied and its text stays.
    if (fEditable)
        Delete();
}

void BTextView::Copy(BClipboard* clipboard)
{
    // Lock() is tested last, so an early return for a null clipboard or an empty selection leaves
    // no lock held.
    if (clipboard == nullptr || !fModel.HasSelection() || !clipboard->Lock())
        return;
    // The old contents go first, then the text is added and committed, all under the one lock, so
    // that another user of the clipboard does not meet it half filled.
    clipboard->Clear();
    clipboard->Data()->AddString(kTextType, fModel.SelectedText());
    clipboard->Commit();
    clipboard->Unlock();
}

void BTextView::Paste(BClipboard* clipboard)
{
    if (clipboard == nullptr || !fEditable || !clipboard->Lock())
        return;
    std::string text;
    bool found = ClipboardText(clipboard, &text);
    // The text is already copied out, so the lock is released before the edit and on the path
    // where nothing was found.
    clipboard->Unlock();
    if (!found)
        return;
    TextEditModel::TrimPartialCharacter(&text);
    Insert(text.c_str());
}

// --- Behaviour and look.

void BTextView::MakeEditable(bool editable)
{
    fEditable = editable;
    Invalidate();
}

void BTextView::MakeSelectable(bool selectable)
{
    fSelectable = selectable;
    // Moving the caret to where it already is, without extending, drops the selection, which the
    // user could no longer change.
    if (!selectable)
        fModel.MoveCaretTo(fModel.Caret());
    Invalidate();
}

void BTextView::SetWordWrap(bool wrap)
{
    // Wrapping decides where lines break, so this needs a new layout and not just a redraw.
    fWordWrap = wrap;
    Changed();
}

void BTextView::SetAlignment(alignment flag)
{
    // Alignment shifts whole lines sideways without changing their breaks. LineLeft reads it anew
    // for each drawing or hit test, so the cached lines can stay.
    fAlignment = flag;
    Invalidate();
}

void BTextView::SetTextRect(BRect rect)
{
    fTextRect = rect;
    Changed();
}

void BTextView::SetFontAndColor(const BFont* font, uint32 mode, const rgb_color* color)
{
    if (font != nullptr)
        SetFont(font, mode);
    if (color != nullptr)
        fTextColor = *color;
    // A new font changes the measured widths and with them the line breaks. A new colour alone
    // takes the same path.
    Changed();
}

void BTextView::SetFontAndColor(int32, int32, const BFont* font, uint32 mode,
                                const rgb_color* color)
{
    SetFontAndColor(font, mode, color);
}

void BTextView::GetFontAndColor(BFont* font, rgb_color* color) const
{
    if (font != nullptr)
        GetFont(font);
    if (color != nullptr)
        *color = fTextColor;
}

// --- Layout.

void BTextView::Changed()
{
    // The lines are not rebuilt here: several changes in a row cost one layout, done by the next
    // caller that needs the lines.
    fLayoutValid = false;
    fGoalX = -1;
    Invalidate();
}

float BTextView::LineHeight() const
{
    font_height height;
    GetFontHeight(&height);
    // Rounded up so that line tops are whole pixels apart: 11.2 + 3.1 + 0.5 gives 14.8, so lines
    // stand 15 apart. Hit testing, drawing and scrolling share this value and must go on doing so.
    return std::ceil(height.ascent + height.descent + height.leading);
}

int32 BTextView::CountLines() const
{
    Layout();
    return int32(fLines.size());
}

// Fills fLines from the model's text; it is const because the lines are a mutable cache. There is
// at least one line afterwards, {0, 0} for an empty text, and callers index fLines relying on
// that.
void BTextView::Layout() const
{
    if (fLayoutValid)
        return;
    fLines.clear();
    const std::string& text = fModel.Text();
    // A rectangle's right edge is its last pixel, so one from 0 to 99 has Width() 99 but room for
    // 100.
    float width = fTextRect.Width() + 1;
    int32 start = 0;
    int32 length = fModel.Length();
    while (true) {
        int32 end = start;
        // Finds the newline that ends the paragraph, or the end of the text. The newline itself
        // belongs to no line.
        while (end < length && text[size_t(end)] != '\n')
            end++;
        if (fWordWrap && width > 0) {
            // Break the paragraph into lines that fit, at the last break opportunity that
            // does (after a space; in Thai or Chinese between words or characters).
            while (StringWidth(text.c_str() + start, end - start) > width) {
                // Walks whole characters from the line's start until the next would not fit,
                // noting the last allowed break on the way. Each width is measured from the line's
                // start, not summed up character by character.
                int32 fit = start;
                int32 lastBreak = -1;
                while (fit < end) {
                    int32 next = fModel.NextCharacter(fit);
                    if (StringWidth(text.c_str() + start, next - start) > width)
                        break;
                    if (next < end && fModel.BreaksBefore(next))
                        lastBreak = next;
                    fit = next;
                }
                // Without a usable break, the line is cut in the middle of a word after the last
                // character that fits. The max() takes at least one character, so the loop
                // advances even when the rectangle is narrower than a single character.
                int32 breakAt =
                    lastBreak > start ? lastBreak : std::max(fit, fModel.NextCharacter(start));
                // Nothing would be left for a further line, as with a lone character wider than
                // the rectangle, so the rest is pushed whole below.
                if (breakAt >= end)
                    break;
                // A wrapped line ends where the next one starts: "ab cd" broken after its space
                // gives {0, 3} and {3, 5}. At a newline there is a gap of one instead: "ab\ncd"
                // gives {0, 2} and {3, 5}.
                fLines.push_back({start, breakAt});
                start = breakAt;
            }
        }
        fLines.push_back({start, end});
        // Tested after the push, so a text that ends in a newline gets an empty last line for the
        // caret: "ab\n" gives {0, 2} and {3, 3}.
        if (end >= length)
            break;
        start = end + 1;
    }
    fLayoutValid = true;
}

int32 BTextView::LineOf(int32 offset) const
{
    Layout();
    for (size_t i = 0; i + 1 < fLines.size(); i++) {
        if (offset < fLines[i + 1].start)
            return int32(i);
    }
    return int32(fLines.size()) - 1;
}

float BTextView::LineLeft(const TextLine& laidOut) const
{
    return laidOut.StartIn(fTextRect.left, fTextRect.Width() + 1, fAlignment);
}

TextLine BTextView::LaidOut(const Line& line) const
{
    return LaidOut(std::string_view(Text() + line.start, size_t(line.end - line.start)));
}

TextLine BTextView::LaidOut(std::string_view text) const
{
    BFont font;
    GetFont(&font);
    // The view of the text need not end in a zero at its end, so the length goes along with the
    // pointer.
    return TextLine(font, text.data(), int32(text.size()));
}

float BTextView::OffsetX(const Line& line, int32 offset) const
{
    const TextLine laidOut = LaidOut(line);
    // Keeps the offset within the line before it is made relative to the line's start, which is
    // what CaretX counts from.
    offset = std::clamp(offset, line.start, line.end);
    return LineLeft(laidOut) + laidOut.CaretX(offset - line.start);
}

int32 BTextView::OffsetInLine(const Line& line, float x) const
{
    const TextLine laidOut = LaidOut(line);
    // The view's x loses the line's left edge to become the line's own x, and the answer gains the
    // line's start to become an offset in the text.
    return line.start + laidOut.OffsetAt(x - LineLeft(laidOut));
}

int32 BTextView::VisualStep(int32 offset, int direction) const
{
    Layout();
    int32 index = LineOf(offset);
    const Line& line = fLines[size_t(index)];
    const TextLine laidOut = LaidOut(line);
    int32 step = laidOut.MoveVisually(offset - line.start, direction);
    // The two off-the-end answers are negative, so zero or more is a place within this line.
    if (step >= 0)
        return line.start + step;
    // Off one end of the line: on to the next line or back to the one before.
    bool forward = (step == TextLine::kOffTheRight) != laidOut.IsRightToLeft();
    // Leaving at the right leads forward in a left-to-right line, and leaving at the left does in
    // a right-to-left one. On the last line a forward step returns the offset unchanged.
    if (forward)
        return size_t(index) + 1 < fLines.size() ? fLines[size_t(index) + 1].start : offset;
    return index > 0 ? fLines[size_t(index) - 1].end : offset;
}

int32 BTextView::OffsetAt(BPoint point) const
{
    Layout();
    int32 index = int32(std::floor((point.y - fTextRect.top) / LineHeight()));
    index = std::clamp(index, 0, int32(fLines.size()) - 1);
    return OffsetInLine(fLines[size_t(index)], point.x);
}

BPoint BTextView::PointAt(int32 offset, float* height) const
{
    int32 index = LineOf(offset);
    if (height != nullptr)
        *height = LineHeight();
    return BPoint(OffsetX(fLines[size_t(index)], offset), fTextRect.top + index * LineHeight());
}

// --- Drawing.

bool BTextView::ShowsCaret() const
{
    // A plain selection hides the caret. A preedit brings it back, since the selection is then not
    // drawn and the caret marks the place within the composition.
    return fEditable && IsFocus() && Window() != nullptr && Window()->IsActive() &&
           (!fModel.HasSelection() || !fPreedit.empty());
}

void BTextView::Draw(BRect)
{
    Layout();
    font_height height;
    GetFontHeight(&height);
    float lineHeight = LineHeight();
    int32 selectionStart = fModel.SelectionStart();
    int32 selectionEnd = fModel.SelectionEnd();
    // A preedit shows in place of the selection, which it replaces once committed.
    const size_t composedLine = fPreedit.empty() ? fLines.size() : size_t(LineOf(selectionStart));
    bool showSelection = fSelectable && fModel.HasSelection();
    for (size_t i = 0; i < fLines.size(); i++) {
        const Line& line = fLines[i];
        float top = fTextRect.top + float(i) * lineHeight;
        const float baseline = top + std::ceil(height.ascent);
        // Without a preedit composedLine equals the number of lines, so this matches none of them.
        if (i == composedLine) {
            int32 preeditAt = 0;
            const std::string shown = ComposedText(line, &preeditAt);
            // The spliced line is laid out by itself and does not wrap again, because fLines
            // describes the model's text, which lacks the preedit. Its left edge is computed anew,
            // since its width and direction may differ from the stored line's.
            const TextLine composed = LaidOut(shown);
            const float lineLeft = LineLeft(composed);
            SetHighColor(fTextColor);
            DrawString(shown.c_str(), int32(shown.size()), BPoint(lineLeft, baseline));
            // The preedit is underlined; the part the method has selected (the clause it
            // converts) doubly so.
            const int32 preeditEnd = preeditAt + int32(fPreedit.size());
            // Ranges end before their right edge while a rectangle includes it, hence the - 1.
            // This underline is the line's bottom pixel row; the one for the selected part takes
            // the bottom two.
            for (const auto& [left, right] : composed.Ranges(preeditAt, preeditEnd))
                FillRect(BRect(lineLeft + left, top + lineHeight - 1, lineLeft + right - 1,
                               top + lineHeight - 1));
            for (const auto& [left, right] : composed.Ranges(preeditAt + fPreeditSelectionStart,
                                                             preeditAt + fPreeditSelectionEnd))
                FillRect(BRect(lineLeft + left, top + lineHeight - 2, lineLeft + right - 1,
                               top + lineHeight - 1));
            continue;
        }
        const TextLine laidOut = LaidOut(line);
        const float lineLeft = LineLeft(laidOut);
        // The first test includes equality so that a selection of just the newline still marks its
        // line: for line {0, 2} and selection 2 to 3, both tests hold. A line that starts where
        // the selection ends is left out.
        if (showSelection && selectionStart <= line.end && selectionEnd > line.start) {
            // Mixed text: each run of the selection shows where that run stands.
            SetHighColor(SelectionColor(IsFocus()));
            auto ranges = laidOut.Ranges(std::max(selectionStart, line.start) - line.start,
                                         std::min(selectionEnd, line.end) - line.start);
            // A selected newline shows as a little room after the line.
            if (selectionEnd > line.end && i + 1 < fLines.size()) {
                // The room lies past the reading end: from the width to width + 4 in a
                // left-to-right line, from -4 to 0 in a right-to-left one.
                float end = laidOut.IsRightToLeft() ? 0 : laidOut.Width();
                ranges.emplace_back(laidOut.IsRightToLeft() ? end - 4 : end,
                                    laidOut.IsRightToLeft() ? end : end + 4);
            }
            for (const auto& [left, right] : ranges) {
                // An empty range would give a rectangle whose right edge lies left of its left
                // edge.
                if (right > left)
                    FillRect(
                        BRect(lineLeft + left, top, lineLeft + right - 1, top + lineHeight - 1));
            }
        }
        // The selection's fill has changed the high colour, so the text colour is set again for
        // each line, and the text goes on top of the fill.
        SetHighColor(fTextColor);
        DrawString(Text() + line.start, line.end - line.start, BPoint(lineLeft, baseline));
    }
    if (ShowsCaret()) {
        BPoint caret = CaretPoint();
        SetHighColor(fTextColor);
        StrokeLine(caret, caret + BPoint(0, lineHeight - 1));
    }
    // Edits, selection changes and focus changes in this view ask for a redraw, so telling the
    // window from here catches up with caret moves from these paths.
    TellTextInputRect();
}

// Builds what the line looks like if the preedit were committed. For line "hello world" with
// "world" selected and preedit "ni", the result is "hello ni" and `preeditAt` is 6. A selection
// that runs on to later lines is cut off at this line's end.
std::string BTextView::ComposedText(const Line& line, int32* preeditAt) const
{
    const std::string& text = fModel.Text();
    const int32 start = std::clamp(fModel.SelectionStart(), line.start, line.end);
    const int32 resume = std::clamp(fModel.SelectionEnd(), start, line.end);
    std::string composed = text.substr(size_t(line.start), size_t(start - line.start));
    composed += fPreedit;
    composed += text.substr(size_t(resume), size_t(line.end - resume));
    *preeditAt = start - line.start;
    return composed;
}

BPoint BTextView::CaretPoint() const
{
    if (fPreedit.empty())
        return PointAt(fModel.Caret());
    const int32 index = LineOf(fModel.SelectionStart());
    int32 preeditAt = 0;
    const TextLine composed = LaidOut(ComposedText(fLines[size_t(index)], &preeditAt));
    // Must measure the same spliced line that Draw shows: in a centred line the preedit also
    // shifts the left edge, so the model's own line would give a different x.
    return BPoint(LineLeft(composed) + composed.CaretX(preeditAt + fPreeditSelectionStart),
                  fTextRect.top + float(index) * LineHeight());
}

void BTextView::TellTextInputRect()
{
    if (!fEditable || !IsFocus() || Window() == nullptr)
        return;
    const BPoint caret = CaretPoint();
    const BRect rect =
        ConvertToWindow(BRect(caret.x, caret.y, caret.x, caret.y + LineHeight() - 1));
    // An unchanged rectangle is not sent again. The comparison uses window coordinates, so
    // scrolling the view counts as a change although the caret keeps its place in the text.
    if (fHasToldTextInput && rect == fToldTextInput)
        return;
    fToldTextInput = rect;
    fHasToldTextInput = true;
    Window()->SetTextInputRect(rect);
}

// --- Input.

uint32 BTextView::CurrentModifiers() const
{
    // Stays zero, meaning no modifier, when there is no window or no message being handled, as
    // when a hook is called directly.
    int32 modifiers = 0;
    if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
        Window()->CurrentMessage()->FindInt32("modifiers", &modifiers);
    return uint32(modifiers);
}

void BTextView::MouseDown(BPoint where)
{
    if (!fSelectable)
        return;
    MakeFocus(true);
    auto extend =
        (CurrentModifiers() & B_SHIFT_KEY) ? TextEditModel::Extend::Yes : TextEditModel::Extend::No;
    // Counts as a single click unless the message says otherwise.
    int32 clicks = 1;
    if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
        Window()->CurrentMessage()->FindInt32("clicks", &clicks);
    fGoalX = -1;
    Invalidate();
    // A double click selects a word and does not start a drag, so small movements before the
    // button is released leave the word selected. With Shift it extends the selection as a single
    // click does.
    if (clicks == 2 && extend == TextEditModel::Extend::No) {
        fModel.SelectWordAt(OffsetAt(where));
        return;
    }
    fModel.MoveCaretTo(OffsetAt(where), extend);
    fMouseSelecting = true;
}

void BTextView::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (!fMouseSelecting)
        return;
    int32 offset = OffsetAt(where);
    // Most mouse moves stay on the same character; redrawing and scrolling are saved for a real
    // change.
    if (offset != fModel.Caret()) {
        fModel.MoveCaretTo(offset, TextEditModel::Extend::Yes);
        Invalidate();
        ScrollToCaret();
    }
}

void BTextView::MouseUp(BPoint where)
{
    if (!fMouseSelecting)
        return;
    // The release point may differ from the last move reported, so it is taken in before the drag
    // ends. The flag must still be set here, or MouseMoved would return at once.
    MouseMoved(where, B_INSIDE_VIEW, nullptr);
    fMouseSelecting = false;
}

void BTextView::MoveVertically(int32 lines, TextEditModel::Extend extend)
{
    Layout();
    int32 index = LineOf(fModel.Caret());
    // A negative value means that no run of vertical steps is under way, so this step starts one.
    if (fGoalX < 0)
        fGoalX = PointAt(fModel.Caret()).x;
    float goal = fGoalX;
    int32 target = index + lines;
    int32 offset;
    if (target < 0)
        offset = 0;
    else if (target >= int32(fLines.size()))
        offset = TextLength();
    else
        offset = OffsetInLine(fLines[size_t(target)], goal);
    fModel.MoveCaretTo(offset, extend);
    fGoalX = goal;
}

void BTextView::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes <= 0)
        return;
    HandleKey(bytes, numBytes);
    // Tab may have handed the focus to another view, and then there is no caret here to follow.
    if (IsFocus())
        ScrollToCaret();
}

void BTextView::ScrollToCaret()
{
    const float height = LineHeight();
    BPoint caret = CaretPoint();
    BRect bounds = Bounds();
    // Scrolls just far enough to bring the caret to the nearest edge. With bounds from 0 to 99 and
    // the caret at x 120, dx is 21 and the view then shows 21 to 120. Downwards, the whole height
    // of the caret's line must fit.
    float dx = 0, dy = 0;
    if (caret.x < bounds.left)
        dx = caret.x - bounds.left;
    else if (caret.x > bounds.right)
        dx = caret.x - bounds.right;
    if (caret.y < bounds.top)
        dy = caret.y - bounds.top;
    else if (caret.y + height - 1 > bounds.bottom)
        dy = caret.y + height - 1 - bounds.bottom;
    if (dx != 0 || dy != 0)
        ScrollTo(BPoint(bounds.left + dx, bounds.top + dy));
}

void BTextView::HandleKey(const char* bytes, int32 numBytes)
{
    uint32 modifiers = CurrentModifiers();
    auto extend =
        (modifiers & B_SHIFT_KEY) ? TextEditModel::Extend::Yes : TextEditModel::Extend::No;
    uint8 key = uint8(bytes[0]);
    bool single = numBytes == 1;

    // Shortcuts are single bytes; a longer sequence is a typed character whose first byte must not
    // be read as a letter.
    if ((modifiers & B_COMMAND_KEY) && single) {
        switch (std::tolower(key)) {
        case 'a':
            if (fSelectable)
                SelectAll();
            return;
        case 'c':
            Copy(be_clipboard);
            return;
        case 'x':
            // So Ctrl+X does nothing in a read-only view, while a direct call of Cut still copies.
            if (fEditable)
                Cut(be_clipboard);
            return;
        case 'v':
            Paste(be_clipboard);
            return;
        default:
            break;
        }
    }

    // Tab goes to the base class, which moves the focus, and so does not end up in the text.
    if (single && key == B_TAB) {
        BView::KeyDown(bytes, numBytes);
        return;
    }
    if (!fSelectable && !fEditable)
        return;

    // Keys handled below end a run of vertical steps. Up and down put the saved value back before
    // they move.
    float goalX = fGoalX;
    fGoalX = -1;
    if (single) {
        switch (key) {
        case B_LEFT_ARROW:
        case B_RIGHT_ARROW: {
            // The arrows move on the screen, also through right-to-left runs; a selection
            // collapses to its edge on that side.
            int direction = key == B_LEFT_ARROW ? -1 : 1;
            if (extend == TextEditModel::Extend::No && fModel.HasSelection()) {
                int32 start = fModel.SelectionStart(), end = fModel.SelectionEnd();
                // In a right-to-left run the selection's start stands at the right, so the left
                // arrow then goes to the selection's end.
                bool startIsLeft = PointAt(start).x <= PointAt(end).x;
                fModel.MoveCaretTo((direction < 0) == startIsLeft ? start : end);
            } else {
                fModel.MoveCaretTo(VisualStep(fModel.Caret(), direction), extend);
            }
            Invalidate();
            return;
        }
        case B_UP_ARROW:
        case B_DOWN_ARROW:
            fGoalX = goalX;
            MoveVertically(key == B_UP_ARROW ? -1 : 1, extend);
            Invalidate();
            return;
        case B_HOME:
        case B_END: {
            int32 offset;
            // With the command key, Home and End go to the ends of the whole text and not of the
            // caret's line.
            if (modifiers & B_COMMAND_KEY) {
                offset = key == B_HOME ? 0 : TextLength();
            } else {
                const size_t index = size_t(LineOf(fModel.Caret()));
                const Line& line = fLines[index];
                offset = key == B_HOME ? line.start : line.end;
                // The end of a line that wraps is the next line's start, and a caret there
                // shows on the next line: End stops before the space the line broke at.
                const bool wraps = index + 1 < fLines.size() && fLines[index + 1].start == line.end;
                if (key == B_END && wraps && line.end > line.start &&
                    std::isspace(uint8(Text()[line.end - 1])))
                    offset = fModel.PreviousCharacter(line.end);
            }
            fModel.MoveCaretTo(offset, extend);
            Invalidate();
            return;
        }
        case B_BACKSPACE:
            if (fEditable) {
                fModel.DeleteBackward();
                Changed();
            }
            return;
        case B_DELETE:
            if (fEditable) {
                fModel.DeleteForward();
                Changed();
            }
            return;
        case B_ENTER:
            if (fEditable)
                Insert("\n");
            return;
        default:
            break;
        }
        // The other key bytes and Ctrl combinations type nothing.
        if (key < B_SPACE || (modifiers & B_COMMAND_KEY))
            return;
    }
    // One key may bring several bytes, as for a character outside ASCII. The copy adds the
    // terminating zero that Insert needs, since the bytes come with a count.
    if (fEditable)
        Insert(std::string(bytes, size_t(numBytes)).c_str());
}

void BTextView::MessageReceived(BMessage* message)
{
    if (message->what == B_INPUT_METHOD_EVENT) {
        HandleInputMethod(*message);
        return;
    }
    BView::MessageReceived(message);
}

void BTextView::HandleInputMethod(const BMessage& message)
{
    const char* text = nullptr;
    bool confirmed = false;
    if (message.FindString("be:string", &text) != B_OK || text == nullptr)
        return;
    message.FindBool("be:confirmed", &confirmed);
    // Methods withdraw their preedit often, also where they showed none.
    if (!confirmed && text[0] == '\0' && fPreedit.empty())
        return;
    // Each event carries the whole composition, so the old preedit goes first. For a confirmed one
    // this also keeps the text from showing twice, once inserted and once as preedit.
    fPreedit.clear();
    fPreeditSelectionStart = fPreeditSelectionEnd = 0;
    if (!fEditable) {
        Invalidate();
        return;
    }
    std::string string = text;
    TextEditModel::TrimPartialCharacter(&string);
    if (confirmed) {
        Insert(string.c_str());
    } else {
        fPreedit = std::move(string);
        int32 start = 0, end = 0;
        message.FindInt32("be:selection", 0, &start);
        message.FindInt32("be:selection", 1, &end);
        // Offsets inside a character move back to its start.
        auto toCharacter = [this](int32 offset) {
            offset = std::clamp(offset, 0, int32(fPreedit.size()));
            // UTF-8 continuation bytes have 10 as their top bits. In a two-byte character C3 A9,
            // offset 1 points at A9 and moves back to 0. An offset at the very end reads the
            // string's terminating zero, which does not match, and stays.
            while (offset > 0 && (uint8(fPreedit[size_t(offset)]) & 0xC0) == 0x80)
                offset--;
            return offset;
        };
        fPreeditSelectionStart = toCharacter(start);
        // An end before the start becomes an empty selection at the start, so the later Ranges
        // call gets its ends in order.
        fPreeditSelectionEnd = std::max(toCharacter(end), fPreeditSelectionStart);
        Invalidate();
    }
    ScrollToCaret();
}

void BTextView::MakeFocus(bool focused)
{
    // Compared before and after, because the base class changes nothing without a window or when
    // the view already has the focus asked for.
    bool was = IsFocus();
    BView::MakeFocus(focused);
    if (was != IsFocus()) {
        // The input method composes for the focus view only; a view that takes the focus
        // tells it where its caret is anew.
        fPreedit.clear();
        fHasToldTextInput = false;
        Invalidate();
    }
}

void BTextView::WindowActivated(bool)
{
    // The caret shows just in an active window, so it has to appear or vanish now.
    Invalidate();
}

void BTextView::FrameResized(float, float)
{
    // The text rectangle does not follow the frame, so the lines stay as they are; whoever wants
    // them rewrapped sets a new text rectangle.
    Invalidate();
}

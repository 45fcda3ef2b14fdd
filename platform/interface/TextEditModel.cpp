/*
 * Edits a UTF-8 string together with a caret and an anchor. The text changes in SetText, Insert
 * and DeleteSelection, and each recomputes the boundaries of the whole text; the edits do so
 * before snapping the caret, since stale boundaries could leave it inside a character. The delete
 * keys only stretch an empty selection and leave the erasing to DeleteSelection.
 */
#include "platform/interface/TextEditModel.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsContinuationByte(char byte)
{
    return (uint8(byte) & 0xc0) == 0x80;
}

bool IsWordByte(char byte)
{
    return std::isalnum(uint8(byte)) || byte == '_' || (uint8(byte) & 0x80) != 0;
}

} // namespace

void TextEditModel::SetText(const std::string& text)
{
    fText = text;
    fCaret = fAnchor = 0;
    FindStops();
}

void TextEditModel::FindStops()
{
    fBoundaries = TextBoundaries(fText);
}

std::string TextEditModel::SelectedText() const
{
    return fText.substr(size_t(SelectionStart()), size_t(SelectionEnd() - SelectionStart()));
}

void TextEditModel::Select(int32 start, int32 end)
{
    start = CharacterStart(start);
    end = CharacterStart(end);
    if (end < start)
        std::swap(start, end);
    fAnchor = start;
    fCaret = end;
}

void TextEditModel::MoveCaretTo(int32 offset, Extend extend)
{
    fCaret = CharacterStart(offset);
    if (extend == Extend::No)
        fAnchor = fCaret;
}

void TextEditModel::MoveLeft(Extend extend)
{
    if (extend == Extend::No && HasSelection())
        MoveCaretTo(SelectionStart());
    else
        MoveCaretTo(PreviousCharacter(fCaret), extend);
}

void TextEditModel::MoveRight(Extend extend)
{
    if (extend == Extend::No && HasSelection())
        MoveCaretTo(SelectionEnd());
    else
        MoveCaretTo(NextCharacter(fCaret), extend);
}

void TextEditModel::Insert(const std::string& text)
{
    DeleteSelection();
    fText.insert(size_t(fCaret), text);
    FindStops();
    // The inserted text may join its neighbours into one character, so its end is snapped as well.
    fCaret = fAnchor = CharacterStart(fCaret + int32(text.size()));
}

void TextEditModel::DeleteSelection()
{
    int32 start = SelectionStart();
    fText.erase(size_t(start), size_t(SelectionEnd() - start));
    FindStops();
    // The text on both sides may now form one character: when the text between two regional
    // indicators of 4 bytes each is erased, they become one flag, and offset 4 falls back to 0.
    fCaret = fAnchor = CharacterStart(start);
}

void TextEditModel::DeleteBackward()
{
    // At offset 0 there is no previous character, so the selection stays empty and nothing is
    // erased.
    if (!HasSelection())
        fAnchor = PreviousCharacter(fCaret);
    DeleteSelection();
}

void TextEditModel::DeleteForward()
{
    if (!HasSelection())
        fAnchor = NextCharacter(fCaret);
    DeleteSelection();
}

bool TextEditModel::BreaksBefore(int32 offset) const
{
    return fBoundaries.BreaksBefore(offset);
}

int32 TextEditModel::CharacterStart(int32 offset) const
{
    return fBoundaries.CharacterStart(offset);
}

int32 TextEditModel::PreviousCharacter(int32 offset) const
{
    offset = CharacterStart(offset);
    // With stops 0, 3 and 4, offset 4 looks up 3 and stays there, while offset 3 looks up 2 and
    // lands on 0.
    return offset == 0 ? 0 : CharacterStart(offset - 1);
}

int32 TextEditModel::NextCharacter(int32 offset) const
{
    offset = std::clamp(offset, 0, Length());
    const std::vector<int32>& stops = fBoundaries.Stops();
    auto next = std::upper_bound(stops.begin(), stops.end(), offset);
    return next == stops.end() ? Length() : *next;
}

void TextEditModel::TrimPartialCharacter(std::string* text)
{
    // For "ab" followed by 0xe2 0x82, start stops at 3; the lead byte 0xe2 expects 3 bytes but
    // only 2 are there, so the text is cut to "ab".
    size_t start = text->size();
    while (start > 0 && IsContinuationByte((*text)[start - 1]))
        start--;
    if (start == 0)
        return;
    uint8 lead = uint8((*text)[start - 1]);
    size_t expected = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
    if (text->size() - (start - 1) < expected)
        text->resize(start - 1);
}

void TextEditModel::SelectWordAt(int32 offset)
{
    int32 start = CharacterStart(offset);
    if (start >= Length()) {
        Select(start, start);
        return;
    }
    if (!IsWordByte(fText[size_t(start)])) {
        Select(start, NextCharacter(start));
        return;
    }
    int32 end = start;
    // Stepping by bytes is enough because every byte of a non-ASCII character counts as a word
    // byte, and Select snaps both ends. In "foo, bar", offset 5 selects 5 to 8, while offset 3
    // selects only the comma.
    while (start > 0 && IsWordByte(fText[size_t(start - 1)]))
        start--;
    while (end < Length() && IsWordByte(fText[size_t(end)]))
        end++;
    Select(start, end);
}

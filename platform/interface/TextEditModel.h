#pragma once

#include "platform/interface/TextBoundaries.h"
#include "platform/kernel/Types.h"

#include <string>
#include <vector>

// The text of an editable field and its selection, apart from any drawing: offsets are
// byte offsets into UTF-8 text, and every offset the model keeps lies where a character
// starts. A character is what a reader takes for one (a grapheme cluster: a letter with
// its combining marks, a Devanagari conjunct, an emoji with its modifiers and joiners, a
// flag); the caret, Backspace and Delete step over it whole. The selection runs from an anchor
// (where it was started) to the caret (where it grows); they are equal when nothing is selected.
class TextEditModel
{
public:
    enum class Extend { No, Yes };

    void SetText(const std::string& text);
    const std::string& Text() const { return fText; }
    int32 Length() const { return int32(fText.size()); }

    int32 Caret() const { return fCaret; }
    int32 Anchor() const { return fAnchor; }
    int32 SelectionStart() const { return fCaret < fAnchor ? fCaret : fAnchor; }
    int32 SelectionEnd() const { return fCaret < fAnchor ? fAnchor : fCaret; }
    bool HasSelection() const { return fCaret != fAnchor; }
    std::string SelectedText() const;

    // Offsets are clamped to the text and moved back to the start of their character.
    void Select(int32 start, int32 end);
    void SelectAll() { Select(0, Length()); }
    // Selects the word around the offset: letters, digits and every non-ASCII character,
    // or the single other character there.
    void SelectWordAt(int32 offset);
    // Moves the caret; with Extend::Yes the anchor stays, otherwise it follows.
    void MoveCaretTo(int32 offset, Extend extend = Extend::No);
    // One character left or right. Without Extend a selection collapses to its near edge.
    void MoveLeft(Extend extend = Extend::No);
    void MoveRight(Extend extend = Extend::No);

    // Replaces the selection with the text (which should be whole UTF-8 characters);
    // the caret ends after it.
    void Insert(const std::string& text);
    // Removes the selection, or else the character before (after) the caret.
    void DeleteBackward();
    void DeleteForward();
    void DeleteSelection();

    // The start of the character the offset lies in, and the starts of the characters
    // before and after it.
    int32 CharacterStart(int32 offset) const;
    int32 PreviousCharacter(int32 offset) const;
    int32 NextCharacter(int32 offset) const;

    // Whether a line may break before the offset, by the Unicode line-break rules:
    // after a space, and between the characters of scripts written without spaces.
    bool BreaksBefore(int32 offset) const;

    // Drops a character cut off at the end of the text (from a clipboard that held part
    // of one), so the text only ever holds whole characters.
    static void TrimPartialCharacter(std::string* text);

private:
    // Finds where the characters of the text start and where its lines may break.
    void FindStops();

    std::string fText;
    TextBoundaries fBoundaries{""};
    int32 fCaret = 0;
    int32 fAnchor = 0;
};

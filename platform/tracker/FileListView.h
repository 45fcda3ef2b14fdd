#pragma once

#include "platform/interface/View.h"

#include <string>
#include <vector>

// A list of names in a file panel (its folders, or its files) that the user selects in
// with the mouse and the keyboard. It tells its window (with the codes below, field
// "list", a pointer to the list) when the selection changes and when the user invokes
// the selection: Enter or a double click. With multiple selection, Shift extends the
// selection and Ctrl adds or removes one row.
class FileListView : public BView
{
public:
    enum : uint32 {
        kSelectionChanged = FourCC("_FLS"),
        kInvoked = FourCC("_FLI"),
        // Backspace: the user asks for the parent folder.
        kParentAsked = FourCC("_FLP"),
    };

    FileListView(BRect frame, const char* name, bool multipleSelection);

    void SetNames(std::vector<std::string> names);
    const std::vector<std::string>& Names() const { return fNames; }
    int32 CountRows() const { return int32(fNames.size()); }
    // The rows selected, in order.
    std::vector<int32> Selection() const;
    void Select(int32 row, bool extend = false);
    void DeselectAll();
    int32 CurrentRow() const { return fCurrent; }
    float RowHeight() const;
    BRect RowFrame(int32 row) const;

    void Draw(BRect update) override;
    void MouseDown(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void MakeFocus(bool focused = true) override;
    void FrameResized(float width, float height) override;
    void TargetedByScrollView(class BScrollView* scrollView) override;

private:
    void Tell(uint32 what);
    void MoveCurrentTo(int32 row, uint32 modifiers);
    void ShowRow(int32 row);
    void AdjustScrollBar();
    uint32 CurrentModifiers() const;

    std::vector<std::string> fNames;
    std::vector<bool> fSelected;
    int32 fCurrent = -1;
    int32 fAnchor = -1;
    bool fMultiple;
    class BScrollView* fScrollView = nullptr;
};

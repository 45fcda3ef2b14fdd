/*
 * Drives an UndoStack through real edits on small cell models and checks, after each step, both
 * the visible text and the stack's bookkeeping. An edit becomes a task on top of the stack.
 * CurrentItem() is the index of the newest step still in effect, so -1 means everything is undone,
 * while CountItems() also includes the undone steps above it. The cases cover a new edit
 * discarding undone steps and steps that can no longer be carried out.
 */
#include "editor/app/UndoStack.h"
#include "tests/editor/app/TestCells.h"

#include <gtest/gtest.h>

namespace {

constexpr BPoint kCell(0, 0);

} // namespace

TEST(UndoStackTest, ANewStackHasNothingToUndoOrRedo)
{
    UndoStack stack;
    EXPECT_EQ(stack.CurrentItem(), -1);
    EXPECT_FALSE(stack.Undo());
    EXPECT_FALSE(stack.Redo());
    EXPECT_EQ(stack.CurrentItem(), -1);
    // A null task is ignored: the count stays at 0.
    stack.AddTask(nullptr);
    EXPECT_EQ(stack.CountItems(), 0);
}

TEST(UndoStackTest, UndoAndRedoSwapOneEditBackAndForth)
{
    EntryCells cells({{1, "xyz"}});
    UndoStack stack;
    Edit(stack, cells, kCell, "abc");
    EXPECT_EQ(cells.TextOf(1), "abc");
    EXPECT_EQ(stack.CurrentItem(), 0);

    EXPECT_TRUE(stack.Undo());
    EXPECT_EQ(cells.TextOf(1), "xyz");
    EXPECT_EQ(stack.CurrentItem(), -1);
    EXPECT_FALSE(stack.Undo());

    EXPECT_TRUE(stack.Redo());
    EXPECT_EQ(cells.TextOf(1), "abc");
    EXPECT_EQ(stack.CurrentItem(), 0);
    EXPECT_FALSE(stack.Redo());
}

// Three edits, some undone, then a new edit: the undone steps go, whether the index
// stands at 1, 0 or -1, and undoing everything then walks back to the very first text.
TEST(UndoStackTest, ANewEditDropsEveryUndoneStepWhereverTheIndexStands)
{
    struct Case
    {
        // After the texts a, b, c, d, one undo shows c, two show b and three show a.
        int32 undos;
        const char* shownBeforeNewEdit;
    };
    for (const Case& c : {Case{1, "c"}, Case{2, "b"}, Case{3, "a"}}) {
        SCOPED_TRACE(c.undos);
        EntryCells cells({{1, "a"}});
        UndoStack stack;
        Edit(stack, cells, kCell, "b");
        Edit(stack, cells, kCell, "c");
        Edit(stack, cells, kCell, "d");
        for (int32 i = 0; i < c.undos; i++)
            ASSERT_TRUE(stack.Undo());
        ASSERT_EQ(cells.TextOf(1), c.shownBeforeNewEdit);

        Edit(stack, cells, kCell, "new");
        // With two undos, one step is kept and the new one is put on it: 3 - 2 + 1 = 2 items, the
        // current index being 1.
        EXPECT_EQ(stack.CountItems(), 3 - c.undos + 1);
        EXPECT_EQ(stack.CurrentItem(), 3 - c.undos);
        EXPECT_FALSE(stack.Redo()) << "nothing undone stays above the new edit";

        ASSERT_TRUE(stack.Undo());
        EXPECT_EQ(cells.TextOf(1), c.shownBeforeNewEdit);
        // Runs until Undo() reports false, which it does once the index is -1.
        while (stack.Undo()) {
        }
        EXPECT_EQ(cells.TextOf(1), "a");
        EXPECT_EQ(stack.CurrentItem(), -1);
        while (stack.Redo()) {
        }
        EXPECT_EQ(cells.TextOf(1), "new");
    }
}

TEST(UndoStackTest, UndoAndRedoPassOverStepsWhoseEntryIsGoneAndDropThem)
{
    EntryCells cells({{5, "five"}, {7, "seven"}});
    UndoStack stack;
    Edit(stack, cells, BPoint(0, 0), "FIVE");
    Edit(stack, cells, BPoint(0, 1), "SEVEN");
    // The newest step now has no entry to write to, so the one undo below has to drop it and go on
    // to the step on entry 5.
    cells.Remove(7);

    EXPECT_TRUE(stack.Undo()) << "the step on entry 7 is passed over";
    EXPECT_EQ(cells.TextOf(5), "five");
    EXPECT_EQ(stack.CountItems(), 1);
    EXPECT_EQ(stack.CurrentItem(), -1);

    ASSERT_TRUE(stack.Redo());
    EXPECT_EQ(cells.TextOf(5), "FIVE");
    ASSERT_TRUE(stack.Undo());
    // The only step left is an undone one, so this time it is Redo() that meets the missing entry.
    // It drops the step and, with nothing further above, returns false.
    cells.Remove(5);
    EXPECT_FALSE(stack.Redo());
    EXPECT_EQ(stack.CountItems(), 0);
    EXPECT_EQ(stack.CurrentItem(), -1);
}

TEST(UndoStackTest, AStepThatCannotBeTakenIsDroppedAndTheOneBelowIsUndone)
{
    EntryCells cells({{1, "a"}});
    UndoStack stack;
    Edit(stack, cells, kCell, "b");
    // A bare LuTask has nothing it can undo. It is dropped, and the count of 1 afterwards is the
    // edit below it, still there to be redone.
    stack.AddTask(new LuTask(0));
    EXPECT_TRUE(stack.Undo());
    EXPECT_EQ(cells.TextOf(1), "a");
    EXPECT_EQ(stack.CountItems(), 1);
}

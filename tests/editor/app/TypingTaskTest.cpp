#include "editor/app/TypingTask.h"
#include "tests/editor/app/TestCells.h"

#include <gtest/gtest.h>

TEST(TypingTaskTest, AMissingOldTextIsRecordedAsTheEmptyOne)
{
    EntryCells cells({{1, "xyz"}});
    TypingTask task(nullptr, BPoint(0, 0), &cells);
    EXPECT_EQ(task.Action(), 1);
    EXPECT_FALSE(task.IsUndone());
    EXPECT_TRUE(task.Undo());
    EXPECT_EQ(cells.TextOf(1), "");
    EXPECT_TRUE(task.IsUndone());
    EXPECT_TRUE(task.Redo());
    EXPECT_EQ(cells.TextOf(1), "xyz");
}

TEST(TypingTaskTest, EachDirectionIsTakenOnceInTurn)
{
    EntryCells cells({{1, "old"}});
    TypingTask task("old", BPoint(0, 0), &cells);
    task.Commit("new");
    EXPECT_FALSE(task.Redo()) << "not undone yet";
    EXPECT_TRUE(task.Undo());
    EXPECT_FALSE(task.Undo());
    EXPECT_EQ(cells.TextOf(1), "old");
    EXPECT_TRUE(task.Redo());
    EXPECT_FALSE(task.Redo());
    EXPECT_EQ(cells.TextOf(1), "new");
}

// An open that adds rows above the edited one moves it down; undo still finds the entry.
TEST(TypingTaskTest, UndoAfterRowsWereAddedAboveWritesTheSameEntry)
{
    EntryCells cells({{5, "five"}, {9, "nine"}});
    UndoStack stack;
    Edit(stack, cells, BPoint(0, 1), "NINE");
    cells.Insert(1, "one");
    cells.Insert(7, "seven");
    ASSERT_TRUE(stack.Undo());
    EXPECT_EQ(cells.TextOf(9), "nine");
    EXPECT_EQ(cells.TextOf(7), "seven");
    EXPECT_EQ(cells.TextOf(5), "five");
    ASSERT_TRUE(stack.Redo());
    EXPECT_EQ(cells.TextOf(9), "NINE");
}

// Renumbering re-sorts: the entry given 12 moves from the first row to the last, and the
// task follows it by the ID it now has, both ways.
TEST(TypingTaskTest, UndoOfARenumberingFollowsTheEntryToItsNewRow)
{
    IdCells ids({3, 5, 9});
    UndoStack stack;
    Edit(stack, ids, BPoint(-1, 0), "12");
    ASSERT_EQ(ids.Ids(), (std::vector<int32>{5, 9, 12}));
    Edit(stack, ids, BPoint(-1, 0), "6");
    ASSERT_EQ(ids.Ids(), (std::vector<int32>{6, 9, 12}));

    ASSERT_TRUE(stack.Undo());
    EXPECT_EQ(ids.Ids(), (std::vector<int32>{5, 9, 12}));
    ASSERT_TRUE(stack.Undo());
    EXPECT_EQ(ids.Ids(), (std::vector<int32>{3, 5, 9}));
    ASSERT_TRUE(stack.Redo());
    ASSERT_TRUE(stack.Redo());
    EXPECT_EQ(ids.Ids(), (std::vector<int32>{6, 9, 12}));
}

TEST(TypingTaskTest, ATextTheTargetNowRefusesIsNotWritten)
{
    IdCells ids({3, 5});
    TypingTask task("3", BPoint(-1, 0), &ids);
    task.Commit("4");
    ASSERT_EQ(ids.Ids(), (std::vector<int32>{4, 5}));
    // Another entry takes the old ID meanwhile.
    ids.SetText("3", BPoint(-1, 1));
    ASSERT_EQ(ids.Ids(), (std::vector<int32>{3, 4}));
    EXPECT_FALSE(task.Undo());
    EXPECT_EQ(ids.Ids(), (std::vector<int32>{3, 4}));
    EXPECT_FALSE(task.IsUndone());
}

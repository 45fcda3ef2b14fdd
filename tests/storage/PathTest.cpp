#include "platform/kernel/Errors.h"
#include "platform/storage/Path.h"

#include <gtest/gtest.h>

TEST(PathTest, NormalizesAndSplits)
{
    BPath path("/a//b/./c/../d", nullptr);
    ASSERT_EQ(path.InitCheck(), B_OK);
    EXPECT_STREQ(path.Path(), "/a/b/d");
    EXPECT_STREQ(path.Leaf(), "d");
}

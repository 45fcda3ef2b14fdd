/*
 * Checks loading and unloading add-ons, looking up their symbols, walking the images of a team,
 * and the sleep call. A walk keeps its place in a cookie owned by the caller: it starts at 0 and
 * goes on until a call returns something other than B_OK. The fixture holds one load of the test
 * add-on for each of its tests, and the helpers tie a code address back to the image that contains
 * it.
 */
#include "platform/kernel/Image.h"
#include "platform/kernel/Errors.h"
#include "platform/kernel/Time.h"

#include "tests/support/RunProgram.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// With a null buffer realpath allocates the result, so it is freed here after copying. A path that
// can't be resolved gives an empty string.
std::string RealPath(const char* path)
{
    char* resolved = realpath(path, nullptr);
    std::string result = resolved ? resolved : "";
    std::free(resolved);
    return result;
}

// The end is exclusive: with text at 1000 and a size of 16, 1015 is inside and 1016 is not.
bool TextHolds(const image_info& info, const void* address)
{
    const char* start = static_cast<const char*>(info.text);
    const char* where = static_cast<const char*>(address);
    return where >= start && where < start + info.text_size;
}

// The image whose code holds the address; false when no image does.
bool FindImageOf(const void* address, image_info* found)
{
    int32 cookie = 0;
    image_info info;
    // Stops at the first match and writes found only then, so callers must check the result before
    // they read it.
    while (get_next_image_info(0, &cookie, &info) == B_OK) {
        if (TextHolds(info, address)) {
            *found = info;
            return true;
        }
    }
    return false;
}

class AddOnImage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Valid ids are positive. If this load fails, the test body is skipped but TearDown still
        // runs, hence its check of the id.
        fImage = load_add_on(LUMORA_TEST_ADD_ON);
        ASSERT_GT(fImage, 0);
    }
    void TearDown() override
    {
        if (fImage > 0) {
            EXPECT_EQ(unload_add_on(fImage), B_OK);
        }
    }

    // -1 means there is nothing for TearDown to unload.
    image_id fImage = -1;
};

TEST_F(AddOnImage, SymbolsAreFoundByName)
{
    void* function = nullptr;
    ASSERT_EQ(get_image_symbol(fImage, "lumora_test_add_on_answer", B_SYMBOL_TYPE_TEXT, &function),
              B_OK);
    EXPECT_EQ(reinterpret_cast<int (*)()>(function)(), 42);
    void* variable = nullptr;
    // A data symbol yields the variable's address, so the value is read through the pointer.
    ASSERT_EQ(get_image_symbol(fImage, "lumora_test_add_on_value", B_SYMBOL_TYPE_DATA, &variable),
              B_OK);
    EXPECT_EQ(*static_cast<int*>(variable), 7);

    // Starts as a known address that isn't null, so any write by the failed lookup would show.
    void* untouched = &variable;
    EXPECT_EQ(get_image_symbol(fImage, "no_such_symbol", B_SYMBOL_TYPE_TEXT, &untouched),
              B_MISSING_SYMBOL);
    EXPECT_EQ(untouched, &variable);
    EXPECT_EQ(
        get_image_symbol(fImage + 1000, "lumora_test_add_on_answer", B_SYMBOL_TYPE_TEXT, &function),
        B_BAD_IMAGE_ID);
}

TEST_F(AddOnImage, WalkFindsTheAddOnByTheAddressOfItsCode)
{
    void* function = nullptr;
    ASSERT_EQ(get_image_symbol(fImage, "lumora_test_add_on_answer", B_SYMBOL_TYPE_TEXT, &function),
              B_OK);
    image_info info;
    ASSERT_TRUE(FindImageOf(function, &info));
    EXPECT_EQ(std::string(info.name), RealPath(LUMORA_TEST_ADD_ON));
    EXPECT_EQ(info.id, fImage) << "the walk and load_add_on agree on the id";
    EXPECT_EQ(info.type, B_ADD_ON_IMAGE);

    void* variable = nullptr;
    ASSERT_EQ(get_image_symbol(fImage, "lumora_test_add_on_value", B_SYMBOL_TYPE_DATA, &variable),
              B_OK);
    // Here info still describes the add-on found by its function, so both symbols are tested
    // against the same segment.
    EXPECT_FALSE(TextHolds(info, variable)) << "data lies outside the code segment";
}

TEST_F(AddOnImage, LoadingTwiceGivesTheSameImageUntilTheLastUnload)
{
    // Loads are counted: SetUp made it one and this makes it two. The first unload leaves one and
    // the symbols stay reachable; the second leaves none and the id becomes invalid.
    const image_id again = load_add_on(LUMORA_TEST_ADD_ON);
    EXPECT_EQ(again, fImage);
    EXPECT_EQ(unload_add_on(again), B_OK);
    void* function = nullptr;
    EXPECT_EQ(get_image_symbol(fImage, "lumora_test_add_on_answer", B_SYMBOL_TYPE_TEXT, &function),
              B_OK)
        << "one load is still held";
    EXPECT_EQ(unload_add_on(fImage), B_OK);
    EXPECT_EQ(get_image_symbol(fImage, "lumora_test_add_on_answer", B_SYMBOL_TYPE_TEXT, &function),
              B_BAD_IMAGE_ID);
    EXPECT_EQ(unload_add_on(fImage), B_BAD_IMAGE_ID);
    // Without this TearDown would unload a dead id and fail the test.
    fImage = -1;
}

TEST(ImageTest, LoadingWhatIsNoAddOnFails)
{
    TempTree tree;
    const std::string text = tree.Path("not-an-object.so");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load.
    std::ofstream(text) << "plain text\n";
    EXPECT_LT(load_add_on(text.c_str()), 0);
    EXPECT_EQ(load_add_on((tree.Path("missing.so")).c_str()), B_ENTRY_NOT_FOUND);
    EXPECT_LT(load_add_on(""), 0);
    EXPECT_LT(load_add_on(nullptr), 0);
    // A bare name means a file in the current folder, never a search of the system's
    // library folders.
    EXPECT_EQ(load_add_on("libc.so.6"), B_ENTRY_NOT_FOUND);
}

TEST(ImageTest, MainProgramIsTheFirstImageWithItsRealPath)
{
    int32 cookie = 0;
    image_info info;
    ASSERT_EQ(get_next_image_info(0, &cookie, &info), B_OK);
    EXPECT_EQ(info.type, B_APP_IMAGE);
    EXPECT_EQ(std::string(info.name), RealPath("/proc/self/exe"));
    EXPECT_EQ(info.name[0], '/');
    // RealPath is compiled into this program, so its address must lie in the first image's code.
    EXPECT_TRUE(TextHolds(info, reinterpret_cast<const void*>(&RealPath)));

    image_info byAddress;
    ASSERT_TRUE(FindImageOf(reinterpret_cast<const void*>(&RealPath), &byAddress));
    EXPECT_EQ(byAddress.id, info.id);
}

TEST(ImageTest, ProgramStartedThroughALinkIsNamedByItsRealPath)
{
    TempTree tree;
    const std::string link = tree.Path("probe-link");
    ASSERT_EQ(symlink(LUMORA_IMAGE_NAME_PROBE, link.c_str()), 0);
    // The probe runs under the link's path, yet must print the target's path, with the newline it
    // adds.
    ProgramResult result = RunProgram({link});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.output, RealPath(LUMORA_IMAGE_NAME_PROBE) + "\n");
}

TEST(ImageTest, WalkEndsAndRefusesOtherTeams)
{
    int32 cookie = 0;
    image_info info;
    int32 images = 0;
    while (get_next_image_info(0, &cookie, &info) == B_OK) {
        EXPECT_EQ(info.name[0], '/') << "every image is named by an absolute path";
        EXPECT_GT(info.text_size, 0) << info.name;
        ++images;
    }
    EXPECT_GE(images, 2) << "the program and at least the C library";
    EXPECT_EQ(get_next_image_info(0, &cookie, &info), B_BAD_INDEX) << "stays at the end";

    // Each check starts from a fresh cookie, so the result depends on the team alone. The own
    // process id is accepted just as 0 is.
    cookie = 0;
    EXPECT_EQ(get_next_image_info(getpid(), &cookie, &info), B_OK);
    cookie = 0;
    EXPECT_EQ(get_next_image_info(getpid() + 1, &cookie, &info), B_BAD_VALUE);
    cookie = -5;
    EXPECT_EQ(get_next_image_info(0, &cookie, &info), B_BAD_VALUE);
}

TEST(TimeTest, SnoozeSleepsAtLeastAsLongAsAsked)
{
    const bigtime_t start = system_time();
    // Times are in microseconds, so this is 20 ms. Only the lower bound is checked, as a sleep may
    // run over.
    EXPECT_EQ(snooze(20000), B_OK);
    EXPECT_GE(system_time() - start, 20000);
    EXPECT_EQ(snooze(-1), B_BAD_VALUE);
    EXPECT_EQ(snooze(0), B_OK);
}

} // namespace

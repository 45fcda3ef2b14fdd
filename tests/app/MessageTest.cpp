/*
 * Checks BMessage from two sides: single values go in through the typed Add and Replace calls and
 * come out through Find and GetInfo, and whole messages pass through Flatten and Unflatten. For
 * the byte format, FlatBuilder composes input by hand and Nested stacks messages inside messages.
 * HandBuiltFlatMessageIsAccepted shows that Unflatten takes this hand-made layout, and the table
 * of malformed cases depends on that, since a case must fail for its own defect. The tests share
 * no state, so they can run in any order.
 */
#include "platform/app/Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(MessageTest, EveryFieldTypeComesBackAsAdded)
{
    // Only the address of this variable matters: it goes in as a pointer value and must come back
    // as the same address.
    int marker = 0;
    BMessage inner(FourCC("INNR"));
    ASSERT_EQ(inner.AddString("label", "nested"), B_OK);
    // The leading zero would end a C string at length 0, so a blob handled as text would lose all
    // four bytes.
    const unsigned char raw[] = {0, 1, 2, 250};

    BMessage message(FourCC("LUUL"));
    ASSERT_EQ(message.AddInt32("langid", 0x656E6700), B_OK);
    // The low 32 bits of INT64_MIN are all zero, so a value cut to 32 bits on the way would come
    // back as 0.
    ASSERT_EQ(message.AddInt64("big", INT64_MIN), B_OK);
    ASSERT_EQ(message.AddBool("flag", true), B_OK);
    // 12.5 and -0.125 are exact in binary, which is why the checks below can compare with plain
    // equality.
    ASSERT_EQ(message.AddFloat("size", 12.5f), B_OK);
    ASSERT_EQ(message.AddDouble("ratio", -0.125), B_OK);
    ASSERT_EQ(message.AddString("name", "Ünïcode"), B_OK);
    entry_ref ref("/tmp/a file");
    ASSERT_EQ(message.AddRef("refs", &ref), B_OK);
    ASSERT_EQ(message.AddPointer("self", &marker), B_OK);
    ASSERT_EQ(message.AddMessage("inner", &inner), B_OK);
    ASSERT_EQ(message.AddData("blob", B_RAW_TYPE, raw, sizeof(raw)), B_OK);

    int32 i32 = 0;
    int64 i64 = 0;
    bool flag = false;
    float f = 0;
    double d = 0;
    const char* text = nullptr;
    entry_ref foundRef;
    void* pointer = nullptr;
    BMessage foundInner;
    const void* data = nullptr;
    ssize_t size = 0;
    EXPECT_EQ(message.what, FourCC("LUUL"));
    EXPECT_EQ(message.FindInt32("langid", &i32), B_OK);
    EXPECT_EQ(i32, 0x656E6700);
    EXPECT_EQ(message.FindInt64("big", &i64), B_OK);
    EXPECT_EQ(i64, INT64_MIN);
    EXPECT_EQ(message.FindBool("flag", &flag), B_OK);
    EXPECT_TRUE(flag);
    EXPECT_EQ(message.FindFloat("size", &f), B_OK);
    EXPECT_EQ(f, 12.5f);
    EXPECT_EQ(message.FindDouble("ratio", &d), B_OK);
    EXPECT_EQ(d, -0.125);
    EXPECT_EQ(message.FindString("name", &text), B_OK);
    EXPECT_STREQ(text, "Ünïcode");
    EXPECT_EQ(message.FindRef("refs", &foundRef), B_OK);
    EXPECT_EQ(foundRef.path, "/tmp/a file");
    EXPECT_EQ(message.FindPointer("self", &pointer), B_OK);
    EXPECT_EQ(pointer, &marker);
    EXPECT_EQ(message.FindMessage("inner", &foundInner), B_OK);
    EXPECT_EQ(foundInner.what, FourCC("INNR"));
    EXPECT_EQ(foundInner.FindString("label", &text), B_OK);
    EXPECT_STREQ(text, "nested");
    EXPECT_EQ(message.FindData("blob", B_RAW_TYPE, &data, &size), B_OK);
    // This one is an ASSERT because the memcmp below reads sizeof(raw) bytes from data; with a
    // smaller size it would run past the stored value.
    ASSERT_EQ(size, ssize_t(sizeof(raw)));
    EXPECT_EQ(std::memcmp(data, raw, sizeof(raw)), 0);
    // B_ANY_TYPE as the wanted type finds the field whatever type it was stored with.
    EXPECT_EQ(message.FindData("blob", B_ANY_TYPE, &data, &size), B_OK);
    // Ten names were added to the outer message; "label" belongs to the nested one and does not
    // count.
    EXPECT_EQ(message.CountNames(B_ANY_TYPE), 10);
}

// Both output variables start with a marker value, and the checks after the first four failing
// calls show that none of them wrote to its output.
TEST(MessageTest, FindErrorsLeaveTheOutputAlone)
{
    BMessage message;
    ASSERT_EQ(message.AddInt32("langid", 7), B_OK);
    int32 value = 99;
    const char* text = "untouched";
    EXPECT_EQ(message.FindInt32("missing", &value), B_NAME_NOT_FOUND);
    // The name exists but holds an int32, so the error is about the type and not about the name.
    EXPECT_EQ(message.FindString("langid", &text), B_BAD_TYPE);
    // The field has one value, so 0 is its only valid index: 1 is the first past the end and -1
    // lies below the range.
    EXPECT_EQ(message.FindInt32("langid", 1, &value), B_BAD_INDEX);
    EXPECT_EQ(message.FindInt32("langid", -1, &value), B_BAD_INDEX);
    EXPECT_EQ(value, 99);
    EXPECT_STREQ(text, "untouched");
    // Looking up a null name counts as not found, whereas adding under a null name is refused with
    // B_BAD_VALUE.
    EXPECT_EQ(message.FindInt32(nullptr, &value), B_NAME_NOT_FOUND);
}

TEST(MessageTest, AddingRejectsWhatAFieldCannotHold)
{
    BMessage message;
    ASSERT_EQ(message.AddInt32("x", 1), B_OK);
    // The first Add fixes the type of a name; later values under that name must have the same
    // type.
    EXPECT_EQ(message.AddString("x", "text"), B_BAD_TYPE);
    EXPECT_EQ(message.AddInt32("", 1), B_BAD_VALUE);
    EXPECT_EQ(message.AddInt32(nullptr, 1), B_BAD_VALUE);
    EXPECT_EQ(message.AddString("s", static_cast<const char*>(nullptr)), B_BAD_VALUE);
    const char three[3] = {1, 2, 3};
    // The type matches the field "x" here, so it is the size that is refused: an int32 takes four
    // bytes, not three.
    EXPECT_EQ(message.AddData("x", B_INT32_TYPE, three, 3), B_BAD_VALUE);
    // One byte is the right size for a bool, so the refusal comes from the value: only 0 and 1 are
    // allowed, in flat input as well.
    const char two = 2;
    EXPECT_EQ(message.AddData("b", B_BOOL_TYPE, &two, 1), B_BAD_VALUE);
    // Without the last argument the field has a fixed size, set by its first value: after three
    // bytes, a value of two is refused. Passing false, as for "loose", lets sizes of 3 and 1 stand
    // side by side.
    EXPECT_EQ(message.AddData("fixed", B_RAW_TYPE, three, 3), B_OK);
    EXPECT_EQ(message.AddData("fixed", B_RAW_TYPE, three, 2), B_BAD_VALUE);
    EXPECT_EQ(message.AddData("loose", B_RAW_TYPE, three, 3, false), B_OK);
    EXPECT_EQ(message.AddData("loose", B_RAW_TYPE, three, 1, false), B_OK);
    // A ref must hold an absolute path, so this one is refused when it is added and not when it is
    // used later.
    entry_ref relative("not/absolute");
    EXPECT_EQ(message.AddRef("ref", &relative), B_BAD_VALUE);
    type_code type = 0;
    int32 count = 0;
    EXPECT_EQ(message.GetInfo("loose", &type, &count), B_OK);
    EXPECT_EQ(type, B_RAW_TYPE);
    EXPECT_EQ(count, 2);
}

TEST(MessageTest, IndexedValuesGetInfoReplaceAndRemove)
{
    BMessage message;
    for (const char* path : {"/a", "/b", "/c"}) {
        entry_ref ref(path);
        ASSERT_EQ(message.AddRef("refs", &ref), B_OK);
    }
    type_code type = 0;
    int32 count = 0;
    ASSERT_EQ(message.GetInfo("refs", &type, &count), B_OK);
    EXPECT_EQ(type, B_REF_TYPE);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(message.GetInfo("none", &type, &count), B_NAME_NOT_FOUND);

    entry_ref ref;
    entry_ref replacement("/replaced");
    // Replacing keeps the number and order of values: the list is now /a, /replaced, /c.
    EXPECT_EQ(message.ReplaceRef("refs", 1, &replacement), B_OK);
    EXPECT_EQ(message.FindRef("refs", 1, &ref), B_OK);
    EXPECT_EQ(ref.path, "/replaced");
    // Index 3 is one past the last of three values. Replace does not append there, and it does not
    // create a field for an absent name either.
    EXPECT_EQ(message.ReplaceRef("refs", 3, &replacement), B_BAD_INDEX);
    EXPECT_EQ(message.ReplaceInt32("refs", 0, 5), B_BAD_TYPE);
    EXPECT_EQ(message.ReplaceInt32("absent", 5), B_NAME_NOT_FOUND);

    // Removing a value moves the later ones down by one: /replaced goes from index 1 to 0 and /c
    // from 2 to 1. Code that removes while counting upwards would skip values.
    EXPECT_EQ(message.RemoveData("refs", 0), B_OK);
    EXPECT_EQ(message.FindRef("refs", 0, &ref), B_OK);
    EXPECT_EQ(ref.path, "/replaced");

    const char* name = nullptr;
    // In this form the index counts fields of the given type, not values: "refs" is field 0 among
    // the refs, and count gives its two remaining values.
    EXPECT_EQ(message.GetInfo(B_REF_TYPE, 0, &name, &type, &count), B_OK);
    EXPECT_STREQ(name, "refs");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(message.GetInfo(B_REF_TYPE, 1, &name, &type), B_BAD_INDEX);
    // With no field of the type at all the error is B_BAD_TYPE; B_BAD_INDEX above means that the
    // type exists but has fewer fields.
    EXPECT_EQ(message.GetInfo(B_INT32_TYPE, 0, &name, &type), B_BAD_TYPE);

    // Index 0 both times, because the second value has moved down to 0 after the first removal.
    ASSERT_EQ(message.RemoveData("refs", 0), B_OK);
    ASSERT_EQ(message.RemoveData("refs", 0), B_OK);
    EXPECT_TRUE(message.IsEmpty()) << "removing the last value removes the field";
}

TEST(MessageTest, ReplaceChangesEveryScalarType)
{
    BMessage message;
    // The results of these Adds are not checked here; if one failed, the Replace for that name
    // would return B_NAME_NOT_FOUND and fail its check.
    message.AddInt32("i", 1);
    message.AddInt64("x", 1);
    message.AddBool("b", false);
    message.AddFloat("f", 1);
    message.AddDouble("d", 1);
    message.AddString("s", "short");
    int other = 0;
    // A null pointer is a valid value for a pointer field, unlike a null text for a string field.
    message.AddPointer("p", nullptr);
    EXPECT_EQ(message.ReplaceInt32("i", -5), B_OK);
    // Bit 40 lies beyond 32 bits, so a value stored in half the width would read back as 0.
    EXPECT_EQ(message.ReplaceInt64("x", 1LL << 40), B_OK);
    EXPECT_EQ(message.ReplaceBool("b", true), B_OK);
    EXPECT_EQ(message.ReplaceFloat("f", 2.5f), B_OK);
    EXPECT_EQ(message.ReplaceDouble("d", 3.5), B_OK);
    // The new text is longer than "short", so the stored value has to grow and cannot be
    // overwritten in place.
    EXPECT_EQ(message.ReplaceString("s", "a much longer text than before"), B_OK);
    EXPECT_EQ(message.ReplacePointer("p", &other), B_OK);
    int32 i = 0;
    int64 x = 0;
    bool b = false;
    float f = 0;
    double d = 0;
    std::string s;
    void* p = nullptr;
    message.FindInt32("i", &i);
    message.FindInt64("x", &x);
    message.FindBool("b", &b);
    message.FindFloat("f", &f);
    message.FindDouble("d", &d);
    message.FindString("s", &s);
    message.FindPointer("p", &p);
    EXPECT_EQ(i, -5);
    EXPECT_EQ(x, 1LL << 40);
    EXPECT_TRUE(b);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(d, 3.5);
    EXPECT_EQ(s, "a much longer text than before");
    EXPECT_EQ(p, &other);
}

// Covers the copy constructor and the assignment. A change to the copy must not reach the
// original, and emptying the original must not reach either of the others.
TEST(MessageTest, CopiesAreIndependent)
{
    BMessage original(1);
    original.AddString("s", "one");
    BMessage copy(original);
    copy.ReplaceString("s", "two");
    copy.what = 2;
    BMessage assigned;
    // Assigned after the copy was changed: if the copy shared storage with the original, "two"
    // would turn up here instead of "one".
    assigned = original;
    original.MakeEmpty();
    std::string text;
    EXPECT_EQ(copy.FindString("s", &text), B_OK);
    EXPECT_EQ(text, "two");
    EXPECT_EQ(assigned.FindString("s", &text), B_OK);
    EXPECT_EQ(text, "one");
    EXPECT_EQ(assigned.what, 1u);
    EXPECT_TRUE(original.IsEmpty());
}

TEST(MessageTest, FlattenRoundTripKeepsOrderTypesAndValues)
{
    BMessage inner(FourCC("INNR"));
    inner.AddInt32("depth", 2);
    BMessage message(FourCC("RFSA"));
    entry_ref folder("/home/user/dictionaries");
    message.AddRef("directory", &folder);
    message.AddString("name", "Deutsch");
    // An empty string is still a value: in flat form it is a single zero byte. A string value of
    // no bytes at all is malformed, as the table further down shows.
    message.AddString("name", "");
    // The constant is above INT32_MAX, hence the cast; the negative result checks that the top bit
    // survives the trip.
    message.AddInt32("langid", int32(0x80000001));
    message.AddInt64("when", 1234567890123LL);
    message.AddBool("on", false);
    message.AddFloat("f", -1.5f);
    message.AddDouble("d", 1e300);
    message.AddMessage("inner", &inner);
    const char bytes[] = {0, 0, 0};
    message.AddData("zeros", FourCC("ZERO"), bytes, sizeof(bytes), false);
    // Null data is accepted together with size 0. The field then exists with one value of no
    // bytes, which is read back at the end.
    message.AddData("empty", B_RAW_TYPE, nullptr, 0);

    std::vector<char> flat = message.Flatten();
    ASSERT_EQ(ssize_t(flat.size()), message.FlattenedSize());
    std::vector<char> buffer(flat.size());
    ASSERT_EQ(message.Flatten(buffer.data(), ssize_t(buffer.size())), B_OK);
    EXPECT_EQ(buffer, flat);
    // A buffer one byte too small is refused outright instead of receiving a cut-off message.
    EXPECT_EQ(message.Flatten(buffer.data(), ssize_t(buffer.size()) - 1), B_BAD_VALUE);

    BMessage back;
    ASSERT_EQ(back.Unflatten(flat.data(), flat.size()), B_OK);
    // Comparing the bytes also covers what is not read back one by one below, such as the float,
    // the double and the fixed-size flags.
    EXPECT_EQ(back.Flatten(), flat) << "a round trip reproduces the same bytes";
    EXPECT_EQ(back.what, FourCC("RFSA"));
    const char* name = nullptr;
    type_code type = 0;
    // Field 0 among all types is the one added first, which shows that the order of adding is
    // kept.
    ASSERT_EQ(back.GetInfo(B_ANY_TYPE, 0, &name, &type), B_OK);
    EXPECT_STREQ(name, "directory");
    std::string second;
    EXPECT_EQ(back.FindString("name", 1, &second), B_OK);
    EXPECT_EQ(second, "");
    int32 langid = 0;
    EXPECT_EQ(back.FindInt32("langid", &langid), B_OK);
    EXPECT_EQ(langid, int32(0x80000001));
    BMessage backInner;
    int32 depth = 0;
    EXPECT_EQ(back.FindMessage("inner", &backInner), B_OK);
    EXPECT_EQ(backInner.FindInt32("depth", &depth), B_OK);
    EXPECT_EQ(depth, 2);
    const void* data = nullptr;
    // Starts at -1 so that the 0 checked below can only have come from FindData.
    ssize_t size = -1;
    EXPECT_EQ(back.FindData("empty", B_RAW_TYPE, &data, &size), B_OK);
    EXPECT_EQ(size, 0);
}

// Builds flattened bytes field by field, so each malformed case differs from a sound
// message in one place only.
class FlatBuilder
{
public:
    // Writes the low byte first whatever the machine: 1000000, or 0x000F4240, becomes 40 42 0F 00.
    FlatBuilder& U32(uint32 value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            fBytes.push_back(char((value >> shift) & 0xff));
        return *this;
    }
    FlatBuilder& Byte(char value)
    {
        fBytes.push_back(value);
        return *this;
    }
    // Goes by the length of the string, so zero bytes inside are kept. A literal converted without
    // a length ends at its first zero, which is why callers with inner zeros pass one, as in
    // std::string("a\0b", 3).
    FlatBuilder& Bytes(const std::string& bytes)
    {
        fBytes.insert(fBytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // Twelve bytes: the magic, the message's code (7 in each built message) and the number of
    // fields. The count is taken as given and not compared with what follows, so a case can
    // promise fields that never come.
    FlatBuilder& Header(uint32 fieldCount) { return U32(FourCC("LMSG")).U32(7).U32(fieldCount); }
    // Type, fixed-size flag, name length, name without a closing zero, then the number of values.
    // For "langid" that is 4 + 1 + 4 + 6 + 4 = 19 bytes.
    FlatBuilder& FieldHead(type_code type, const std::string& name, uint32 count, char fixed = 0)
    {
        return U32(type).Byte(fixed).U32(uint32(name.size())).Bytes(name).U32(count);
    }
    // A value is its size followed by its bytes, so an int32 takes eight. The closing zero of a
    // string is part of the value, and the caller supplies it.
    FlatBuilder& Value(const std::string& bytes) { return U32(uint32(bytes.size())).Bytes(bytes); }
    // The reference lives only as long as the builder. The table below copies the bytes into a
    // Case while its temporary builder still exists.
    const std::vector<char>& Get() const { return fBytes; }

private:
    std::vector<char> fBytes;
};

// Copies the value as it lies in memory, thus in the machine's own byte order, unlike U32.
std::string Int32Bytes(int32 value)
{
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

// Builds from the inside out. Nested(0) is a bare header of 12 bytes, and each further level adds
// 30: a header, a field head for "m" and a value size. The argument counts the messages inside the
// outermost one, so Nested(31) holds 32 messages in all.
std::string Nested(int levels)
{
    FlatBuilder builder;
    if (levels == 0)
        builder.Header(0);
    else
        builder.Header(1).FieldHead(B_MESSAGE_TYPE, "m", 1).Value(Nested(levels - 1));
    return std::string(builder.Get().begin(), builder.Get().end());
}

TEST(MessageTest, HandBuiltFlatMessageIsAccepted)
{
    // The builder must match the real layout, or the malformed table proves nothing.
    FlatBuilder sound;
    // 60 bytes in all, with one field whose fixed-size flag is set and one without it, so both
    // forms of the flag are accepted. The length 3 for "ok" takes in its closing zero.
    sound.Header(2)
        .FieldHead(B_INT32_TYPE, "langid", 1, 1)
        .Value(Int32Bytes(42))
        .FieldHead(B_STRING_TYPE, "s", 1)
        .Value(std::string("ok\0", 3));
    BMessage message;
    ASSERT_EQ(message.Unflatten(sound.Get().data(), sound.Get().size()), B_OK);
    int32 langid = 0;
    EXPECT_EQ(message.FindInt32("langid", &langid), B_OK);
    EXPECT_EQ(langid, 42);
    EXPECT_EQ(message.what, 7u);
    std::string nested = Nested(31);
    EXPECT_EQ(message.Unflatten(nested.data(), nested.size()), B_OK)
        << "nesting up to the limit is allowed";
}

TEST(MessageTest, MalformedFlatInputIsRejected)
{
    const std::string int32Value = Int32Bytes(1);
    struct Case
    {
        // Names the case in the output when one of the checks in the loop fails.
        const char* what;
        std::vector<char> bytes;
    };
    // The huge counts and sizes, such as 0x40000000 values or a size of 0xFFFFFFFF, stand before a
    // few bytes or none, so a reader must compare them with the data left before it relies on
    // them. The four bytes of int32Value also serve as a value of the wrong size for the 64-bit
    // types; the pointer case relies on pointers that are not four bytes wide.
    auto cases = std::vector<Case>{
        {"empty input", {}},
        {"wrong magic", FlatBuilder().U32(FourCC("XMSG")).U32(0).U32(0).Get()},
        {"field count beyond the data", FlatBuilder().Header(1000000).Get()},
        {"field count promised, none there", FlatBuilder().Header(1).Get()},
        {"empty name",
         FlatBuilder().Header(1).FieldHead(B_INT32_TYPE, "", 1).Value(int32Value).Get()},
        {"name longer than the data",
         FlatBuilder().Header(1).U32(B_INT32_TYPE).Byte(0).U32(500).Bytes("abc").Get()},
        {"name with a zero byte", FlatBuilder()
                                      .Header(1)
                                      .FieldHead(B_INT32_TYPE, std::string("a\0b", 3), 1)
                                      .Value(int32Value)
                                      .Get()},
        {"repeated name", FlatBuilder()
                              .Header(2)
                              .FieldHead(B_INT32_TYPE, "x", 1)
                              .Value(int32Value)
                              .FieldHead(B_INT32_TYPE, "x", 1)
                              .Value(int32Value)
                              .Get()},
        {"zero values", FlatBuilder().Header(1).FieldHead(B_INT32_TYPE, "x", 0).Get()},
        {"value count beyond the data",
         FlatBuilder().Header(1).FieldHead(B_RAW_TYPE, "x", 0x40000000).Get()},
        {"value size beyond the data",
         FlatBuilder().Header(1).FieldHead(B_RAW_TYPE, "x", 1).U32(0xFFFFFFFF).Bytes("ab").Get()},
        {"fixed-size flag neither 0 nor 1",
         FlatBuilder().Header(1).FieldHead(B_INT32_TYPE, "x", 1, 2).Value(int32Value).Get()},
        {"int32 of three bytes",
         FlatBuilder().Header(1).FieldHead(B_INT32_TYPE, "x", 1).Value("abc").Get()},
        {"int64 of four bytes",
         FlatBuilder().Header(1).FieldHead(B_INT64_TYPE, "x", 1).Value(int32Value).Get()},
        {"double of four bytes",
         FlatBuilder().Header(1).FieldHead(B_DOUBLE_TYPE, "x", 1).Value(int32Value).Get()},
        {"pointer of four bytes",
         FlatBuilder().Header(1).FieldHead(B_POINTER_TYPE, "x", 1).Value(int32Value).Get()},
        {"bool of value 2",
         FlatBuilder().Header(1).FieldHead(B_BOOL_TYPE, "x", 1).Value(std::string(1, '\2')).Get()},
        {"string without its zero byte",
         FlatBuilder().Header(1).FieldHead(B_STRING_TYPE, "x", 1).Value("abc").Get()},
        {"empty string value",
         FlatBuilder().Header(1).FieldHead(B_STRING_TYPE, "x", 1).Value("").Get()},
        {"string with an inner zero byte", FlatBuilder()
                                               .Header(1)
                                               .FieldHead(B_STRING_TYPE, "x", 1)
                                               .Value(std::string("a\0b\0", 4))
                                               .Get()},
        {"relative ref", FlatBuilder()
                             .Header(1)
                             .FieldHead(B_REF_TYPE, "x", 1)
                             .Value(std::string("etc/passwd\0", 11))
                             .Get()},
        {"fixed-size values of two sizes",
         FlatBuilder().Header(1).FieldHead(B_RAW_TYPE, "x", 2, 1).Value("ab").Value("abc").Get()},
        {"field of type any",
         FlatBuilder().Header(1).FieldHead(B_ANY_TYPE, "x", 1).Value("ab").Get()},
        {"nested message that is not one",
         FlatBuilder().Header(1).FieldHead(B_MESSAGE_TYPE, "m", 1).Value("not a message").Get()},
        {"trailing bytes", FlatBuilder().Header(0).Bytes("x").Get()},
    };
    // Sound in each part, so depth is the only ground for refusing it.
    std::string tooDeep = Nested(33);
    cases.push_back({"nesting past the limit", std::vector<char>(tooDeep.begin(), tooDeep.end())});

    for (const Case& c : cases) {
        // The message starts with a code and a field of its own. A failed Unflatten must clear
        // both and also drop fields it had already read, as with the repeated name, where the
        // first "x" is sound.
        BMessage message(99);
        message.AddInt32("stale", 1);
        EXPECT_EQ(message.Unflatten(c.bytes.data(), c.bytes.size()), B_BAD_DATA) << c.what;
        EXPECT_TRUE(message.IsEmpty()) << c.what;
        EXPECT_EQ(message.what, 0u) << c.what;
    }
}

// The header promises four fields, so any shorter piece lacks something that was announced.
// Lengths run from 0 to one below the full size; the full message would be accepted.
TEST(MessageTest, EveryTruncationOfASoundMessageIsRejected)
{
    BMessage inner(3);
    inner.AddString("s", "inner text");
    BMessage message(FourCC("LUUL"));
    message.AddInt32("langid", 5);
    message.AddString("name", "Français");
    message.AddMessage("inner", &inner);
    entry_ref ref("/x");
    message.AddRef("refs", &ref);
    std::vector<char> flat = message.Flatten();
    for (size_t length = 0; length < flat.size(); ++length) {
        // A copy of exactly that length, so that ASan sees any read past the end.
        std::vector<char> prefix(flat.begin(), flat.begin() + ptrdiff_t(length));
        // A fresh object each time, so no result depends on an earlier length.
        BMessage back;
        EXPECT_EQ(back.Unflatten(prefix.data(), prefix.size()), B_BAD_DATA) << length;
    }
}

} // namespace

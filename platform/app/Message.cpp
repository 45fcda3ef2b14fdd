/*
 * Keeps a message as a code and a list of named fields, each with one or more values of one type,
 * held as bytes. The typed Add and Replace calls turn their argument into bytes and end in one
 * general Add or Replace, which checks them with ValueFits, so the typed Find calls can copy bytes
 * out without checking sizes again. Flatten writes the fields in order, and Unflatten applies the
 * same value checks while it reads them back, leaving the message empty on failure. Nested
 * messages are stored flattened, and a depth counter for each thread limits the recursion when
 * they are parsed.
 */
#include "platform/app/Message.h"

#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_set>

// Sections: value checks, adding, finding, replacing, inspecting, flattening.
//
// Flattened layout, all integers little-endian:
//   uint32 magic 'LMSG', uint32 what, uint32 field count, then per field:
//   uint32 type, uint8 fixed-size flag (0 or 1), uint32 name length, the name (no zero byte),
//   uint32 value count (at least 1), then per value: uint32 size and the bytes.
// Strings and refs are stored with their terminating zero byte; a message value is the
// flattened form of the message.

namespace {

constexpr uint32 kMagic = FourCC("LMSG");
// Counted in bytes without a terminating zero. Add and UnflattenFrom share this limit, so a name
// that can be added can also be read back.
constexpr size_t kMaxNameLength = 255;
// Nested messages deeper than this are refused rather than recursed into.
constexpr int kMaxDepth = 32;

// Accepts exactly one zero byte, at the very end: "ab" with its zero passes as 3 bytes, while a
// zero in the middle fails. A lone zero is the empty string. FindString relies on this when it
// hands the bytes out as a C string.
bool IsTerminatedText(const char* data, size_t size)
{
    return size >= 1 && data[size - 1] == '\0' && std::memchr(data, '\0', size - 1) == nullptr;
}

// Whether bytes are a sound value of a type, so that every Find can trust its field.
bool ValueFits(type_code type, const char* data, size_t size, int depth)
{
    switch (type) {
    case B_INT32_TYPE:
    case B_FLOAT_TYPE:
        return size == 4;
    case B_INT64_TYPE:
    case B_DOUBLE_TYPE:
        return size == 8;
    // The size is that of this process, so a pointer field flattened by a process with another
    // pointer size is refused.
    case B_POINTER_TYPE:
        return size == sizeof(void*);
    case B_BOOL_TYPE:
        return size == 1 && (data[0] == 0 || data[0] == 1);
    case B_STRING_TYPE:
        return IsTerminatedText(data, size);
    // A ref is either empty, just the zero byte, or an absolute path.
    case B_REF_TYPE:
        return IsTerminatedText(data, size) && (size == 1 || data[0] == '/');
    // The nested message is parsed only to check it, and the result is thrown away; the field
    // keeps the bytes. When a message is unflattened, it is at depth 0, the messages in its fields
    // at 1 and so on, and a message value met at depth 32 fails.
    case B_MESSAGE_TYPE: {
        if (depth >= kMaxDepth)
            return false;
        BMessage nested;
        return nested.Unflatten(data, size) == B_OK;
    }
    // Types not listed here may hold any bytes, or none at all.
    default:
        return true;
    }
}

bool NameIsValid(const char* name)
{
    return name && *name && std::strlen(name) <= kMaxNameLength;
}

// Writes the lowest byte first whatever the byte order of the machine: 0x01020304 becomes 04 03 02
// 01.
void PutUint32(std::vector<char>& out, uint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(char((value >> shift) & 0xff));
}

bool GetUint32(const char*& cursor, const char* end, uint32* value)
{
    // Compares the distance rather than cursor + 4, which could point past the end of the input.
    // On failure the cursor stays where it was.
    if (end - cursor < 4)
        return false;
    // Read as unsigned, because a plain char of 0x80 or more may be negative and would set the
    // higher bits too.
    const auto* bytes = reinterpret_cast<const unsigned char*>(cursor);
    *value = uint32(bytes[0]) | (uint32(bytes[1]) << 8) | (uint32(bytes[2]) << 16) |
             (uint32(bytes[3]) << 24);
    cursor += 4;
    return true;
}

// The nesting depth of the message being unflattened, so that nested messages checked by
// ValueFits count against the same limit.
thread_local int tUnflattenDepth = 0;

} // namespace

BMessage::~BMessage() = default;

// --- Adding.

BMessage::Field* BMessage::FindField(const char* name)
{
    return const_cast<Field*>(static_cast<const BMessage*>(this)->FindField(name));
}

const BMessage::Field* BMessage::FindField(const char* name) const
{
    if (!name)
        return nullptr;
    // Finding the first match is enough, since names are unique: Add extends an existing field and
    // UnflattenFrom refuses a repeated name.
    for (const Field& field : fFields) {
        if (field.name == name)
            return &field;
    }
    return nullptr;
}

status_t BMessage::Add(const char* name, type_code type, const void* data, size_t size,
                       bool fixedSize)
{
    // Null data is accepted for an empty value only. The size limit comes from the flattened form,
    // which stores each size in 32 bits. All checks are made before anything is changed, so a
    // failed Add leaves the message as it was.
    if (!NameIsValid(name) || (!data && size > 0) || size > std::numeric_limits<uint32>::max())
        return B_BAD_VALUE;
    const char* bytes = static_cast<const char*>(data);
    if (!ValueFits(type, bytes, size, tUnflattenDepth))
        return B_BAD_VALUE;
    Field* field = FindField(name);
    // An existing field keeps its own fixedSize, and the argument is ignored. front() is there to
    // compare with because a field never stays without values.
    if (field) {
        if (field->type != type)
            return B_BAD_TYPE;
        if (field->fixedSize && field->values.front().size() != size)
            return B_BAD_VALUE;
    } else {
        field = &fFields.emplace_back();
        field->name = name;
        field->type = type;
        field->fixedSize = fixedSize;
    }
    field->values.emplace_back(bytes, bytes + size);
    return B_OK;
}

status_t BMessage::AddInt32(const char* name, int32 value)
{
    return Add(name, B_INT32_TYPE, &value, sizeof(value), true);
}

status_t BMessage::AddInt64(const char* name, int64 value)
{
    return Add(name, B_INT64_TYPE, &value, sizeof(value), true);
}

status_t BMessage::AddBool(const char* name, bool value)
{
    // Goes through a char because ValueFits accepts only a single byte of 0 or 1.
    char byte = value ? 1 : 0;
    return Add(name, B_BOOL_TYPE, &byte, 1, true);
}

status_t BMessage::AddFloat(const char* name, float value)
{
    return Add(name, B_FLOAT_TYPE, &value, sizeof(value), true);
}

status_t BMessage::AddDouble(const char* name, double value)
{
    return Add(name, B_DOUBLE_TYPE, &value, sizeof(value), true);
}

status_t BMessage::AddString(const char* name, const char* string)
{
    if (!string)
        return B_BAD_VALUE;
    // The terminating zero is part of the value, so "ok" takes 3 bytes. Strings are not of fixed
    // size, so one field can hold strings of different lengths.
    return Add(name, B_STRING_TYPE, string, std::strlen(string) + 1, false);
}

status_t BMessage::AddString(const char* name, const std::string& string)
{
    // Passes through a C string, so anything after a zero byte inside the string is left out.
    return AddString(name, string.c_str());
}

status_t BMessage::AddRef(const char* name, const entry_ref* ref)
{
    if (!ref)
        return B_BAD_VALUE;
    // Takes the full size of the path, so a zero byte inside it makes ValueFits refuse the ref
    // instead of cutting it short. "/tmp/a" is stored as 7 bytes, while "tmp/a" gives B_BAD_VALUE.
    return Add(name, B_REF_TYPE, ref->path.c_str(), ref->path.size() + 1, false);
}

status_t BMessage::AddPointer(const char* name, const void* pointer)
{
    // Stores the address itself, not what it points to, so the message does not keep the target
    // alive.
    return Add(name, B_POINTER_TYPE, &pointer, sizeof(pointer), true);
}

status_t BMessage::AddMessage(const char* name, const BMessage* message)
{
    if (!message)
        return B_BAD_VALUE;
    // The flat copy is a snapshot: later changes to the message do not reach the field. It also
    // lets a message be added to itself.
    std::vector<char> flat = message->Flatten();
    return Add(name, B_MESSAGE_TYPE, flat.data(), flat.size(), false);
}

status_t BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
                           bool fixedSize, int32)
{
    // The sign is tested before the conversion to size_t, which would turn -1 into a huge size.
    // B_ANY_TYPE is refused because lookups use it to match every type.
    if (numBytes < 0 || type == B_ANY_TYPE)
        return B_BAD_VALUE;
    return Add(name, type, data, size_t(numBytes), fixedSize);
}

// --- Finding.

status_t BMessage::Find(const char* name, type_code type, int32 index,
                        const std::vector<char>** value) const
{
    // The checks run from name to type to index, and that order decides which error a caller sees
    // when several apply.
    const Field* field = FindField(name);
    if (!field)
        return B_NAME_NOT_FOUND;
    if (type != B_ANY_TYPE && field->type != type)
        return B_BAD_TYPE;
    // Negative indexes are caught first, as the conversion to size_t would make them large
    // numbers.
    if (index < 0 || size_t(index) >= field->values.size())
        return B_BAD_INDEX;
    *value = &field->values[size_t(index)];
    return B_OK;
}

template <typename T>
status_t BMessage::FindValue(const char* name, type_code type, int32 index, T* value) const
{
    if (!value)
        return B_BAD_VALUE;
    const std::vector<char>* bytes = nullptr;
    status_t status = Find(name, type, index, &bytes);
    if (status != B_OK)
        return status;
    // Copies sizeof(T) bytes without looking at the stored size, so T must be as large as
    // ValueFits demands for the type. memcpy is used because a char buffer promises no alignment
    // for T.
    std::memcpy(value, bytes->data(), sizeof(T));
    return B_OK;
}

status_t BMessage::FindInt32(const char* name, int32* value) const
{
    return FindInt32(name, 0, value);
}

status_t BMessage::FindInt32(const char* name, int32 index, int32* value) const
{
    return FindValue(name, B_INT32_TYPE, index, value);
}

status_t BMessage::FindInt64(const char* name, int64* value) const
{
    return FindInt64(name, 0, value);
}

status_t BMessage::FindInt64(const char* name, int32 index, int64* value) const
{
    return FindValue(name, B_INT64_TYPE, index, value);
}

status_t BMessage::FindBool(const char* name, bool* value) const
{
    return FindBool(name, 0, value);
}

status_t BMessage::FindBool(const char* name, int32 index, bool* value) const
{
    char byte = 0;
    if (!value)
        return B_BAD_VALUE;
    // Read as a char, which is one byte like the stored value, and only then turned into a bool.
    status_t status = FindValue(name, B_BOOL_TYPE, index, &byte);
    if (status == B_OK)
        *value = byte != 0;
    return status;
}

status_t BMessage::FindFloat(const char* name, float* value) const
{
    return FindFloat(name, 0, value);
}

status_t BMessage::FindFloat(const char* name, int32 index, float* value) const
{
    return FindValue(name, B_FLOAT_TYPE, index, value);
}

status_t BMessage::FindDouble(const char* name, double* value) const
{
    return FindDouble(name, 0, value);
}

status_t BMessage::FindDouble(const char* name, int32 index, double* value) const
{
    return FindValue(name, B_DOUBLE_TYPE, index, value);
}

status_t BMessage::FindString(const char* name, const char** string) const
{
    return FindString(name, 0, string);
}

status_t BMessage::FindString(const char* name, int32 index, const char** string) const
{
    if (!string)
        return B_BAD_VALUE;
    const std::vector<char>* bytes = nullptr;
    status_t status = Find(name, B_STRING_TYPE, index, &bytes);
    // Points into the message. Replacing or removing the value, or emptying the message, makes the
    // pointer invalid.
    if (status == B_OK)
        *string = bytes->data();
    return status;
}

status_t BMessage::FindString(const char* name, std::string* string) const
{
    return FindString(name, 0, string);
}

status_t BMessage::FindString(const char* name, int32 index, std::string* string) const
{
    const char* text = nullptr;
    if (!string)
        return B_BAD_VALUE;
    // Copies the text, so unlike the C string form the result does not depend on the message. On
    // failure the caller's string is left unchanged.
    status_t status = FindString(name, index, &text);
    if (status == B_OK)
        *string = text;
    return status;
}

status_t BMessage::FindRef(const char* name, entry_ref* ref) const
{
    return FindRef(name, 0, ref);
}

status_t BMessage::FindRef(const char* name, int32 index, entry_ref* ref) const
{
    if (!ref)
        return B_BAD_VALUE;
    const std::vector<char>* bytes = nullptr;
    status_t status = Find(name, B_REF_TYPE, index, &bytes);
    if (status == B_OK)
        ref->path = bytes->data();
    return status;
}

status_t BMessage::FindPointer(const char* name, void** pointer) const
{
    return FindPointer(name, 0, pointer);
}

status_t BMessage::FindPointer(const char* name, int32 index, void** pointer) const
{
    return FindValue(name, B_POINTER_TYPE, index, pointer);
}

status_t BMessage::FindMessage(const char* name, BMessage* message) const
{
    return FindMessage(name, 0, message);
}

status_t BMessage::FindMessage(const char* name, int32 index, BMessage* message) const
{
    if (!message)
        return B_BAD_VALUE;
    const std::vector<char>* bytes = nullptr;
    status_t status = Find(name, B_MESSAGE_TYPE, index, &bytes);
    if (status != B_OK)
        return status;
    // Unflattened into a local first, so a failure leaves the caller's message untouched. It also
    // allows message to be the one being searched: its fields, with the bytes read here, are
    // replaced only after parsing is done.
    BMessage nested;
    status = nested.Unflatten(bytes->data(), bytes->size());
    if (status == B_OK)
        *message = std::move(nested);
    return status;
}

status_t BMessage::FindData(const char* name, type_code type, const void** data,
                            ssize_t* numBytes) const
{
    return FindData(name, type, 0, data, numBytes);
}

status_t BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
                            ssize_t* numBytes) const
{
    // The pointer returned below belongs to the message, and the size is the stored one: for the
    // string "ok" it is 3, with the zero byte. An empty value succeeds with size 0 and possibly a
    // null pointer.
    if (!data || !numBytes)
        return B_BAD_VALUE;
    const std::vector<char>* bytes = nullptr;
    status_t status = Find(name, type, index, &bytes);
    if (status != B_OK)
        return status;
    *data = bytes->data();
    *numBytes = ssize_t(bytes->size());
    return B_OK;
}

// --- Replacing.

status_t BMessage::Replace(const char* name, type_code type, int32 index, const void* data,
                           size_t size)
{
    // Replacing never creates a field or adds a value; both the name and the index must exist
    // already.
    Field* field = FindField(name);
    if (!field)
        return B_NAME_NOT_FOUND;
    if (field->type != type)
        return B_BAD_TYPE;
    if (index < 0 || size_t(index) >= field->values.size())
        return B_BAD_INDEX;
    const char* bytes = static_cast<const char*>(data);
    if ((!data && size > 0) || !ValueFits(type, bytes, size, tUnflattenDepth))
        return B_BAD_VALUE;
    // The size is compared with the first value even when that is the one being replaced, so a
    // fixed-size field keeps its size even with a single value.
    if (field->fixedSize && field->values.front().size() != size)
        return B_BAD_VALUE;
    field->values[size_t(index)].assign(bytes, bytes + size);
    return B_OK;
}

status_t BMessage::ReplaceInt32(const char* name, int32 value)
{
    return ReplaceInt32(name, 0, value);
}

status_t BMessage::ReplaceInt32(const char* name, int32 index, int32 value)
{
    return Replace(name, B_INT32_TYPE, index, &value, sizeof(value));
}

status_t BMessage::ReplaceInt64(const char* name, int64 value)
{
    return ReplaceInt64(name, 0, value);
}

status_t BMessage::ReplaceInt64(const char* name, int32 index, int64 value)
{
    return Replace(name, B_INT64_TYPE, index, &value, sizeof(value));
}

status_t BMessage::ReplaceBool(const char* name, bool value)
{
    return ReplaceBool(name, 0, value);
}

status_t BMessage::ReplaceBool(const char* name, int32 index, bool value)
{
    char byte = value ? 1 : 0;
    return Replace(name, B_BOOL_TYPE, index, &byte, 1);
}

status_t BMessage::ReplaceFloat(const char* name, float value)
{
    return ReplaceFloat(name, 0, value);
}

status_t BMessage::ReplaceFloat(const char* name, int32 index, float value)
{
    return Replace(name, B_FLOAT_TYPE, index, &value, sizeof(value));
}

status_t BMessage::ReplaceDouble(const char* name, double value)
{
    return ReplaceDouble(name, 0, value);
}

status_t BMessage::ReplaceDouble(const char* name, int32 index, double value)
{
    return Replace(name, B_DOUBLE_TYPE, index, &value, sizeof(value));
}

status_t BMessage::ReplaceString(const char* name, const char* string)
{
    return ReplaceString(name, 0, string);
}

status_t BMessage::ReplaceString(const char* name, int32 index, const char* string)
{
    if (!string)
        return B_BAD_VALUE;
    // A field made by AddString is not of fixed size, so the new string may be longer or shorter
    // than the old one.
    return Replace(name, B_STRING_TYPE, index, string, std::strlen(string) + 1);
}

status_t BMessage::ReplaceRef(const char* name, const entry_ref* ref)
{
    return ReplaceRef(name, 0, ref);
}

status_t BMessage::ReplaceRef(const char* name, int32 index, const entry_ref* ref)
{
    if (!ref)
        return B_BAD_VALUE;
    return Replace(name, B_REF_TYPE, index, ref->path.c_str(), ref->path.size() + 1);
}

status_t BMessage::ReplacePointer(const char* name, const void* pointer)
{
    return ReplacePointer(name, 0, pointer);
}

status_t BMessage::ReplacePointer(const char* name, int32 index, const void* pointer)
{
    return Replace(name, B_POINTER_TYPE, index, &pointer, sizeof(pointer));
}

status_t BMessage::ReplaceMessage(const char* name, const BMessage* message)
{
    return ReplaceMessage(name, 0, message);
}

status_t BMessage::ReplaceMessage(const char* name, int32 index, const BMessage* message)
{
    if (!message)
        return B_BAD_VALUE;
    // Flattened before the field is touched, so a message can replace a value of its own with
    // itself.
    std::vector<char> flat = message->Flatten();
    return Replace(name, B_MESSAGE_TYPE, index, flat.data(), flat.size());
}

status_t BMessage::ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes)
{
    return ReplaceData(name, type, 0, data, numBytes);
}

status_t BMessage::ReplaceData(const char* name, type_code type, int32 index, const void* data,
                               ssize_t numBytes)
{
    if (numBytes < 0)
        return B_BAD_VALUE;
    return Replace(name, type, index, data, size_t(numBytes));
}

// --- Inspecting and removing.

status_t BMessage::GetInfo(const char* name, type_code* type, int32* count) const
{
    const Field* field = FindField(name);
    if (!field)
        return B_NAME_NOT_FOUND;
    // Either result may be null when the caller does not want it.
    if (type)
        *type = field->type;
    if (count)
        *count = int32(field->values.size());
    return B_OK;
}

status_t BMessage::GetInfo(type_code type, int32 index, const char** name, type_code* foundType,
                           int32* count) const
{
    if (index < 0)
        return B_BAD_INDEX;
    int32 seen = 0;
    // The index counts only fields of the wanted type. With fields a (int32), b (string) and c
    // (int32), index 1 for B_INT32_TYPE skips b and gives c.
    for (const Field& field : fFields) {
        if (type != B_ANY_TYPE && field.type != type)
            continue;
        if (seen++ != index)
            continue;
        // Points to the name inside the field. Adding or removing fields may move it, so the
        // pointer must not be kept across such changes.
        if (name)
            *name = field.name.c_str();
        if (foundType)
            *foundType = field.type;
        if (count)
            *count = int32(field.values.size());
        return B_OK;
    }
    // B_BAD_TYPE means that no field matched the type at all; B_BAD_INDEX means there were some,
    // but too few. A caller can count up from 0 until either comes back.
    return seen == 0 ? B_BAD_TYPE : B_BAD_INDEX;
}

int32 BMessage::CountNames(type_code type) const
{
    int32 count = 0;
    for (const Field& field : fFields) {
        // Counts fields, not values: a name with three values counts once.
        if (type == B_ANY_TYPE || field.type == type)
            ++count;
    }
    return count;
}

bool BMessage::HasData(const char* name, type_code type, int32 index) const
{
    const std::vector<char>* value = nullptr;
    return Find(name, type, index, &value) == B_OK;
}

status_t BMessage::RemoveName(const char* name)
{
    for (auto it = fFields.begin(); it != fFields.end(); ++it) {
        // A null name matches nothing; the test must come first, because a std::string cannot be
        // compared with a null pointer.
        if (name && it->name == name) {
            // Erasing makes the iterator invalid, so the loop is left at once. Names are unique,
            // so there is nothing more to find.
            fFields.erase(it);
            return B_OK;
        }
    }
    return B_NAME_NOT_FOUND;
}

status_t BMessage::RemoveData(const char* name, int32 index)
{
    Field* field = FindField(name);
    if (!field)
        return B_NAME_NOT_FOUND;
    if (index < 0 || size_t(index) >= field->values.size())
        return B_BAD_INDEX;
    // Later values move down by one: after removing index 0 from 10, 20, 30, index 0 holds 20. A
    // loop that removes several values should therefore run from the highest index down.
    field->values.erase(field->values.begin() + index);
    // A field without values must not remain: Add and Replace read its first value, and
    // UnflattenFrom refuses a value count of 0.
    if (field->values.empty())
        return RemoveName(name);
    return B_OK;
}

void BMessage::MakeEmpty()
{
    // Only the fields go; what keeps its value.
    fFields.clear();
}

// --- Flattening.

void BMessage::FlattenTo(std::vector<char>& out) const
{
    // UnflattenFrom reads exactly this order, and FlattenedSize counts these same parts, so all
    // three must change together.
    PutUint32(out, kMagic);
    PutUint32(out, what);
    PutUint32(out, uint32(fFields.size()));
    for (const Field& field : fFields) {
        PutUint32(out, field.type);
        out.push_back(field.fixedSize ? 1 : 0);
        PutUint32(out, uint32(field.name.size()));
        out.insert(out.end(), field.name.begin(), field.name.end());
        PutUint32(out, uint32(field.values.size()));
        for (const std::vector<char>& value : field.values) {
            PutUint32(out, uint32(value.size()));
            out.insert(out.end(), value.begin(), value.end());
        }
    }
}

std::vector<char> BMessage::Flatten() const
{
    std::vector<char> out;
    FlattenTo(out);
    return out;
}

ssize_t BMessage::FlattenedSize() const
{
    // The header is 12 bytes for magic, what and field count. A message with one int32 named "x"
    // takes 12 for that, 13 + 1 for the field and its name, and 4 + 4 for the value: 34 bytes.
    size_t size = 12;
    for (const Field& field : fFields) {
        size += 4 + 1 + 4 + field.name.size() + 4;
        for (const std::vector<char>& value : field.values)
            size += 4 + value.size();
    }
    return ssize_t(size);
}

status_t BMessage::Flatten(char* buffer, ssize_t size) const
{
    // The copy below writes as many bytes as Flatten produced, so this check protects the buffer
    // only while FlattenedSize agrees with FlattenTo. A larger buffer is fine; the bytes after the
    // message are left alone.
    if (!buffer || size < FlattenedSize())
        return B_BAD_VALUE;
    std::vector<char> out = Flatten();
    std::memcpy(buffer, out.data(), out.size());
    return B_OK;
}

status_t BMessage::Unflatten(const void* data, size_t size)
{
    // Done before the input is read, so data must not point into this message's own fields.
    MakeEmpty();
    what = 0;
    fSourceRemote = false;
    if (!data)
        return B_BAD_DATA;
    const char* cursor = static_cast<const char*>(data);
    const char* end = cursor + size;
    // The depth is 0 for a message unflattened on its own. For a nested one checked by ValueFits
    // it is the level set by the enclosing UnflattenFrom.
    status_t status = UnflattenFrom(cursor, end, tUnflattenDepth);
    // The message must fill the input exactly; bytes left over make it invalid.
    if (status == B_OK && cursor != end)
        status = B_BAD_DATA;
    // Needed for leftover bytes above all: UnflattenFrom has then succeeded and already stored the
    // code and the fields.
    if (status != B_OK) {
        MakeEmpty();
        what = 0;
    }
    return status;
}

status_t BMessage::UnflattenFrom(const char*& cursor, const char* end, int depth)
{
    uint32 magic = 0;
    uint32 code = 0;
    uint32 fieldCount = 0;
    // The reads run from left to right and stop at the first failure, so their order here is the
    // order in the layout.
    if (!GetUint32(cursor, end, &magic) || magic != kMagic || !GetUint32(cursor, end, &code) ||
        !GetUint32(cursor, end, &fieldCount))
        return B_BAD_DATA;
    // Every field takes at least 14 bytes, so a count beyond that is a lie; checking it
    // first keeps a forged count from reserving memory.
    constexpr size_t kSmallestField = 4 + 1 + 4 + 1 + 4 + 4;
    // The sum above is 18, so with 36 bytes left a count of 2 passes and 3 is refused.
    if (fieldCount > size_t(end - cursor) / kSmallestField)
        return B_BAD_DATA;

    // Raises the depth for messages nested in this one and puts the old value back on every
    // return. Without that, an early failure would leave the count raised, and later messages in
    // this thread would reach the limit too soon.
    struct DepthGuard
    {
        explicit DepthGuard(int depth) : saved(tUnflattenDepth) { tUnflattenDepth = depth + 1; }
        ~DepthGuard() { tUnflattenDepth = saved; }
        int saved;
    } guard(depth);

    // Built apart from the message and moved in at the end, so an early return leaves no half-read
    // fields behind.
    std::vector<Field> fields;
    fields.reserve(fieldCount);
    // Views into the input, which outlives the loop: repeats are found in linear time.
    std::unordered_set<std::string_view> names;
    for (uint32 i = 0; i < fieldCount; ++i) {
        Field field;
        uint32 nameLength = 0;
        uint32 valueCount = 0;
        // The second test makes sure there is a byte for the flag, which is read without
        // GetUint32.
        if (!GetUint32(cursor, end, &field.type) || cursor == end)
            return B_BAD_DATA;
        const char flag = *cursor++;
        if (flag != 0 && flag != 1)
            return B_BAD_DATA;
        field.fixedSize = flag == 1;
        // The length is compared with what is left of the input before the name is copied, so the
        // copy cannot run past the end.
        if (!GetUint32(cursor, end, &nameLength) || nameLength == 0 ||
            nameLength > kMaxNameLength || nameLength > size_t(end - cursor))
            return B_BAD_DATA;
        field.name.assign(cursor, nameLength);
        cursor += nameLength;
        // Lookups take C strings, so a name with a zero byte inside could never be found.
        if (field.name.find('\0') != std::string::npos || field.type == B_ANY_TYPE)
            return B_BAD_DATA;
        // The view covers the input bytes just passed, not field.name: the field is moved into the
        // list below, which may move the characters of a short string. insert reports false for a
        // name seen before.
        if (!names.insert(std::string_view(cursor - nameLength, nameLength)).second)
            return B_BAD_DATA;
        // Each value needs at least its 4 size bytes, so 8 bytes left allow no more than 2 values.
        // This bounds the reserve below.
        if (!GetUint32(cursor, end, &valueCount) || valueCount == 0 ||
            valueCount > size_t(end - cursor) / 4)
            return B_BAD_DATA;
        field.values.reserve(valueCount);
        for (uint32 v = 0; v < valueCount; ++v) {
            uint32 valueSize = 0;
            if (!GetUint32(cursor, end, &valueSize) || valueSize > size_t(end - cursor))
                return B_BAD_DATA;
            // Checked before the bytes are stored. depth + 1 is the level of a message held in
            // this value, the same number the guard has put in tUnflattenDepth.
            if (!ValueFits(field.type, cursor, valueSize, depth + 1))
                return B_BAD_DATA;
            // The first value sets the size for the others, so there is nothing to compare while v
            // is 0.
            if (field.fixedSize && v > 0 && field.values.front().size() != valueSize)
                return B_BAD_DATA;
            field.values.emplace_back(cursor, cursor + valueSize);
            cursor += valueSize;
        }
        fields.push_back(std::move(field));
    }
    // Reached only when every field was sound. The cursor now stands after the message, which lets
    // Unflatten notice leftover bytes.
    what = code;
    fFields = std::move(fields);
    return B_OK;
}

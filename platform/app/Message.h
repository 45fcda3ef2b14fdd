#pragma once

#include "platform/kernel/Errors.h"
#include "platform/kernel/TypeConstants.h"
#include "platform/kernel/Types.h"
#include "platform/storage/EntryRef.h"

#include <sys/types.h>

#include <string>
#include <vector>

// A command or a piece of data: a what code and named fields, each holding one or more
// values of one type. Fields keep the order in which they were first added.
//
// Sections: construction, adding, finding, replacing, inspecting, flattening.
//
// Pointers returned by Find (strings, data) point into the message and stay valid until
// the field is changed or the message is emptied or destroyed.
class BMessage
{
public:
    BMessage() = default;
    explicit BMessage(uint32 what) : what(what) {}
    BMessage(const BMessage& other) = default;
    BMessage& operator=(const BMessage& other) = default;
    BMessage(BMessage&& other) = default;
    BMessage& operator=(BMessage&& other) = default;
    virtual ~BMessage();

    uint32 what = 0;

    // True for a message that came over the session bus: a broadcast, which any program on
    // the bus may have sent, or files handed over by another launch. Copies keep it; a
    // message made here is never remote.
    bool IsSourceRemote() const { return fSourceRemote; }

    // --- Adding. A value joins the field of that name; B_BAD_TYPE when the field holds
    // another type. Empty or null names are B_BAD_VALUE.
    status_t AddInt32(const char* name, int32 value);
    status_t AddInt64(const char* name, int64 value);
    status_t AddBool(const char* name, bool value);
    status_t AddFloat(const char* name, float value);
    status_t AddDouble(const char* name, double value);
    status_t AddString(const char* name, const char* string);
    status_t AddString(const char* name, const std::string& string);
    status_t AddRef(const char* name, const entry_ref* ref);
    status_t AddPointer(const char* name, const void* pointer);
    status_t AddMessage(const char* name, const BMessage* message);
    // Typed bytes of any type code. With fixedSize every value of the field must have the
    // same size.
    status_t AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
                     bool fixedSize = true, int32 count = 1);

    // --- Finding. B_NAME_NOT_FOUND when there is no such field, B_BAD_TYPE when it holds
    // another type, B_BAD_INDEX past its last value. The output is untouched on error.
    status_t FindInt32(const char* name, int32* value) const;
    status_t FindInt32(const char* name, int32 index, int32* value) const;
    status_t FindInt64(const char* name, int64* value) const;
    status_t FindInt64(const char* name, int32 index, int64* value) const;
    status_t FindBool(const char* name, bool* value) const;
    status_t FindBool(const char* name, int32 index, bool* value) const;
    status_t FindFloat(const char* name, float* value) const;
    status_t FindFloat(const char* name, int32 index, float* value) const;
    status_t FindDouble(const char* name, double* value) const;
    status_t FindDouble(const char* name, int32 index, double* value) const;
    status_t FindString(const char* name, const char** string) const;
    status_t FindString(const char* name, int32 index, const char** string) const;
    status_t FindString(const char* name, std::string* string) const;
    status_t FindString(const char* name, int32 index, std::string* string) const;
    status_t FindRef(const char* name, entry_ref* ref) const;
    status_t FindRef(const char* name, int32 index, entry_ref* ref) const;
    status_t FindPointer(const char* name, void** pointer) const;
    status_t FindPointer(const char* name, int32 index, void** pointer) const;
    status_t FindMessage(const char* name, BMessage* message) const;
    status_t FindMessage(const char* name, int32 index, BMessage* message) const;
    // With B_ANY_TYPE the field's own type is accepted.
    status_t FindData(const char* name, type_code type, const void** data, ssize_t* numBytes) const;
    status_t FindData(const char* name, type_code type, int32 index, const void** data,
                      ssize_t* numBytes) const;

    // --- Replacing an existing value (index 0 unless given).
    status_t ReplaceInt32(const char* name, int32 value);
    status_t ReplaceInt32(const char* name, int32 index, int32 value);
    status_t ReplaceInt64(const char* name, int64 value);
    status_t ReplaceInt64(const char* name, int32 index, int64 value);
    status_t ReplaceBool(const char* name, bool value);
    status_t ReplaceBool(const char* name, int32 index, bool value);
    status_t ReplaceFloat(const char* name, float value);
    status_t ReplaceFloat(const char* name, int32 index, float value);
    status_t ReplaceDouble(const char* name, double value);
    status_t ReplaceDouble(const char* name, int32 index, double value);
    status_t ReplaceString(const char* name, const char* string);
    status_t ReplaceString(const char* name, int32 index, const char* string);
    status_t ReplaceRef(const char* name, const entry_ref* ref);
    status_t ReplaceRef(const char* name, int32 index, const entry_ref* ref);
    status_t ReplacePointer(const char* name, const void* pointer);
    status_t ReplacePointer(const char* name, int32 index, const void* pointer);
    status_t ReplaceMessage(const char* name, const BMessage* message);
    status_t ReplaceMessage(const char* name, int32 index, const BMessage* message);
    status_t ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes);
    status_t ReplaceData(const char* name, type_code type, int32 index, const void* data,
                         ssize_t numBytes);

    // --- Inspecting and removing.
    // The type and number of values of a field; B_NAME_NOT_FOUND when absent.
    status_t GetInfo(const char* name, type_code* type, int32* count = nullptr) const;
    // The index-th field of a type (B_ANY_TYPE: of any type), in the order of addition.
    status_t GetInfo(type_code type, int32 index, const char** name, type_code* foundType,
                     int32* count = nullptr) const;
    int32 CountNames(type_code type) const;
    bool HasData(const char* name, type_code type, int32 index = 0) const;
    bool IsEmpty() const { return fFields.empty(); }
    status_t RemoveName(const char* name);
    status_t RemoveData(const char* name, int32 index = 0);
    void MakeEmpty();

    // --- Flattening: the what code and all fields as bytes, to cross a process or be
    // stored. Pointer fields are carried as numbers and mean something only in the process
    // that made them.
    ssize_t FlattenedSize() const;
    status_t Flatten(char* buffer, ssize_t size) const;
    std::vector<char> Flatten() const;
    // Replaces this message with the flattened one. Input is untrusted: any truncation,
    // bad size, unknown layout, repeated name or value that does not fit its type gives
    // B_BAD_DATA and leaves the message empty.
    status_t Unflatten(const void* data, size_t size);

private:
    friend class SessionBus;

    struct Field
    {
        std::string name;
        type_code type = 0;
        bool fixedSize = true;
        std::vector<std::vector<char>> values;
    };

    Field* FindField(const char* name);
    const Field* FindField(const char* name) const;
    status_t Add(const char* name, type_code type, const void* data, size_t size, bool fixedSize);
    status_t Find(const char* name, type_code type, int32 index,
                  const std::vector<char>** value) const;
    status_t Replace(const char* name, type_code type, int32 index, const void* data, size_t size);
    template <typename T>
    status_t FindValue(const char* name, type_code type, int32 index, T* value) const;
    status_t UnflattenFrom(const char*& cursor, const char* end, int depth);
    void FlattenTo(std::vector<char>& out) const;

    std::vector<Field> fFields;
    bool fSourceRemote = false;
};

/*
 * Turns a BMessage into the body of a bus signal and back. Append checks the whole message with
 * CanTravel before it writes, then puts down the what code and one dictionary entry per field.
 * Read walks the same layout in the same order, moving the signal's read position as it goes, and
 * adds each value to a fresh BMessage. A new field type has to be added to BusTypeOf, AppendField,
 * ReadValue and the type letters in Read, or the two directions disagree.
 */
#include "platform/app/BroadcastCodec.h"

#include "platform/app/Message.h"
#include "platform/kernel/Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <unordered_set>

namespace BroadcastCodec {

namespace {

// Null marks a type that cannot travel; CanTravel refuses the message on it.
const char* BusTypeOf(type_code type)
{
    switch (type) {
    case B_INT32_TYPE:
        return "i";
    case B_STRING_TYPE:
        return "s";
    case B_BOOL_TYPE:
        return "b";
    case B_INT64_TYPE:
        return "x";
    case B_DOUBLE_TYPE:
        return "d";
    default:
        return nullptr;
    }
}

// Expects a field that CanTravel has passed: the bus type is then not null, and the default case
// below can only be a double. An error return leaves the containers opened so far open, so the
// signal cannot be sent as it stands.
int AppendField(sd_bus_message* signal, const BMessage& message, const char* name, type_code type)
{
    const char* busType = BusTypeOf(type);
    int r = sd_bus_message_open_container(signal, 'e', "sv");
    if (r < 0)
        return r;
    if ((r = sd_bus_message_append_basic(signal, 's', name)) < 0)
        return r;
    if ((r = sd_bus_message_open_container(signal, 'v', busType)) < 0)
        return r;
    switch (type) {
    case B_INT32_TYPE: {
        int32 value = 0;
        message.FindInt32(name, &value);
        r = sd_bus_message_append_basic(signal, 'i', &value);
        break;
    }
    case B_STRING_TYPE: {
        const char* value = "";
        message.FindString(name, &value);
        // A string is passed as the pointer itself, numbers by their address.
        r = sd_bus_message_append_basic(signal, 's', value);
        break;
    }
    case B_BOOL_TYPE: {
        bool found = false;
        message.FindBool(name, &found);
        // The bus library reads a full int for a boolean, so the address of a one-byte bool would
        // not do.
        int value = found ? 1 : 0;
        r = sd_bus_message_append_basic(signal, 'b', &value);
        break;
    }
    case B_INT64_TYPE: {
        int64 value = 0;
        message.FindInt64(name, &value);
        r = sd_bus_message_append_basic(signal, 'x', &value);
        break;
    }
    default: {
        double value = 0;
        message.FindDouble(name, &value);
        r = sd_bus_message_append_basic(signal, 'd', &value);
        break;
    }
    }
    if (r < 0)
        return r;
    if ((r = sd_bus_message_close_container(signal)) < 0)
        return r;
    return sd_bus_message_close_container(signal);
}

// Adds the value in the variant the signal is at, unless it would take the message's bytes
// past the cap; *bytes grows by the field's share.
bool ReadValue(sd_bus_message* signal, const char* name, const char* contents, BMessage* message,
               size_t* bytes)
{
    if (sd_bus_message_enter_container(signal, 'v', contents) <= 0)
        return false;
    // Adds the field's share before comparing, so the count stays raised after a refusal, at which
    // Read gives up. An int32 named "size" counts 4 + 4 = 8 bytes.
    auto fits = [bytes, name](size_t valueSize) {
        *bytes += std::strlen(name) + valueSize;
        return *bytes <= kMaxBytes;
    };
    // Stays in place when the read or the size check fails, so either ends in false below.
    status_t status = B_BAD_TYPE;
    switch (contents[0]) {
    case 'i': {
        int32_t value = 0;
        if (sd_bus_message_read_basic(signal, 'i', &value) > 0 && fits(sizeof(int32)))
            status = message->AddInt32(name, value);
        break;
    }
    case 's': {
        const char* value = nullptr;
        if (sd_bus_message_read_basic(signal, 's', &value) > 0 && value &&
            fits(std::strlen(value) + 1))
            status = message->AddString(name, value);
        break;
    }
    case 'b': {
        int value = 0;
        if (sd_bus_message_read_basic(signal, 'b', &value) > 0 && fits(sizeof(bool)))
            status = message->AddBool(name, value != 0);
        break;
    }
    case 'x': {
        int64_t value = 0;
        if (sd_bus_message_read_basic(signal, 'x', &value) > 0 && fits(sizeof(int64)))
            status = message->AddInt64(name, value);
        break;
    }
    case 'd': {
        double value = 0;
        if (sd_bus_message_read_basic(signal, 'd', &value) > 0 && fits(sizeof(double)))
            status = message->AddDouble(name, value);
        break;
    }
    default:
        break;
    }
    return status == B_OK && sd_bus_message_exit_container(signal) >= 0;
}

} // namespace

status_t CanTravel(const BMessage& message)
{
    const char* name = nullptr;
    type_code type = 0;
    int32 count = 0;
    size_t bytes = 0;
    int32 index = 0;
    // After the loop index is the number of fields: 256 are within the cap and 257 are not. A
    // message without fields gives B_OK.
    for (; message.GetInfo(B_ANY_TYPE, index, &name, &type, &count) == B_OK; ++index) {
        if (!BusTypeOf(type))
            return B_BAD_TYPE;
        // A name gets a single dictionary entry holding one value, so several values under one
        // name have no place in the body.
        if (count != 1)
            return B_BAD_VALUE;
        const void* data = nullptr;
        ssize_t size = 0;
        message.FindData(name, type, &data, &size);
        bytes += std::strlen(name) + size_t(size);
    }
    if (index > kMaxFields || bytes > kMaxBytes)
        return B_BAD_VALUE;
    return B_OK;
}

int Append(sd_bus_message* signal, const BMessage& message)
{
    // Tested before anything is written, so a refused message leaves the signal as it was.
    if (CanTravel(message) != B_OK)
        return -EINVAL;
    uint32_t what = message.what;
    int r = sd_bus_message_append_basic(signal, 'u', &what);
    if (r < 0)
        return r;
    if ((r = sd_bus_message_open_container(signal, 'a', "{sv}")) < 0)
        return r;
    const char* name = nullptr;
    type_code type = 0;
    for (int32 index = 0; message.GetInfo(B_ANY_TYPE, index, &name, &type) == B_OK; ++index) {
        if ((r = AppendField(signal, message, name, type)) < 0)
            return r;
    }
    return sd_bus_message_close_container(signal);
}

bool Read(sd_bus_message* signal, const std::vector<uint32>& accepted, BMessage* message)
{
    if (!sd_bus_message_has_signature(signal, kSignature))
        return false;
    uint32_t what = 0;
    // With an empty accepted list no signal gets past this point.
    if (sd_bus_message_read_basic(signal, 'u', &what) <= 0 ||
        std::find(accepted.begin(), accepted.end(), what) == accepted.end())
        return false;
    if (sd_bus_message_enter_container(signal, 'a', "{sv}") <= 0)
        return false;
    *message = BMessage(what);
    // The names point into the signal, which outlives the loop; a set keeps the check for
    // repeats from growing with the number of fields.
    std::unordered_set<std::string_view> names;
    size_t bytes = 0;
    for (;;) {
        // Zero means that the array has no further entry, the one way out of the loop that can
        // still succeed.
        int r = sd_bus_message_enter_container(signal, 'e', "sv");
        if (r == 0)
            break;
        // Zero was handled above, so another entry exists here: 256 entries are read and a 257th
        // is refused.
        if (r < 0 || names.size() == size_t(kMaxFields))
            return false;
        const char* name = nullptr;
        if (sd_bus_message_read_basic(signal, 's', &name) <= 0 || !name || !*name)
            return false;
        if (!names.insert(name).second)
            return false; // a repeated name would make the receiver's choice arbitrary
        char type = 0;
        const char* contents = nullptr;
        // The length test has to come before strchr, which also finds the closing zero and would
        // accept empty contents. It turns away containers too, such as "as", an array of strings.
        if (sd_bus_message_peek_type(signal, &type, &contents) <= 0 || type != 'v' || !contents ||
            std::strlen(contents) != 1 || !std::strchr("isbxd", contents[0]))
            return false;
        if (!ReadValue(signal, name, contents, message, &bytes))
            return false;
        // ReadValue has already left the variant; the entry must be left as well before the next
        // one can be entered.
        if (sd_bus_message_exit_container(signal) < 0)
            return false;
    }
    return sd_bus_message_exit_container(signal) >= 0;
}

} // namespace BroadcastCodec

// Unflattens arbitrary bytes as a message. Whatever is accepted must flatten back to the
// very same bytes and answer every lookup of its fields.
#include "platform/app/Message.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BMessage message;
    if (message.Unflatten(data, size) != B_OK) {
        // A refused input must leave the message empty, with no fields from a partly read buffer.
        if (!message.IsEmpty())
            std::abort();
        return 0;
    }
    std::vector<char> flat = message.Flatten();
    // Comparing the sizes first keeps memcmp from reading past the end of a shorter result.
    if (flat.size() != size || std::memcmp(flat.data(), data, size) != 0)
        std::abort();

    const char* name = nullptr;
    type_code type = 0;
    int32 count = 0;
    // With B_ANY_TYPE the index runs over the fields of every type, and the first failing GetInfo
    // ends the walk.
    for (int32 index = 0; message.GetInfo(B_ANY_TYPE, index, &name, &type, &count) == B_OK;
         ++index) {
        for (int32 value = 0; value < count; ++value) {
            const void* bytes = nullptr;
            ssize_t length = 0;
            if (message.FindData(name, type, value, &bytes, &length) != B_OK)
                std::abort();
            if (type == B_STRING_TYPE) {
                const char* text = nullptr;
                // The stored length counts the terminating zero, so "abc" must report 4. A zero
                // byte inside the string would make strlen come out shorter and abort here.
                if (message.FindString(name, value, &text) != B_OK ||
                    std::strlen(text) + 1 != size_t(length))
                    std::abort();
            } else if (type == B_MESSAGE_TYPE) {
                BMessage nested;
                if (message.FindMessage(name, value, &nested) != B_OK)
                    std::abort();
            }
        }
    }
    return 0;
}

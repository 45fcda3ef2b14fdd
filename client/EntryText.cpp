#include "client/EntryText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Eight hexadecimal digits and the terminator need nine bytes; the two more leave room
// for a caller that puts "0x" before the digits in place.
constexpr size_t kHexSize = 11;

bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

void ConvertEscapes(char* text)
{
    if (text == nullptr)
        return;
    char* out = text;
    const char* in = text;
    while (*in != '\0') {
        if (*in != '\\') {
            *out++ = *in++;
            continue;
        }
        char next = in[1];
        if (next == '\0') {
            *out++ = '\\';
            in++;
            break;
        }
        in += 2;
        switch (next) {
        case 'n':
            *out++ = '\n';
            break;
        case 'b':
            *out++ = '\b';
            break;
        case 'f':
            *out++ = '\f';
            break;
        case 'r':
            *out++ = '\r';
            break;
        case 't':
            *out++ = '\t';
            break;
        case '0':
            *out = '\0';
            return;
        case '"':
        case '\'':
        case '\\':
            *out++ = next;
            break;
        default:
            // The character goes whole: a UTF-8 character's continuation bytes with it,
            // so valid text stays valid.
            while (IsContinuationByte(*in))
                in++;
            *out++ = '\\';
            break;
        }
    }
    *out = '\0';
}

char* GetHex(int32 id)
{
    char* text = static_cast<char*>(std::malloc(kHexSize));
    if (text == nullptr)
        throw std::bad_alloc();
    std::snprintf(text, kHexSize, "%x", static_cast<unsigned>(uint32(id)));
    return text;
}

char* CopyStoredText(const void* data, size_t size)
{
    char* text = static_cast<char*>(std::malloc(size + 1));
    if (text == nullptr)
        throw std::bad_alloc();
    if (size > 0)
        std::memcpy(text, data, size);
    text[size] = '\0';
    return text;
}

bool HasCallerBuffer(const void* buffer, int32 length)
{
    return buffer != nullptr && length > 0;
}

void CopyCutText(char* buffer, int32 length, const char* text)
{
    size_t count = std::min(std::strlen(text), size_t(length) - 1);
    std::memcpy(buffer, text, count);
    buffer[count] = '\0';
}

void* CopyOutBlob(const void* data, uint32 size, void* dst, uint32 len)
{
    if (dst == nullptr || len == 0) {
        // A block of its own even for empty data, so null keeps meaning "none".
        dst = std::malloc(std::max<uint32>(size, 1));
        if (dst == nullptr)
            throw std::bad_alloc();
        len = size;
    }
    if (size > 0 && len > 0)
        std::memcpy(dst, data, std::min(size, len));
    return dst;
}

#pragma once

#include "platform/kernel/Types.h"

// Helpers for entry texts shared by the library and the client's fallbacks.

// Rewrites a text's backslash sequences in place: \n \b \f \r \t become their control
// characters, \0 ends the text, \" \' and \\ become the character itself, and a
// backslash before any other character stays while that character goes, all its bytes
// when it is a multi-byte UTF-8 character. A backslash at the very end of the text stays
// as it is. The text only shrinks.
void ConvertEscapes(char* text);

// A new malloc'd text with the ID in lower-case hexadecimal, without prefix or leading
// zeros ("2a" for 42, "80000000" for the first common entry).
char* GetHex(int32 id);

// A new malloc'd, terminated copy of a stored text of `size` bytes, which need not carry
// its own terminator: dictionaries are outside input.
char* CopyStoredText(const void* data, size_t size);

// True when a caller passed a buffer to fill; a null buffer or a length of zero or less
// asks for a new text instead.
bool HasCallerBuffer(const void* buffer, int32 length);

// Copies at most length - 1 bytes of a terminated text and a terminator into `buffer`,
// which has room for `length` (greater than 0) bytes. Cutting counts bytes.
void CopyCutText(char* buffer, int32 length, const char* text);

// Hands out a found resource of `size` bytes: into the caller's buffer `dst` of `len`
// bytes, the smaller of the two counts, or, without a buffer (null or `len` 0), into a new
// malloc'd block of `size` bytes. Returns where the data went.
void* CopyOutBlob(const void* data, uint32 size, void* dst, uint32 len);

#pragma once

#include "client/LookupTable.h"
#include "platform/kernel/Types.h"

class BResources;

// Binds the lookups of lumora.so at run time, or the built-in fallbacks when the library
// is missing or lacks any of the ten functions: never a mix of the two.
namespace LumoraBinding {

// The process-wide table as last bound: all null before the first lumora_init, valid after
// it. A binding is published whole, so a thread asking for texts while another binds sees
// the old table or the new one, never a mix; a table once handed out stays valid.
const LookupTable& Table();

// Fills the table afresh: a library installed since the last call is taken up. A
// library loaded once is not unloaded. Always returns 0.
status_t lumora_init();

// The image of lumora.so from the first of the three library folders that loads, or -1.
image_id hasSharedLib();

// A new resource map on the file of the image (program or add-on) whose code holds this
// client code: the built-in dictionary looked at first. The caller deletes it.
BResources* FindImageDictionary();

// A new malloc'd copy of resource (type, id) of the built-in dictionary, from the image's
// file, else the program's, with its size; null when neither has it.
void* FindBuiltInResource(type_code type, int32 id, size_t* size);

// 'LONG' `id` of the built-in dictionary, from the image's file, else the program's; false
// when neither has it.
bool ReadBuiltInInt32(int32 id, int32* value);

// The built-in dictionary's language code, from the image's file, else the program's;
// 0 when neither has one.
int32 GetAppID();

} // namespace LumoraBinding

#pragma once

#include "platform/kernel/Types.h"

#include <climits>

// Shared objects of the running program: loading add-ons by path, finding their symbols,
// and walking every image mapped into the process.

enum image_type : int32 {
    B_APP_IMAGE = 1,
    B_LIBRARY_IMAGE,
    B_ADD_ON_IMAGE,
};

enum : int32 {
    B_SYMBOL_TYPE_DATA = 1,
    B_SYMBOL_TYPE_TEXT = 2,
    B_SYMBOL_TYPE_ANY = 5,
};

struct image_info
{
    // The same image keeps its id for as long as it stays mapped; load_add_on returns it.
    image_id id = -1;
    image_type type = B_LIBRARY_IMAGE;
    // The absolute path of the image's file; the main program's is its real path.
    char name[PATH_MAX] = {};
    // The executable segment, and the writable one (null and 0 when the image has none).
    void* text = nullptr;
    int32 text_size = 0;
    void* data = nullptr;
    int32 data_size = 0;
};

// Loads a shared object with all its symbols bound at once. Returns an id greater than 0,
// or B_ENTRY_NOT_FOUND / B_BAD_IMAGE_ID when the file is missing or is no loadable object.
// Loading the same file twice gives the same id; each load needs its own unload.
image_id load_add_on(const char* path);

// Releases one load of an add-on. B_BAD_IMAGE_ID for an id that load_add_on did not give.
status_t unload_add_on(image_id image);

// Finds a symbol of a loaded add-on and stores its address in *location. Symbol type is
// B_SYMBOL_TYPE_TEXT, B_SYMBOL_TYPE_DATA or B_SYMBOL_TYPE_ANY (the linker's table does not
// tell them apart here). B_BAD_IMAGE_ID for an unknown image, B_MISSING_SYMBOL when absent.
status_t get_image_symbol(image_id image, const char* name, int32 symbolType, void** location);

// Walks the images of a team: team 0 (or the caller's process id) is the caller's own; any
// other team gives B_BAD_VALUE. *cookie starts at 0 and advances; after the last image the
// result is B_BAD_INDEX. Images without a file (the kernel's virtual object) are passed over.
status_t get_next_image_info(team_id team, int32* cookie, image_info* info);

#pragma once

#include "platform/tracker/RefFilter.h"

// The filter of every Open and Save panel of the editor: it lets every entry through, so
// that dictionaries of any file type can be opened.
class LumoraRefFilter : public BRefFilter {
public:
    bool Filter(const entry_ref* ref, BNode* node, struct stat* status,
                const char* mimeType) override;
};

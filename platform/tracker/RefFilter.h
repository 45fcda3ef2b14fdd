#pragma once

#include "platform/storage/EntryRef.h"

#include <sys/stat.h>

class BNode;

// Decides which entries a file panel lists: Filter answers true for each one to show.
class BRefFilter
{
public:
    virtual ~BRefFilter();
    virtual bool Filter(const entry_ref* ref, BNode* node, struct stat* status,
                        const char* mimeType) = 0;
};

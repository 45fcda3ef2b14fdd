/*
 * Accepts every entry without looking at any of its arguments.
 */
#include "editor/app/LumoraRefFilter.h"

bool LumoraRefFilter::Filter(const entry_ref*, BNode*, struct stat*, const char*)
{
    return true;
}

/*
 * Defines the virtual destructor through which a panel deletes its filter.
 */
#include "platform/tracker/RefFilter.h"

BRefFilter::~BRefFilter() = default;

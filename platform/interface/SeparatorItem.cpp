/*
 * Makes a menu item without a label whose Invoke always fails.
 */
#include "platform/interface/SeparatorItem.h"

#include "platform/kernel/Errors.h"

BSeparatorItem::BSeparatorItem() : BMenuItem("", nullptr)
{
}

status_t BSeparatorItem::Invoke()
{
    return B_NOT_ALLOWED;
}

#pragma once

#include "platform/interface/MenuItem.h"

// A line between groups of items; it is never marked, enabled or invoked.
class BSeparatorItem : public BMenuItem {
public:
    BSeparatorItem();

    void SetMarked(bool) override {}
    void SetEnabled(bool) override {}
    status_t Invoke() override;
};

#pragma once

#include "platform/interface/Menu.h"

// A menu that pops up from a field; by default a radio list that shows its choice.
class BPopUpMenu : public BMenu {
public:
    explicit BPopUpMenu(const char* title, bool radioMode = true, bool labelFromMarked = true,
                        menu_layout layout = B_ITEMS_IN_COLUMN);
    ~BPopUpMenu() override;
};

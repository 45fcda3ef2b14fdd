/*
 * Hands title and layout to the BMenu constructor, then applies both flags through inherited
 * setters.
 */
#include "platform/interface/PopUpMenu.h"

BPopUpMenu::BPopUpMenu(const char* title, bool radioMode, bool labelFromMarked,
                       menu_layout layout)
    : BMenu(title, layout)
{
    SetRadioMode(radioMode);
    SetLabelFromMarked(labelFromMarked);
}

BPopUpMenu::~BPopUpMenu() = default;

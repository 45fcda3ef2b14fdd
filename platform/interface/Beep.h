#pragma once

#include "platform/kernel/Errors.h"

// Rings the display's bell where it has one.
status_t beep();

#pragma once

#include "platform/kernel/Types.h"

#include <string>

// A short lower-case phrase for a status code, for error messages that name the system's reason.
std::string StatusText(status_t status);

#pragma once

#include "platform/kernel/Types.h"

#include <string>

// A short lower-case phrase for a status code, for the tools' error messages.
std::string StatusText(status_t status);

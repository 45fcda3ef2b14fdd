#pragma once

#include "platform/kernel/Types.h"

// Time in microseconds.

// A timeout that never expires.
constexpr bigtime_t B_INFINITE_TIMEOUT = INT64_MAX;

// Microseconds since an arbitrary fixed point (boot), never going backwards.
bigtime_t system_time();

// Sleeps for at least the given time, however often a signal interrupts the sleep.
// B_BAD_VALUE for a negative time.
status_t snooze(bigtime_t microseconds);

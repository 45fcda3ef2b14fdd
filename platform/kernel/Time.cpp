/*
 * Reads the monotonic clock in whole microseconds and sleeps with nanosleep, resuming after each
 * signal.
 */
#include "platform/kernel/Time.h"

#include "platform/kernel/Errors.h"

#include <cerrno>
#include <ctime>

bigtime_t system_time()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return bigtime_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

status_t snooze(bigtime_t microseconds)
{
    if (microseconds < 0)
        return B_BAD_VALUE;
    // 2500000 microseconds become 2 seconds and 500000000 nanoseconds, which keeps the second
    // field below one second as nanosleep demands.
    timespec remaining{time_t(microseconds / 1000000), long(microseconds % 1000000) * 1000};
    // An interrupted nanosleep writes the unslept rest back into the same struct, so the next
    // round sleeps only that.
    while (nanosleep(&remaining, &remaining) != 0) {
        if (errno != EINTR)
            return StatusFromErrno(errno);
    }
    return B_OK;
}

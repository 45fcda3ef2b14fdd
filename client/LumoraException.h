#pragma once

#include "platform/kernel/Types.h"

// What the client code throws: a four-character reason code.
class LumoraException {
public:
    explicit LumoraException(int32 reason) : fReason(reason) {}
    virtual ~LumoraException() = default;

    virtual int32 what() const { return fReason; }

    // An application dictionary of the requested language is required and missing.
    static constexpr int32 kNoApplicationDictionary = int32(FourCC("NOAP"));

private:
    int32 fReason;
};

#pragma once

#include "platform/kernel/Types.h"

// Message codes that the application kit itself sends or acts on.
enum : uint32 {
    // Asks a looper to quit: its QuitRequested decides, and a true answer quits it.
    B_QUIT_REQUESTED = FourCC("_QRQ"),
    // Files to open, as entry_refs in the field "refs".
    B_REFS_RECEIVED = FourCC("_RRC"),
    // The application has started and taken the files it was launched with.
    B_READY_TO_RUN = FourCC("_RTR"),
    // A panel was cancelled: a copy of its message with this code and the original code in
    // the int32 "old_what".
    B_CANCEL = FourCC("_CNC"),
};

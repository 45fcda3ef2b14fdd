#pragma once

#include "platform/kernel/Types.h"

// The entry IDs of the example's texts: its own in its dictionaries, the shared ones in
// the common dictionaries of every aware program.
namespace ExampleTexts {

constexpr int32 kTitle = 1;
constexpr int32 kGreeting = 2;
constexpr int32 kLanguageLabel = 3;
constexpr int32 kFileMenu = int32(0x80010000);
constexpr int32 kQuit = int32(0x8002000B);

} // namespace ExampleTexts

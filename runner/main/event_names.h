#pragma once
// Display names of events and keys, as error messages name them ("Create Event",
// "Key Press Event for <Tab> Key", ...). Each result is valid until the next call of the same
// routine: the texts are built in shared buffers on the main thread.

#include <cstdint>

namespace bw {
const char* Event_GetDisplayName(int32_t type, int32_t subtype);
}  // namespace bw

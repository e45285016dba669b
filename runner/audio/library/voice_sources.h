#pragma once
// The device sources behind the voice slots: slot i of the voice table always drives source
// names[i]. The array is made whole at start-up and again when the voice count changes, never
// grown in place, so a source id read from it stays valid until the next Audio_DeleteSources.
// Calls only the object layer below the library.
#include <cstdint>

namespace bw {
// Generates the source-name array of count device sources.
void Audio_CreateSources(int count);
// Deletes the sources of the source-name array and frees it.
void Audio_DeleteSources();

// The device source names of the voice slots.
const int32_t* Audio_SourceNames(int* count);
}  // namespace bw

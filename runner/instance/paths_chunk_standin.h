#pragma once
// Stand-in until runner/instance builds the paths' loading: the PATH chunk reader, which notes
// on the main console that the chunk was passed over.

#include <cstdint>

bool Paths_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image);

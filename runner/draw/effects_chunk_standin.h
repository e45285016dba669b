#pragma once
// Stand-in until runner/draw builds the reader of the filter and effect definitions (FEDS),
// which notes on the main console that the chunk was passed over.

#include <cstdint>

bool Effects_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image);

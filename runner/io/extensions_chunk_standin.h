#pragma once
// Stand-in until runner/io builds the extensions: the EXTN chunk reader, which notes on the main
// console that the chunk was passed over, and the extensions' start, which has none to start.

#include <cstdint>

bool Extensions_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image);
void Extensions_Initialise();

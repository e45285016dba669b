#pragma once
// Stand-in until runner/draw builds the fonts' loading: the FONT chunk reader, which notes on
// the main console that the chunk was passed over, and the distance-field font shaders made
// after the chunks, which are not made yet.

#include <cstdint>

bool Fonts_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image);
void Fonts_InitSdfShaders();

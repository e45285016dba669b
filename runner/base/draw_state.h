#pragma once
// The draw state every untextured shape, sprite and text draw reads: the draw colour with its
// alpha byte on top, the circle precision with its cosine and sine tables, and the default draw
// colour a game starts with. Main thread only.

#include <cstdint>

namespace bw {
// The draw colour takes the colour's low 24 bits under the current alpha byte; returns the word.
uint32_t Draw_SetColour(uint32_t colour);
// Alpha clamped to 0..1, its byte (truncated) replaces the draw colour's top byte.
uint32_t Draw_SetAlpha(float alpha);
// The draw colour word, alpha byte included.
uint32_t Draw_GetColour();
// The alpha byte / 255.
float Draw_GetAlpha();

// n below 4 becomes 4, above 64 becomes 64, else rounded down to a multiple of 4; the tables
// are rebuilt for it.
void Draw_SetCirclePrecision(int32_t n);
void Draw_InitCircleTables();
int32_t Draw_GetCirclePrecision();
// The alpha byte 0..255.
uint32_t Base_DrawGetAlphaByte();
// precision + 1 entries: cos and sin of 2kπ / precision, the last closing the circle.
const float* Base_DrawCircleCos();
const float* Base_DrawCircleSin();

// The colour a game starts with (opaque white unless the game data's options name another);
// setting it also sets the draw colour, as reading the options does.
void Base_DrawSetDefaultColour(uint32_t colour);
uint32_t Base_DrawGetDefaultColour();
// Preparing a game: the draw colour becomes the default colour, the alpha byte kept.
void Base_DrawApplyDefaultColour();
// End of a game: the default colour and an opaque alpha.
void Base_DrawResetColourAndAlpha();
}  // namespace bw

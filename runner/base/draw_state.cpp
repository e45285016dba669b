/*
 * Keeps the colour word and the circle tables that drawing code reads. Alpha is also held apart
 * from the colour, so a new colour takes on the alpha already in force. The tables are rewritten
 * in place, so pointers handed out earlier see the new precision's values.
 */
#include "runner/base/draw_state.h"

#include <cmath>

#include "runner/base/colour.h"

namespace bw {
namespace {

constexpr int32_t kMaxPrecision = 64;

uint32_t g_colour = 0xFF000000u;  // opaque black until a game sets its default
uint32_t g_defaultColour = 0xFFFFFFFFu;
uint32_t g_alphaByte = 255;
int32_t g_precision = 24;
// One entry more than the highest precision, since the closing point at index n is stored too.
float g_cos[kMaxPrecision + 1];
float g_sin[kMaxPrecision + 1];

void BuildTables(int32_t n) {
  g_precision = n;
  for (int32_t k = 0; k <= n; ++k) {
    const float angle = static_cast<float>(2 * k) * 3.14159274f / static_cast<float>(n);
    g_cos[k] = std::cos(angle);
    g_sin[k] = std::sin(angle);
  }
}

// Built before anything can draw, so a shape drawn ahead of start-up (tools, tests) is round.
const bool g_tablesBuilt = (BuildTables(24), true);

}  // namespace
}  // namespace bw

uint32_t bw::Draw_SetColour(uint32_t colour) {
  bw::g_colour = bw::Base_ColourWithAlpha(colour, bw::g_alphaByte);
  return bw::g_colour;
}

uint32_t bw::Draw_SetAlpha(float alpha) {
  bw::g_alphaByte = Base_AlphaToByte(alpha);
  bw::g_colour = bw::Base_ColourWithAlphaAlt(bw::g_colour, bw::g_alphaByte);
  return bw::g_colour;
}

uint32_t bw::Draw_GetColour() { return bw::g_colour; }
float bw::Draw_GetAlpha() { return static_cast<float>(bw::g_alphaByte) / 255.0f; }
uint32_t bw::Base_DrawGetAlphaByte() { return bw::g_alphaByte; }

void bw::Draw_SetCirclePrecision(int32_t n) {
  // For example, 30 becomes 28, so a quarter circle is a whole number of steps.
  if (n < 4) n = 4;
  else if (n > bw::kMaxPrecision) n = bw::kMaxPrecision;
  else n &= ~3;
  bw::BuildTables(n);
}

void bw::Draw_InitCircleTables() { bw::BuildTables(24); }
int32_t bw::Draw_GetCirclePrecision() { return bw::g_precision; }
const float* bw::Base_DrawCircleCos() { return bw::g_cos; }
const float* bw::Base_DrawCircleSin() { return bw::g_sin; }

void bw::Base_DrawSetDefaultColour(uint32_t colour) {
  bw::g_defaultColour = colour;
  // The word is stored whole, its top byte included, and the separate alpha byte stays as it was;
  // the next Draw_SetColour puts that byte back on top.
  bw::g_colour = colour;
}

uint32_t bw::Base_DrawGetDefaultColour() { return bw::g_defaultColour; }

void bw::Base_DrawApplyDefaultColour() { Draw_SetColour(bw::g_defaultColour); }

void bw::Base_DrawResetColourAndAlpha() {
  // Must come first, because Draw_SetColour reads the alpha byte.
  bw::g_alphaByte = 255;
  Draw_SetColour(bw::g_defaultColour);
}

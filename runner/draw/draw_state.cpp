/*
 * Keeps the current colour, alpha byte and circle tables in shared variables that the free
 * functions below read and write. Draw_SetColour and Draw_SetAlpha both rebuild g_colour from the
 * alpha byte, so alpha outlasts a colour change. Setting the precision refills the cosine and sine
 * tables at once.
 */
#include "runner/draw/draw_state.h"

#include <cmath>

#include "runner/draw/colour.h"

namespace bw::draw_state_detail {

constexpr int32_t kMaxPrecision = 64;

uint32_t g_colour = 0xFF000000u;  // opaque black until a game sets its default
uint32_t g_defaultColour = 0xFFFFFFFFu;
uint32_t g_alphaByte = 255;
int32_t g_precision = 24;
// The extra entry lets index n come back round to the start angle and close the circle. Both
// tables hold zeros until BuildTables first runs.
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

}  // namespace bw::draw_state_detail

namespace dsd = bw::draw_state_detail;

uint32_t Draw_SetColour(uint32_t colour) {
  dsd::g_colour = ColourWithAlpha(colour, dsd::g_alphaByte);
  return dsd::g_colour;
}

uint32_t Draw_SetAlpha(float alpha) {
  dsd::g_alphaByte = AlphaToByte(alpha);
  dsd::g_colour = ColourWithAlpha(dsd::g_colour, dsd::g_alphaByte);
  return dsd::g_colour;
}

uint32_t Draw_GetColour() { return dsd::g_colour; }
float Draw_GetAlpha() { return static_cast<float>(dsd::g_alphaByte) / 255.0f; }
uint32_t Draw_GetAlphaByte() { return dsd::g_alphaByte; }

void Draw_SetCirclePrecision(int32_t n) {
  // The result is a multiple of 4 from 4 to 64: 30 becomes 28, 100 becomes 64.
  if (n < 4) n = 4;
  else if (n > dsd::kMaxPrecision) n = dsd::kMaxPrecision;
  else n &= ~3;
  dsd::BuildTables(n);
}

void Draw_InitCircleTables() { dsd::BuildTables(24); }
int32_t Draw_GetCirclePrecision() { return dsd::g_precision; }
const float* Draw_CircleCos() { return dsd::g_cos; }
const float* Draw_CircleSin() { return dsd::g_sin; }

void Draw_SetDefaultColour(uint32_t colour) {
  dsd::g_defaultColour = colour;
  dsd::g_colour = colour;
}

uint32_t Draw_GetDefaultColour() { return dsd::g_defaultColour; }

void Draw_ApplyDefaultColour() { Draw_SetColour(dsd::g_defaultColour); }

void Draw_ResetColourAndAlpha() {
  // Must come first, because Draw_SetColour merges this byte into the colour.
  dsd::g_alphaByte = 255;
  Draw_SetColour(dsd::g_defaultColour);
}

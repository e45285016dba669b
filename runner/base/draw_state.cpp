#include "runner/base/draw_state.h"

#include <cmath>

#include "runner/base/colour.h"

namespace bw::draw_state_detail {

constexpr int32_t kMaxPrecision = 64;

uint32_t g_colour = 0xFF000000u;  // opaque black until a game sets its default
uint32_t g_defaultColour = 0xFFFFFFFFu;
uint32_t g_alphaByte = 255;
int32_t g_precision = 24;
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

}  // namespace bw::draw_state_detail

namespace draw_state_d = bw::draw_state_detail;

uint32_t Draw_SetColour(uint32_t colour) {
  draw_state_d::g_colour = ColourWithAlpha(colour, draw_state_d::g_alphaByte);
  return draw_state_d::g_colour;
}

uint32_t Draw_SetAlpha(float alpha) {
  draw_state_d::g_alphaByte = AlphaToByte(alpha);
  draw_state_d::g_colour = ColourWithAlphaAlt(draw_state_d::g_colour, draw_state_d::g_alphaByte);
  return draw_state_d::g_colour;
}

uint32_t Draw_GetColour() { return draw_state_d::g_colour; }
float Draw_GetAlpha() { return static_cast<float>(draw_state_d::g_alphaByte) / 255.0f; }
uint32_t bw::Draw_GetAlphaByte() { return draw_state_d::g_alphaByte; }

void Draw_SetCirclePrecision(int32_t n) {
  if (n < 4) n = 4;
  else if (n > draw_state_d::kMaxPrecision) n = draw_state_d::kMaxPrecision;
  else n &= ~3;
  draw_state_d::BuildTables(n);
}

void Draw_InitCircleTables() { draw_state_d::BuildTables(24); }
int32_t Draw_GetCirclePrecision() { return draw_state_d::g_precision; }
const float* bw::Draw_CircleCos() { return draw_state_d::g_cos; }
const float* bw::Draw_CircleSin() { return draw_state_d::g_sin; }

void bw::Draw_SetDefaultColour(uint32_t colour) {
  draw_state_d::g_defaultColour = colour;
  draw_state_d::g_colour = colour;
}

uint32_t bw::Draw_GetDefaultColour() { return draw_state_d::g_defaultColour; }

void bw::Draw_ApplyDefaultColour() { Draw_SetColour(draw_state_d::g_defaultColour); }

void bw::Draw_ResetColourAndAlpha() {
  draw_state_d::g_alphaByte = 255;
  Draw_SetColour(draw_state_d::g_defaultColour);
}

/*
 * Turns one colour and alpha into four corner words, with the alpha byte above the colour's low 24
 * bits. White is cached in a plain and a tagged set, while other colours overwrite one scratch
 * set.
 */
#include "runner/graphics/colour_corners.h"

#include <cmath>

namespace bw {
namespace {

bool g_cornerTags = false;
// The alpha the two white sets were last built for.
float g_whiteAlpha = 1.0f;
uint32_t g_white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
uint32_t g_whiteTagged[4] = {0xFFFEFFFEu, 0xFFFEFFFFu, 0xFFFFFFFEu, 0xFFFFFFFFu};
uint32_t g_scratch[4] = {};

uint32_t ColourCornersAlphaByte(float alpha) {
  // Compared as a float first: converting a huge or NaN product to an integer is undefined.
  const float a = alpha * 255.0f;
  // Written as a negated test so that NaN also gives 255.
  if (!(a < 256.0f)) return 255;
  if (a <= -1.0f) return 0;
  return static_cast<uint32_t>(static_cast<int32_t>(a) < 0 ? 0 : static_cast<int32_t>(a));
}

void Tag(uint32_t word, uint32_t out[4]) {
  // Clearing both tag bits first makes 0xFF336699 give 0xFF326698, 0xFF326699, 0xFF336698 and
  // 0xFF336699.
  const uint32_t base = word & ~0x10001u;
  out[0] = base;
  out[1] = base | 1u;
  out[2] = base | 0x10000u;
  out[3] = word | 0x10001u;
}

}  // namespace
}  // namespace bw

const uint32_t* bw::Draw_QuadColours(uint32_t colour, float alpha) {
  if ((colour & 0xFFFFFFu) == 0xFFFFFFu) {
    // Measured from the alpha last built for, so small steps add up until they pass 0.0001.
    if (std::fabs(static_cast<double>(alpha) - static_cast<double>(bw::g_whiteAlpha)) >
        static_cast<double>(0.0001f)) {
      const uint32_t w = bw::ColourCornersAlphaByte(alpha) << 24 | 0xFFFFFFu;
      for (uint32_t& c : bw::g_white) c = w;
      // Both sets are rebuilt together, so switching tags needs no rebuild.
      bw::Tag(w, bw::g_whiteTagged);
      bw::g_whiteAlpha = alpha;
    }
    return bw::g_cornerTags ? bw::g_whiteTagged : bw::g_white;
  }
  const uint32_t k = bw::ColourCornersAlphaByte(alpha) << 24 | (colour & 0xFFFFFFu);
  if (bw::g_cornerTags) {
    bw::Tag(k, bw::g_scratch);
  } else {
    for (uint32_t& c : bw::g_scratch) c = k;
  }
  return bw::g_scratch;
}

namespace bw {

void Graphics_DrawSetCornerTags(bool on) { g_cornerTags = on; }
bool Graphics_DrawCornerTags() { return g_cornerTags; }

}  // namespace bw

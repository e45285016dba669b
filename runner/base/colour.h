#pragma once
// Colour words and conversions.
//
// Colour word: red in bits 0-7, green 8-15, blue 16-23, and an alpha byte in bits 24-31 where an
// alpha travels with the colour (the draw colour, vertex colours). Scripts hold the low 24 bits.
// ColourHSV: hue, saturation and value on a 0..255 scale each; hue 255 stands for 360 degrees.

#include <cstdint>

struct ColourHSV {
  float hue = 0;
  float saturation = 0;
  float value = 0;

  // Each component clamped to 0..255.
  void Set(float h, float s, float v);
  uint32_t ToRGB() const;
};

namespace bw {
ColourHSV Colour_ToHSV(uint32_t colour);
// Per channel c1 × (1 - amount) + c2 × amount in single precision, rounded to nearest (half to
// even), keeping the low 8 bits: amounts outside 0..1 extrapolate and wrap. Alpha 0.
uint32_t Colour_Merge(uint32_t colour1, uint32_t colour2, float amount);
// The form the camera and drawing code call; the same rule.
inline uint32_t Base_ColourLerp(uint32_t a, uint32_t b, float t) { return bw::Colour_Merge(a, b, t); }
// The form the health bar and the room code call; the same rule.
inline uint32_t Colour_MergeAlt(uint32_t colour1, uint32_t colour2, float amount) {
  return bw::Colour_Merge(colour1, colour2, amount);
}

// alphaByte << 24 over the colour's low 24 bits.
inline uint32_t Base_ColourWithAlpha(uint32_t colour, uint32_t alphaByte) {
  return alphaByte << 24 | (colour & 0xFFFFFFu);
}
// The form the alpha setter and the room code call; one rule, one body.
inline uint32_t Base_ColourWithAlphaAlt(uint32_t colour, uint32_t alphaByte) {
  return Base_ColourWithAlpha(colour, alphaByte);
}
// Alpha 0..1 (clamped) as a byte, truncated toward zero.
uint32_t Base_AlphaToByte(float alpha);
// The three components masked to a byte each.
uint32_t Colour_MakeRGB(int32_t red, int32_t green, int32_t blue);
// blue << 16 + green × 256 + red in 32-bit arithmetic, nothing masked: red 300 overflows into
// green, as scripts that build colours this way expect.
int32_t Direct_make_colour_rgb(int32_t red, int32_t green, int32_t blue);
inline uint32_t Colour_GetRed(uint32_t colour) { return colour & 0xFFu; }
inline uint32_t Colour_GetGreen(uint32_t colour) { return (colour >> 8) & 0xFFu; }
inline uint32_t Colour_GetBlue(uint32_t colour) { return (colour >> 16) & 0xFFu; }
// Per channel c1 × c2 / 255, truncated.
uint32_t Colour_Multiply(uint32_t colour1, uint32_t colour2);
// Bytes 0, 1, 2 get third, second, first.
void Colour_PackBytes(uint8_t out[3], uint8_t first, uint8_t second, uint8_t third);
// byte 0 << 16 | byte 1 << 8 | byte 2.
uint32_t Colour_FromBytes(const uint8_t bytes[3]);
}  // namespace bw

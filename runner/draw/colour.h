#pragma once
// Colour words and conversions, and the device rectangles the drawing code sets.
//
// Colour word: 24 bits, red in the low byte, green in the middle byte, blue in the high byte.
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

ColourHSV Colour_ToHSV(uint32_t colour);
// Per channel c1 × (1 - amount) + c2 × amount, rounded to nearest (half to even).
uint32_t Colour_Merge(uint32_t colour1, uint32_t colour2, double amount);
// Per channel c1 × c2 / 255, truncated.
uint32_t Colour_Multiply(uint32_t colour1, uint32_t colour2);
// Bytes 0, 1, 2 get third, second, first.
void Colour_PackBytes(uint8_t out[3], uint8_t first, uint8_t second, uint8_t third);
// byte 0 << 16 | byte 1 << 8 | byte 2.
uint32_t Colour_FromBytes(const uint8_t bytes[3]);

// Flushes the pending vertex batch and reads a rectangle of the back buffer; false (with null
// pixels) when the device cannot read it. The caller frees the pixels with BW_FREE.
bool Screen_ReadRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t** pixels,
                     int32_t* format);
bool Surface_IsFormatSupported(int32_t surfaceFormat);
void Graphics_SetScissor(int32_t x, int32_t y, int32_t w, int32_t h);
void Graphics_SetViewport(int32_t x, int32_t y, int32_t w, int32_t h);

namespace bw {

struct DeviceRect {
  int32_t x, y, w, h;
};
// The last viewport and scissor rectangle set, read back by the GPU state code.
DeviceRect Graphics_LastViewport();
DeviceRect Graphics_LastScissor();

}  // namespace bw

#include "runner/draw/colour.h"

#include <gtest/gtest.h>

#include "runner/graphics/graphics_device.h"
#include "runner/graphics/vertex_batch.h"

namespace {

struct HsvCase {
  uint32_t colour;
  float hue, saturation, value;
};

TEST(ColourToHSV, PrimaryAndGreyColours) {
  const HsvCase cases[] = {
      {0x0000ff, 0, 255, 255},      // red
      {0x00ff00, 85, 255, 255},     // green: 120 degrees
      {0xff0000, 170, 255, 255},    // blue: 240 degrees
      {0x808080, 0, 0, 128},        // grey has no hue or saturation
      {0x000000, 0, 0, 0},
  };
  for (const HsvCase& c : cases) {
    const ColourHSV hsv = Colour_ToHSV(c.colour);
    EXPECT_NEAR(hsv.hue, c.hue, 1e-3) << std::hex << c.colour;
    EXPECT_NEAR(hsv.saturation, c.saturation, 1e-3) << std::hex << c.colour;
    EXPECT_NEAR(hsv.value, c.value, 1e-3) << std::hex << c.colour;
  }
}

TEST(ColourHSVToRGB, HueWrapsAndRoundTrips) {
  ColourHSV hsv;
  hsv.Set(255, 255, 255);  // hue 255 is 360 degrees: red again
  EXPECT_EQ(hsv.ToRGB(), 0x0000ffu);
  hsv.Set(300, -4, 100);  // clamped: hue 255, no saturation -> grey of the value
  EXPECT_EQ(hsv.hue, 255.0f);
  EXPECT_EQ(hsv.saturation, 0.0f);
  EXPECT_EQ(hsv.ToRGB(), 0x646464u);
  for (uint32_t c : {0x0000ffu, 0x00ff00u, 0xff0000u, 0x00ffffu, 0xff00ffu, 0x336699u})
    EXPECT_EQ(Colour_ToHSV(c).ToRGB(), c) << std::hex << c;
}

TEST(ColourMix, MergeRoundsHalfToEvenAndMultiplyTruncates) {
  EXPECT_EQ(Colour_Merge(0x000000, 0xffffff, 0.5), 0x808080u);  // 127.5 -> 128
  EXPECT_EQ(Colour_Merge(0x000000, 0x010101, 0.5), 0x000000u);  // 0.5 -> 0
  EXPECT_EQ(Colour_Merge(0x0000ff, 0xff0000, 0.0), 0x0000ffu);
  EXPECT_EQ(Colour_Multiply(0xffffff, 0x8040c0), 0x8040c0u);
  EXPECT_EQ(Colour_Multiply(0x808080, 0x808080), 0x404040u);  // 128 * 128 / 255 = 64.25
}

TEST(ColourBytes, PackReversesAndFromBytesReadsBigEndian) {
  uint8_t bytes[3];
  Colour_PackBytes(bytes, 1, 2, 3);
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ(bytes[2], 1);
  EXPECT_EQ(Colour_FromBytes(bytes), 0x030201u);
}

TEST(DeviceRects, ViewportAlsoSetsAndRemembersTheScissor) {
  Graphics_SetViewport(10, 20, 300, 200);
  EXPECT_EQ(bw::Device_Viewport().w, 300);
  EXPECT_EQ(bw::Device_Viewport().y, 20);
  EXPECT_EQ(bw::Device_Scissor().x + bw::Device_Scissor().w, 310);  // right = x + w
  EXPECT_EQ(bw::Device_Scissor().y + bw::Device_Scissor().h, 220);
  EXPECT_EQ(bw::Graphics_LastScissor().w, 300);
  EXPECT_EQ(bw::Graphics_LastViewport().y, 20);
  Graphics_SetScissor(1, 2, 3, 4);
  EXPECT_EQ(bw::Graphics_LastViewport().x, 10);
  EXPECT_EQ(bw::Graphics_LastScissor().h, 4);
  EXPECT_EQ(bw::Device_Scissor().h, 4);
}

TEST(SurfaceFormats, WithoutDeviceOnlyTheFixedSetIsSupported) {
  for (int f = 0; f < 20; ++f) {
    const bool expected = f == 6 || f == 9 || f == 10 || (f >= 12 && f <= 15);
    EXPECT_EQ(Surface_IsFormatSupported(f), expected) << f;
  }
}

TEST(ScreenRead, FlushesTheBatchAndFailsWithoutDevice) {
  const int32_t flushes = bw::VertexBatch_FlushCount();
  uint32_t* pixels = reinterpret_cast<uint32_t*>(1);
  int32_t format = -1;
  EXPECT_FALSE(Screen_ReadRect(0, 0, 4, 4, &pixels, &format));
  EXPECT_EQ(pixels, nullptr);
  EXPECT_EQ(bw::VertexBatch_FlushCount(), flushes + 1);
}

}  // namespace

/*
 * Checks colour conversion, blending and packing, the remembered device rectangles, and the calls
 * that must cope without a device. The same colour rules are tested twice, once on the engine
 * functions and once through the script built-ins, because the two differ in places such as
 * masking. The rectangles, the flush count and the corner-tag switch outlive a single test, so
 * tests set them first, compare differences or put them back.
 */
#include "runner/base/colour.h"
#include "runner/graphics/device_rects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runner/draw/colour_builtins.h"
#include "runner/graphics/colour_corners.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/vertex_batch.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"

namespace {

// One colour word, red in the low byte, with the components expected on the 0..255 scale.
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
    const ColourHSV hsv = bw::Colour_ToHSV(c.colour);
    // The components are floats, so a small tolerance is allowed; the colour is printed in hex to
    // tell which case failed.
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
  // With no saturation each channel equals the value: 100 is 0x64.
  EXPECT_EQ(hsv.ToRGB(), 0x646464u);
  // The round trip must be exact, with no tolerance. 0x336699 has three different channels, so it
  // also tests a hue between the primaries and a partial saturation.
  for (uint32_t c : {0x0000ffu, 0x00ff00u, 0xff0000u, 0x00ffffu, 0xff00ffu, 0x336699u})
    EXPECT_EQ(bw::Colour_ToHSV(c).ToRGB(), c) << std::hex << c;
}

TEST(ColourMix, MergeRoundsHalfToEvenAndMultiplyTruncates) {
  EXPECT_EQ(bw::Colour_Merge(0x000000, 0xffffff, 0.5), 0x808080u);  // 127.5 -> 128
  EXPECT_EQ(bw::Colour_Merge(0x000000, 0x010101, 0.5), 0x000000u);  // 0.5 -> 0
  EXPECT_EQ(bw::Colour_Merge(0x000000, 0x030305, 0.5), 0x020202u);  // 1.5 -> 2, 2.5 -> 2
  // An amount below 0 extrapolates the other way, and a negative channel keeps its low byte: -2 is
  // stored as 0xFE.
  EXPECT_EQ(bw::Colour_Merge(0x000000, 0x030301, -0.5), 0xfefe00u);  // -1.5 -> -2, -0.5 -> -0
  EXPECT_EQ(bw::Colour_Merge(0x0000ff, 0xff0000, 0.0), 0x0000ffu);
  EXPECT_EQ(bw::Colour_Merge(0x000000, 0x0000ff, 2.0f), 0x0000feu) << "extrapolates and wraps: 510 & 0xFF";
  EXPECT_EQ(bw::Colour_Merge(0x0000ff, 0x000000, NAN), 0u) << "no amount, no channel";
  // White is the identity: 255 × c / 255 gives c back.
  EXPECT_EQ(bw::Colour_Multiply(0xffffff, 0x8040c0), 0x8040c0u);
  EXPECT_EQ(bw::Colour_Multiply(0x808080, 0x808080), 0x404040u);  // 128 * 128 / 255 = 64.25
}

TEST(ColourBytes, PackReversesAndFromBytesReadsBigEndian) {
  uint8_t bytes[3];
  // The bytes become 3, 2, 1. Reading them back puts byte 0 on top, so the first component ends in
  // the low byte, where a colour word has its red.
  bw::Colour_PackBytes(bytes, 1, 2, 3);
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ(bytes[2], 1);
  EXPECT_EQ(bw::Colour_FromBytes(bytes), 0x030201u);
}

TEST(DeviceRects, ViewportAlsoSetsAndRemembersTheScissor) {
  bw::Graphics_SetViewport(10, 20, 300, 200);
  EXPECT_EQ(bw::Graphics_DeviceViewport().w, 300);
  EXPECT_EQ(bw::Graphics_DeviceViewport().y, 20);
  EXPECT_EQ(bw::Graphics_DeviceScissor().x + bw::Graphics_DeviceScissor().w, 310);  // right = x + w
  EXPECT_EQ(bw::Graphics_DeviceScissor().y + bw::Graphics_DeviceScissor().h, 220);
  EXPECT_EQ(bw::Graphics_LastScissor().w, 300);
  EXPECT_EQ(bw::Graphics_LastViewport().y, 20);
  // Setting the scissor alone must leave the remembered viewport as it was, though setting the
  // viewport changes both.
  bw::Graphics_SetScissor(1, 2, 3, 4);
  EXPECT_EQ(bw::Graphics_LastViewport().x, 10);
  EXPECT_EQ(bw::Graphics_LastScissor().h, 4);
  EXPECT_EQ(bw::Graphics_DeviceScissor().h, 4);
}

TEST(SurfaceFormats, WithoutDeviceOnlyTheFixedSetIsSupported) {
  for (int f = 0; f < 20; ++f) {
    // Seven of the twenty formats tried are expected: 6, 9, 10 and 12 to 15, with 11 a gap between
    // them.
    const bool expected = f == 6 || f == 9 || f == 10 || (f >= 12 && f <= 15);
    EXPECT_EQ(bw::Surface_IsFormatSupported(f), expected) << f;
  }
}

TEST(ScreenRead, FlushesTheBatchAndFailsWithoutDevice) {
  // The count runs on across tests, so only the difference is compared.
  const int32_t flushes = bw::Graphics_VertexBatchFlushCount();
  // A pointer that is not null and is never read through: the null check below then proves that
  // the failing call wrote to it.
  uint32_t* pixels = reinterpret_cast<uint32_t*>(1);
  int32_t format = -1;
  EXPECT_FALSE(bw::Screen_ReadRect(0, 0, 4, 4, &pixels, &format));
  EXPECT_EQ(pixels, nullptr);
  // The flush is counted even though the read failed, so it cannot depend on the device being
  // there.
  EXPECT_EQ(bw::Graphics_VertexBatchFlushCount(), flushes + 1);
}

using bw::testing_io::Call;
using bw::testing_io::Num;

TEST(ColourBuiltins, TakeApartMakeAndMergeAsScriptsSeeThem) {
  struct Case {
    BuiltinRoutine routine;
    // Doubles, because scripts pass numbers as reals; each is wrapped in an RValue before the
    // call.
    std::vector<double> args;
    double result;
  };
  const Case cases[] = {
      {bw::F_colour_get_red, {0x123456}, 0x56},
      {bw::F_colour_get_green, {0x123456}, 0x34},
      {bw::F_colour_get_blue, {0x123456}, 0x12},
      {bw::F_colour_get_red, {300.7}, 44},  // read as the integer 300
      {bw::F_colour_get_hue, {0x00FF00}, 85},
      {bw::F_colour_get_hue, {0xFF0000}, 170},
      {bw::F_colour_get_saturation, {0x808080}, 0},
      {bw::F_colour_get_value, {0x000000}, 0},
      {bw::F_colour_get_value, {0x0000FF}, 255},
      {bw::F_make_colour_rgb, {300, 0, 0}, 300},  // red overflows into green
      {bw::F_make_colour_rgb, {-1, 0, 0}, -1},    // nothing masked
      {bw::F_make_colour_rgb, {0x56, 0x34, 0x12}, 0x123456},
      {bw::F_make_colour_hsv, {0, 255, 255}, 0x0000FF},
      {bw::F_make_colour_hsv, {255, 255, 255}, 0x0000FF},  // 360 degrees wraps to red
      {bw::F_make_colour_hsv, {300, -5, 128}, 0x808080},   // clamped: no saturation
      {bw::F_merge_colour, {0x000000, 0xFFFFFF, 0.5}, 0x808080},
      {bw::F_merge_colour, {0, 0xFF, 2}, 254},
  };
  for (const Case& c : cases) {
    std::vector<RValue> args;
    for (double a : c.args) args.push_back(Num(a));
    // Compared exactly, which works because each expected result is a whole number that a double
    // holds without loss.
    EXPECT_EQ(Call(c.routine, args).real(), c.result) << c.args[0];
  }
  EXPECT_EQ(bw::Direct_make_colour_rgb(300, 0, 0), 300);
  // 300 & 0xFF is 0x2C, -1 gives 0xFF and blue stays 0x12. The direct form above adds the same 300
  // unmasked.
  EXPECT_EQ(bw::Colour_MakeRGB(300, -1, 0x12), 0x12FF2Cu) << "the engine form masks each byte";
}

TEST(ColourAlpha, AlphaBytesAreClampedAndTruncated) {
  EXPECT_EQ(bw::Base_AlphaToByte(1.5f), 255u);
  EXPECT_EQ(bw::Base_AlphaToByte(-0.2f), 0u);
  // 0.5 × 255 is 127.5, cut to 127 and not rounded up.
  EXPECT_EQ(bw::Base_AlphaToByte(0.5f), 127u);
  EXPECT_EQ(bw::Base_AlphaToByte(NAN), 0u);
  // The alpha byte already there, 0xAB, is replaced and not combined with the new one.
  EXPECT_EQ(bw::Base_ColourWithAlpha(0xAB123456u, 0x7F), 0x7F123456u);
}

TEST(QuadColours, WhiteIsCachedAndCornersAreTaggedWhenAsked) {
  struct Case {
    uint32_t colour;
    float alpha;
    bool tags;
    // With tags on, the corner's number replaces two bits of the colour: its low bit goes to bit 0
    // and its high bit to bit 16. So 0x123456 ends in 57 at corner 1 and turns 0x12 into 0x13 at
    // corner 2.
    uint32_t corners[4];
  };
  // The order matters: full white comes before half-transparent white, so corners kept from an
  // earlier colour or alpha would fail a later case.
  const Case cases[] = {
      {0xFFFFFFFFu, 1, false, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}},
      {0xFFFFFF, 1, true, {0xFFFEFFFEu, 0xFFFEFFFFu, 0xFFFFFFFEu, 0xFFFFFFFFu}},
      {0x123456, 0.5f, false, {0x7F123456u, 0x7F123456u, 0x7F123456u, 0x7F123456u}},
      {0x123456, 0.5f, true, {0x7F123456u, 0x7F123457u, 0x7F133456u, 0x7F133457u}},
      {0xFFFFFF, 0.5f, false, {0x7FFFFFFFu, 0x7FFFFFFFu, 0x7FFFFFFFu, 0x7FFFFFFFu}},  // rebuilt
      {0xFFFFFF, 1.5f, false, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}},
      {0x0000FF, -0.2f, false, {0x000000FFu, 0x000000FFu, 0x000000FFu, 0x000000FFu}},
  };
  for (const Case& c : cases) {
    // Set before the colours are asked for, since the switch decides how the corners are built.
    bw::Graphics_DrawSetCornerTags(c.tags);
    const uint32_t* got = bw::Draw_QuadColours(c.colour, c.alpha);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], c.corners[i]) << std::hex << c.colour << " corner " << i;
  }
  // The switch outlives this test, so it is left off for whatever runs next.
  bw::Graphics_DrawSetCornerTags(false);
}

}  // namespace

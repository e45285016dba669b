// The capture ring (one byte always free, wrapping), the packet conversion to 16 kHz mono, and
// opening an unknown device.

#include "runner/audio/mixer/capture_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/device_open.h"

namespace bw {
namespace {

TEST(CaptureRingBufferTest, KeepsOneByteFreeAndWrapsAround) {
  CaptureRingBuffer ring(8);
  const uint8_t in[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(ring.Write(in, 10), 7);  // at most capacity - 1
  EXPECT_EQ(ring.Readable(), 7);
  uint8_t out[10] = {};
  EXPECT_EQ(ring.Read(out, 5), 5);
  EXPECT_EQ(std::memcmp(out, in, 5), 0);
  EXPECT_EQ(ring.Write(in, 4), 4);  // wraps past the end of the block
  EXPECT_EQ(ring.Read(out, 10), 6);
  const uint8_t expected[] = {6, 7, 1, 2, 3, 4};
  EXPECT_EQ(std::memcmp(out, expected, 6), 0);
  EXPECT_EQ(ring.Readable(), 0);
}

TEST(CaptureConversionTest, PacketsBecomeSixteenKilohertzMono) {
  std::vector<float> mono48(480);
  for (int i = 0; i < 480; ++i) mono48[i] = i / 1000.0f;
  std::vector<int16_t> out(2048);
  // 48 kHz float: step 3 frames, 480 frames give 160 samples.
  ASSERT_EQ(Audio_CaptureConvertPacket(mono48.data(), 480, 1, 32, 48000, out.data(), 2048), 160);
  EXPECT_EQ(out[1], static_cast<int16_t>(0.003f * 32767));
  EXPECT_EQ(out[159], static_cast<int16_t>(0.477f * 32767));
  // 16 kHz float: one for one.
  EXPECT_EQ(Audio_CaptureConvertPacket(mono48.data(), 160, 1, 32, 16000, out.data(), 2048), 160);
  // Stereo float is averaged.
  const float stereo[] = {0.5f, -0.25f};
  ASSERT_EQ(Audio_CaptureConvertPacket(stereo, 1, 2, 32, 16000, out.data(), 2048), 1);
  EXPECT_EQ(out[0], static_cast<int16_t>((0.5f * 32767 + -0.25f * 32767) * 0.5f));
  // 16-bit mono is copied whatever its rate.
  const int16_t pcm[] = {100, -200, 300};
  ASSERT_EQ(Audio_CaptureConvertPacket(pcm, 3, 1, 16, 44100, out.data(), 2048), 3);
  EXPECT_EQ(out[1], -200);
  // Float samples past full scale are held at it, and NaN is silence.
  const struct {
    float in[2];
    int channels;
    int16_t out;
  } loud[] = {
      {{1.5f, 0}, 1, 32767},     {{-2.0f, 0}, 1, -32767},   {{3.0f, 2.0f}, 2, 32767},
      {{-1.5f, -1.5f}, 2, -32767}, {{NAN, 0}, 1, 0},         {{-0.5f, 0}, 1, -16383},
  };
  for (const auto& c : loud) {
    SCOPED_TRACE(c.in[0]);
    ASSERT_EQ(Audio_CaptureConvertPacket(c.in, 1, c.channels, 32, 16000, out.data(), 2048), 1);
    EXPECT_EQ(out[0], c.out);
  }
  // Other formats, and packets that would overflow the block, give nothing.
  EXPECT_EQ(Audio_CaptureConvertPacket(pcm, 3, 2, 16, 16000, out.data(), 2048), -1);
  EXPECT_EQ(Audio_CaptureConvertPacket(mono48.data(), 480, 1, 32, 8000, out.data(), 512), -1);
}

TEST(CaptureDeviceTest, UnknownNamesOpenNothingAndTheListIsTerminated) {
  const char* list = Audio_VxalcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
  ASSERT_NE(list, nullptr);
  size_t used = 0;
  while (list[used]) used += std::strlen(list + used) + 1;
  EXPECT_LT(used, 1024u);
  EXPECT_EQ(Audio_VxalcCaptureOpenDevice("no such microphone", 16000, AL_FORMAT_MONO16, 32000), nullptr);
  EXPECT_TRUE(Audio_VxalcCaptureCloseDevice(nullptr));
}

}  // namespace
}  // namespace bw

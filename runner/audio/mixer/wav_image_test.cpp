// WAVE images: PCM images become buffers that refer to the image, damaged or unsupported ones fail
// without a buffer.

#include "runner/audio/mixer/wav_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/fixtures/runner/audio/mixer/audio_test_fixture.h"
#include "runner/audio/mixer/wav_writer.h"

namespace bw {
namespace {

using WavImageTest = AudioContextTest;

TEST_F(WavImageTest, LoadsPcmImagesIntoBuffersThatReferToTheImage) {
  const std::vector<uint8_t> pcm = {1, 2, 3, 4, 5, 6, 7, 8};
  struct Case {
    std::vector<uint8_t> image;
    int format;
    uint32_t length;
  } cases[] = {
      {WavWriter::Image({{"fmt ", WavWriter::Fmt(1, 1, 22050, 16)}, {"data", pcm}}),
       AL_FORMAT_MONO16, 4},
      // A list chunk (odd size, padded) before the format, and an 18-byte format chunk.
      {WavWriter::Image({{"LIST", {1, 2, 3}}, {"fmt ", WavWriter::Fmt(1, 2, 8000, 8, 1)},
                         {"data", pcm}}),
       AL_FORMAT_STEREO8, 4},
      {WavWriter::Image({{"fmt ", WavWriter::Fmt(1, 2, 44100, 16)}, {"data", pcm}}),
       AL_FORMAT_STEREO16, 2},
  };
  for (Case& c : cases) {
    const int32_t id = WavImage_ToBuffer(c.image.data(), c.image.size());
    ASSERT_NE(id, 0);
    ALbuffer* b = Audio_ALFindBuffer(id);
    EXPECT_EQ(b->format, c.format);
    EXPECT_EQ(b->length, c.length);
    EXPECT_EQ(std::memcmp(b->data, pcm.data(), pcm.size()), 0);
    EXPECT_GE(static_cast<const uint8_t*>(b->data), c.image.data());
    EXPECT_LT(static_cast<const uint8_t*>(b->data), c.image.data() + c.image.size());
  }
}

TEST_F(WavImageTest, DamagedOrUnsupportedImagesFailWithoutABuffer) {
  const std::vector<uint8_t> pcm = {1, 2, 3, 4};
  std::vector<uint8_t> good =
      WavWriter::Image({{"fmt ", WavWriter::Fmt(1, 1, 22050, 16)}, {"data", pcm}});
  std::vector<uint8_t> overlong = good;
  overlong[overlong.size() - pcm.size() - 4] = 0xFF;  // data size past the end
  std::vector<uint8_t> huge = good;
  for (int i = 0; i < 4; ++i) huge[16 + i] = 0xFF;  // format chunk size 4 GiB
  std::vector<uint8_t> not_wave = good;
  not_wave[8] = 'X';
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
      {"float format", WavWriter::Image({{"fmt ", WavWriter::Fmt(3, 1, 22050, 32)}, {"data", pcm}})},
      {"24-bit", WavWriter::Image({{"fmt ", WavWriter::Fmt(1, 1, 22050, 24)}, {"data", {1, 2, 3}}})},
      {"4 channels", WavWriter::Image({{"fmt ", WavWriter::Fmt(1, 4, 22050, 16)}, {"data", pcm}})},
      {"data before fmt", WavWriter::Image({{"data", pcm}, {"fmt ", WavWriter::Fmt(1, 1, 8000, 8)}})},
      {"short fmt", WavWriter::Image({{"fmt ", {1, 0, 1, 0}}, {"data", pcm}})},
      {"no data", WavWriter::Image({{"fmt ", WavWriter::Fmt(1, 1, 8000, 8)}})},
      {"odd data for 16-bit", WavWriter::Image({{"fmt ", WavWriter::Fmt(1, 1, 8000, 16)}, {"data", {1, 2, 3}}})},
      {"data past the end", overlong},
      {"chunk size near 4 GiB", huge},
      {"not WAVE", not_wave},
      {"3 bytes", {'R', 'I', 'F'}},
      {"empty", {}},
  };
  for (const auto& [name, image] : cases) {
    EXPECT_EQ(WavImage_ToBuffer(image.data(), image.size()), 0) << name;
    EXPECT_EQ(Audio_VxalGetError(), AL_NO_ERROR) << name;  // a failed fill leaves no pending error
  }
  // Every prefix of a good image fails cleanly.
  for (size_t n = 0; n < good.size(); ++n)
    EXPECT_EQ(WavImage_ToBuffer(good.data(), n), 0) << n;
  EXPECT_NE(WavImage_ToBuffer(good.data(), good.size()), 0);
  // No buffer is left behind by the failures: only the good image's.
  int count = 0;
  for (ALbuffer* b = context_->first_buffer; b; b = b->next) ++count;
  EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace bw

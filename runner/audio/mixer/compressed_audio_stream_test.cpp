// Vorbis streams on images the media library's encoder makes: the whole decode against the encoded
// signal, loops joined in small buffers, short sounds looping whole, seeking after the end, clipped
// loop points, damaged images, and file streams through the file routines.

#include "runner/audio/mixer/compressed_audio_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "runner/audio/mixer/vxal_hooks.h"
#include "runner/audio/mixer/ogg_vorbis_writer.h"
#include "runner/audio/mixer/pcm_buffer.h"

namespace bw {
namespace {

constexpr int kRate = 22050;

// A 441 Hz tone, left and right at different levels so a channel swap shows.
std::vector<float> Tone(int frames, int channels) {
  std::vector<float> pcm(size_t(frames) * channels);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      pcm[size_t(i) * channels + c] =
          (c == 0 ? 0.5f : 0.25f) * std::sin(2.0 * M_PI * 441.0 * i / kRate);
  return pcm;
}

class VorbisStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = Tone(kRate, 2);  // one second
    image_ = Audio_OggVorbisEncode(source_, 2, kRate);
    ASSERT_FALSE(image_.empty()) << "the media library has no Vorbis encoder";
  }
  std::vector<float> source_;
  std::vector<uint8_t> image_;
};

TEST_F(VorbisStreamTest, WholeDecodeMatchesTheEncodedSignal) {
  StreamInfo info;
  ASSERT_TRUE(Vorbis_ReadMemoryInfo(image_.data(), int64_t(image_.size()), &info));
  EXPECT_EQ(info.sample_rate, kRate);
  EXPECT_EQ(info.channels, 2);
  EXPECT_NEAR(info.duration, 1.0, 0.01);

  PcmBuffer* pcm = Vorbis_DecodeMemory(image_.data(), int64_t(image_.size()));
  ASSERT_NE(pcm, nullptr);
  const auto* s = reinterpret_cast<const int16_t*>(pcm->Data());
  const int64_t frames = pcm->Used() / 4;
  EXPECT_NEAR(double(frames), double(kRate), 64);
  double error = 0;
  for (int64_t i = 1000; i < frames - 1000; ++i)
    for (int c = 0; c < 2; ++c)
      error = std::max(error, std::fabs(s[i * 2 + c] / 32768.0 - source_[size_t(i) * 2 + c]));
  EXPECT_LT(error, 0.02);
  bw::Audio_Hooks().allocator.release(pcm->Data());
  delete pcm;
}

TEST_F(VorbisStreamTest, SmallBufferDecodeWithALoopJoinsAtTheLoopStart) {
  PcmBuffer* whole = Vorbis_DecodeMemory(image_.data(), int64_t(image_.size()));
  ASSERT_NE(whole, nullptr);
  const auto* ref = reinterpret_cast<const int16_t*>(whole->Data());

  VorbisMemoryStream stream(image_.data(), int64_t(image_.size()));
  stream.Open();
  ASSERT_EQ(stream.GetState(), kStreamOpen);
  stream.SetLooping(true);
  stream.SetLoopEnd(0.5);
  stream.SetLoopStart(0.25);
  const int64_t loop_start = stream.loop_start, loop_end = stream.loop_end;
  EXPECT_EQ(loop_end, kRate / 2);
  EXPECT_EQ(loop_start, kRate / 4);

  // Decode 2,000 frames of output past the loop end in 4,000-byte buffers; every frame must be
  // the reference frame the loop maps it to.
  std::vector<uint8_t> block(4000);
  int64_t out_frame = 0, joins = 0;
  while (out_frame < loop_end + 2000) {
    PcmBuffer buffer(block.data(), int64_t(block.size()), -1);
    stream.Decode(&buffer);
    ASSERT_EQ(stream.GetState(), kStreamOpen);
    const auto* s = reinterpret_cast<const int16_t*>(block.data());
    for (int64_t i = 0; i < buffer.Used() / 4; ++i, ++out_frame) {
      const int64_t f =
          out_frame < loop_end ? out_frame : loop_start + (out_frame - loop_end) % (loop_end - loop_start);
      ASSERT_EQ(s[i * 2], ref[f * 2]) << "output frame " << out_frame;
      ASSERT_EQ(s[i * 2 + 1], ref[f * 2 + 1]) << "output frame " << out_frame;
    }
    for (const PcmMarker& m : buffer.Markers()) joins += m.stream_frame == loop_start && m.byte_position > 0;
  }
  EXPECT_GE(joins, 1);
  stream.Close();
  bw::Audio_Hooks().allocator.release(whole->Data());
  delete whole;
}

// A loop over the whole of a short sound. The reads were once bounded by the encoded length,
// which leaves out the header pages: the seek back to the start then failed with "Reached end
// of file" and the sound stopped at its first join.
TEST_F(VorbisStreamTest, AShortSoundLoopsOverItsWholeLength) {
  const std::vector<uint8_t> ogg = Audio_OggVorbisEncode(Tone(2205, 2), 2, kRate);  // 0.1 s
  ASSERT_FALSE(ogg.empty());
  PcmBuffer* whole = Vorbis_DecodeMemory(ogg.data(), int64_t(ogg.size()));
  ASSERT_NE(whole, nullptr);
  const auto* ref = reinterpret_cast<const int16_t*>(whole->Data());
  const int64_t total = whole->Used() / 4;
  VorbisMemoryStream stream(ogg.data(), int64_t(ogg.size()));
  stream.Open();
  stream.SetLooping(true);
  std::vector<uint8_t> block(size_t(total) * 4 * 3);
  PcmBuffer buffer(block.data(), int64_t(block.size()), -1);
  stream.Decode(&buffer);
  ASSERT_EQ(stream.GetState(), kStreamOpen) << stream.error;
  ASSERT_EQ(buffer.Used(), int64_t(block.size()));
  const auto* s = reinterpret_cast<const int16_t*>(block.data());
  for (int64_t i = 0; i < total * 3; ++i) ASSERT_EQ(s[i * 2], ref[(i % total) * 2]) << i;
  stream.Close();
  bw::Audio_Hooks().allocator.release(whole->Data());
  delete whole;
}

TEST_F(VorbisStreamTest, EndsThenSeekingBackOpensAgain) {
  VorbisMemoryStream stream(image_.data(), int64_t(image_.size()));
  stream.Open();
  std::vector<uint8_t> block(1 << 20);
  PcmBuffer buffer(block.data(), int64_t(block.size()), -1);
  stream.Decode(&buffer);
  EXPECT_EQ(stream.GetState(), kStreamEnded);
  stream.Seek(0);
  EXPECT_EQ(stream.GetState(), kStreamOpen);
  EXPECT_EQ(stream.current_frame, 0);
  stream.Close();
  EXPECT_EQ(stream.GetState(), kStreamClosed);
}

TEST_F(VorbisStreamTest, LoopPointsAreClipped) {
  VorbisMemoryStream stream(image_.data(), int64_t(image_.size()));
  stream.Open();
  const int64_t total = stream.total_frames;
  struct Case {
    double start, end;
    int64_t want_start, want_end;
  } cases[] = {
      {0, 0, 0, total},                       // end 0 is the end of the sound
      {0.5, 0.25, kRate / 4 - 1, kRate / 4},  // start beyond the end: one frame before it
      {-1, 5, 0, total},
  };
  for (const Case& c : cases) {
    stream.loop_start = 0;
    stream.SetLoopEnd(c.end);
    stream.SetLoopStart(c.start);
    EXPECT_EQ(stream.loop_start, c.want_start) << c.start << " " << c.end;
    EXPECT_EQ(stream.loop_end, c.want_end) << c.start << " " << c.end;
  }
  stream.Close();
}

TEST_F(VorbisStreamTest, DamagedImagesFailWithTheDecodersText) {
  std::vector<uint8_t> truncated(image_.begin(), image_.begin() + 40);
  std::vector<uint8_t> garbage(image_.size(), 0x5A);
  std::vector<uint8_t> flipped = image_;
  for (size_t i = 200; i < flipped.size(); i += 37) flipped[i] ^= 0xFF;
  for (const auto* bytes : {&truncated, &garbage}) {
    VorbisMemoryStream stream(bytes->data(), int64_t(bytes->size()));
    stream.Open();
    EXPECT_EQ(stream.GetState(), kStreamError);
    EXPECT_FALSE(stream.error.empty());
    EXPECT_EQ(Vorbis_DecodeMemory(bytes->data(), int64_t(bytes->size())), nullptr);
  }
  // Damage inside the audio either decodes or stops with an error: never past the buffer.
  VorbisMemoryStream stream(flipped.data(), int64_t(flipped.size()));
  stream.Open();
  std::vector<uint8_t> block(8192 + 16, 0xEE);
  for (int i = 0; i < 64 && stream.GetState() == kStreamOpen; ++i) {
    PcmBuffer buffer(block.data(), 8192, -1);
    stream.Decode(&buffer);
    EXPECT_LE(buffer.Used(), 8192);
  }
  for (size_t i = 8192; i < block.size(); ++i) ASSERT_EQ(block[i], 0xEE);
  stream.Close();
}

TEST_F(VorbisStreamTest, FileStreamReadsThroughTheFileRoutines) {
  char path[] = "/tmp/bw_vorbis_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  FILE* f = fdopen(fd, "wb");
  fwrite(image_.data(), 1, image_.size(), f);
  fclose(f);
  StreamInfo info;
  EXPECT_TRUE(Vorbis_ReadFileInfo(path, &info));
  EXPECT_EQ(info.channels, 2);
  VorbisFileStream stream(path);
  stream.Open();
  ASSERT_EQ(stream.GetState(), kStreamOpen);
  std::vector<uint8_t> block(4096);
  PcmBuffer buffer(block.data(), 4096, -1);
  stream.Decode(&buffer);
  EXPECT_EQ(buffer.Used(), 4096);
  stream.Close();
  std::remove(path);

  VorbisFileStream missing("/nonexistent/bw_missing.ogg");
  missing.Open();
  EXPECT_EQ(missing.GetState(), kStreamError);
  EXPECT_EQ(missing.error, "Failed to open file stream");
  EXPECT_FALSE(Vorbis_ReadFileInfo("/nonexistent/bw_missing.ogg", &info));
}

}  // namespace
}  // namespace bw

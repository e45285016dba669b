// The mix, read back sample by sample from blocks mixed on demand: resampling and pitch, loops and
// their interpolation, sample formats, channel gains and layouts, 16-bit output, gain ramps and
// fades, a play starting inside the next block, and streaming across queued buffers; the
// limiter that the sum passes on its way to the device, which no sum gets through at full scale.

#include "runner/audio/mixer/sound_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "runner/audio/mixer/output_limiter.h"
#include "tests/fixtures/runner/audio/mixer/audio_test_fixture.h"

namespace bw {
namespace {

// Each test builds a source, mixes blocks of a few frames and compares the output with values
// worked out by hand. Output is interleaved, so on the stereo device out[f * 2] is the left sample
// of frame f. The fixture's Mix both renders a block and advances the sources, so consecutive
// calls continue the same sound, while tests that call SoundMixer_Mix directly leave the source
// where it was until SoundMixer_UpdateSources runs. The whole sum passes the limiter, so
// expectations above its knee are wrapped in Audio_MixerLimit and quieter ones are compared
// directly.
class SoundMixerTest : public AudioContextTest {
 protected:
  // A non-spatial mono float source (gain 1 on every channel) playing the samples.
  int32_t PlayMono(const std::vector<float>& samples, int rate = 48000) {
    // The size is passed in bytes, four per float sample.
    const int32_t b = Buffer(AL_FORMAT_MONO_FLOAT32, samples.data(), samples.size() * 4, rate);
    const int32_t s = Source(b);
    // Non-spatial skips panning and Doppler, so both channels carry the source gain alone and the
    // output can be compared with the input directly.
    Audio_VxalSourcei(s, AL_NON_SPATIAL, 1);
    Audio_VxalSourcePlay(s);
    return s;
  }
  // The values are all distinct, so an output sample identifies the input frame it came from. At
  // the lengths used here (at most 16 frames, peak 0.16) they stay below the limiter's knee, which
  // allows exact comparison.
  std::vector<float> Ramp(int n) {
    std::vector<float> v(n);
    for (int i = 0; i < n; ++i) v[i] = (i + 1) * 0.01f;
    return v;
  }
};

TEST_F(SoundMixerTest, PitchOneReproducesTheInputAndPitchTwoTakesEverySecondFrame) {
  const std::vector<float> in = Ramp(16);
  const int32_t s = PlayMono(in);
  std::vector<float> out = Mix(8);
  for (int f = 0; f < 8; ++f) {
    EXPECT_EQ(out[f * 2], in[f]) << f;
    EXPECT_EQ(out[f * 2 + 1], in[f]) << f;
  }
  // The offset counts source frames: eight output frames at step 16384 consume eight.
  EXPECT_EQ(Find(s)->sample_offset, 8u);

  Audio_VxalSourcef(s, AL_PITCH, 2.0f);
  out = Mix(4);
  // The second block starts at frame 8 and reads frames 8, 10, 12 and 14. Its four output frames
  // consume eight source frames, which brings the offset to 16, the end of the buffer.
  for (int f = 0; f < 4; ++f) EXPECT_EQ(out[f * 2], in[8 + 2 * f]) << f;
  // The 16 frames are used up: the source stops and its id is reported.
  EXPECT_EQ(State(s), AL_STOPPED);
}

TEST_F(SoundMixerTest, HalfPitchInterpolatesBetweenFrames) {
  const std::vector<float> in = {0.0f, 1.0f, 0.5f, 0.25f};
  const int32_t s = PlayMono(in);
  Audio_VxalSourcef(s, AL_PITCH, 0.5f);
  const std::vector<float> out = Mix(6);
  // The read positions are 0, 0.5, 1, 1.5, 2 and 2.5. The last lies halfway between 0.5 and 0.25,
  // which gives 0.375.
  const float expected[] = {0.0f, 0.5f, 1.0f, 0.75f, 0.5f, 0.375f};
  for (int f = 0; f < 6; ++f) EXPECT_FLOAT_EQ(out[f * 2], Audio_MixerLimit(expected[f])) << f;
  // Six output frames at half a frame each move the source exactly three frames, so no fraction is
  // left over.
  EXPECT_EQ(Find(s)->sample_offset, 3u);
  EXPECT_EQ(Find(s)->offset_fraction, 0u);
}

TEST_F(SoundMixerTest, ResamplesFromTheBufferRateToTheDeviceRate) {
  // A 24 kHz buffer on the 48 kHz device: step 8192, one new frame every two output frames.
  const std::vector<float> in = {0.0f, 0.4f, 0.8f, 0.2f};
  PlayMono(in, 24000);
  const std::vector<float> out = Mix(5);
  // Output frame 3 reads position 1.5, halfway between 0.4 and 0.8, hence 0.6.
  const float expected[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f};
  for (int f = 0; f < 5; ++f) EXPECT_FLOAT_EQ(out[f * 2], expected[f]) << f;
}

TEST_F(SoundMixerTest, LoopingSourceContinuesFromTheLoopStartWithNoGap) {
  const std::vector<float> in = Ramp(6);
  const int32_t s = PlayMono(in);
  Audio_VxalSourcei(s, AL_LOOPING, 1);
  ALbuffer* b = Find(s)->current_buffer;
  // The loop points are set on the buffer itself, in frames. The end is exclusive: frame 5 is
  // never heard, and frame 4 is followed by frame 2. The start does not affect where playback
  // begins, so frames 0 and 1 are heard once.
  b->loop_start = 2;
  b->loop_end = 5;
  std::vector<float> out = Mix(10);
  const int order[] = {0, 1, 2, 3, 4, 2, 3, 4, 2, 3};
  for (int f = 0; f < 10; ++f) EXPECT_EQ(out[f * 2], in[order[f]]) << f;
  // Ten frames end on frame 3, so the stored offset must be the wrapped position 4, not the
  // running total of 10.
  EXPECT_EQ(Find(s)->sample_offset, 4u);
  // The next block carries on where the fetch left off.
  out = Mix(3);
  const int next[] = {4, 2, 3};
  for (int f = 0; f < 3; ++f) EXPECT_EQ(out[f * 2], in[next[f]]) << f;
  EXPECT_EQ(State(s), AL_PLAYING);
}

TEST_F(SoundMixerTest, LoopEndInterpolatesTowardTheLoopStart) {
  const std::vector<float> in = {0.0f, 1.0f, 0.0f, 0.5f};
  const int32_t s = PlayMono(in);
  Audio_VxalSourcei(s, AL_LOOPING, 1);
  Audio_VxalSourcef(s, AL_PITCH, 0.5f);
  ALbuffer* b = Find(s)->current_buffer;
  b->loop_start = 1;
  b->loop_end = 3;
  const std::vector<float> out = Mix(6);
  // Frame 2 blends toward frame 1 (the loop start), not frame 3.
  const float expected[] = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 0.5f};
  // The deciding value is the last one, at position 2.5: frame 2 (0.0) blended with frame 1 (1.0)
  // gives 0.5, whereas blending with frame 3 (0.5) would give 0.25.
  for (int f = 0; f < 6; ++f) EXPECT_FLOAT_EQ(out[f * 2], Audio_MixerLimit(expected[f])) << f;
}

TEST_F(SoundMixerTest, SampleFormatsConvertToFloat) {
  // Eight-bit samples are unsigned with silence at 128, so 255 becomes 127/128 = 0.9921875 and 0
  // becomes -1. Sixteen-bit samples are divided by 32768.
  const uint8_t m8[] = {128, 255, 0};
  const int16_t m16[] = {16384, -32768};
  // Two interleaved frames, (8192, -8192) and (16384, 0), so a swap of left and right would show.
  const int16_t st16[] = {8192, -8192, 16384, 0};
  struct Case {
    int format;
    const void* data;
    size_t bytes;
    std::vector<float> left, right;
  } cases[] = {
      {AL_FORMAT_MONO8, m8, sizeof m8, {0.0f, 0.9921875f, -1.0f}, {0.0f, 0.9921875f, -1.0f}},
      {AL_FORMAT_MONO16, m16, sizeof m16, {0.5f, -1.0f}, {0.5f, -1.0f}},
      {AL_FORMAT_STEREO16, st16, sizeof st16, {0.25f, 0.5f}, {-0.25f, 0.0f}},
  };
  for (const Case& c : cases) {
    const int32_t s = Source(Buffer(c.format, c.data, c.bytes));
    Audio_VxalSourcei(s, AL_NON_SPATIAL, 1);
    Audio_VxalSourcePlay(s);
    const std::vector<float> out = Mix(static_cast<int>(c.left.size()));
    for (size_t f = 0; f < c.left.size(); ++f) {
      EXPECT_FLOAT_EQ(out[f * 2], Audio_MixerLimit(c.left[f])) << std::hex << c.format << " frame " << f;
      EXPECT_FLOAT_EQ(out[f * 2 + 1], Audio_MixerLimit(c.right[f])) << std::hex << c.format << " frame " << f;
    }
    Audio_VxalSourceStop(s);
  }
}

// The arguments are source channels, output channels, source channel and speaker role. A mono
// source reaches a speaker at full gain, and a stereo channel shared into a mono or centre output
// is scaled by 1/sqrt(2). The last two rows show that five outputs or a four-channel source give 0
// even for role 0.
TEST_F(SoundMixerTest, ChannelGainTable) {
  EXPECT_EQ(SoundMixer_ChannelGain(1, 6, 0, 4), 1.0f);
  EXPECT_EQ(SoundMixer_ChannelGain(2, 1, 1, 2), 0.70710677f);
  EXPECT_EQ(SoundMixer_ChannelGain(2, 2, 0, 1), 0.0f);
  EXPECT_EQ(SoundMixer_ChannelGain(2, 4, 1, 5), 1.0f);
  EXPECT_EQ(SoundMixer_ChannelGain(2, 6, 1, 2), 0.70710677f);
  EXPECT_EQ(SoundMixer_ChannelGain(2, 7, 0, 6), 0.70710677f);
  EXPECT_EQ(SoundMixer_ChannelGain(2, 8, 0, 7), 0.5f);
  EXPECT_EQ(SoundMixer_ChannelGain(2, 8, 0, 8), 0.0f);
  EXPECT_EQ(SoundMixer_ChannelGain(2, 5, 0, 0), 0.0f);
  EXPECT_EQ(SoundMixer_ChannelGain(4, 4, 0, 0), 0.0f);
}

TEST_F(SoundMixerTest, StereoSourceReachesTheCentreOfA51Device) {
  Reopen(AL_FORMAT_51CHN32, 48000);
  const float in[] = {0.8f, 0.4f};
  const int32_t s = Source(Buffer(AL_FORMAT_STEREO_FLOAT32, in, sizeof in));
  Audio_VxalSourcei(s, AL_NON_SPATIAL, 1);
  Audio_VxalSourcePlay(s);
  const std::vector<float> out = Mix(1);
  // Order: front-left, front-right, front-centre, low-frequency, back-left, back-right.
  EXPECT_FLOAT_EQ(out[0], 0.8f);
  EXPECT_FLOAT_EQ(out[1], 0.4f);
  // Both source channels feed the centre at 1/sqrt(2) each: 1.2 * 0.70710677 is about 0.849, still
  // under the knee, so no limiting enters the expected value.
  EXPECT_FLOAT_EQ(out[2], 0.8f * 0.70710677f + 0.4f * 0.70710677f);
  EXPECT_FLOAT_EQ(out[3], 0.0f);
  EXPECT_FLOAT_EQ(out[4], 0.8f);
  EXPECT_FLOAT_EQ(out[5], 0.4f);
}

TEST_F(SoundMixerTest, SixteenBitDeviceLimitsAndScales) {
  Reopen(AL_FORMAT_STEREO16, 48000);
  const float in[] = {1.5f, -0.25f, -2.0f};
  const int32_t s = Source(Buffer(AL_FORMAT_MONO_FLOAT32, in, sizeof in));
  Audio_VxalSourcei(s, AL_NON_SPATIAL, 1);
  Audio_VxalSourcePlay(s);
  int16_t out[6] = {};
  // The mixer is called directly because the block holds 16-bit samples. Indexes 0, 2 and 4 are
  // the left samples of the three frames.
  SoundMixer_Mix(device_.get(), out, 3, true);
  // The loud samples are only bracketed: they must lie close to full scale without reaching it.
  // The quiet -0.25 is below the knee and must convert to exactly -8192.
  EXPECT_GT(out[0], 31000);
  EXPECT_LT(out[0], 32767);
  EXPECT_EQ(out[2], -8192);
  EXPECT_LT(out[4], -31000);
  EXPECT_GT(out[4], -32768);
}

// The limiter: the straight line up to the knee (-1 dBFS); above it a curve that leaves the line
// with its slope, keeps rising and never reaches the ceiling; a value that is no number is silence.
TEST_F(SoundMixerTest, LimiterPassesQuietSumsAndBendsLoudOnesBelowFullScale) {
  for (float v : {0.0f, 0.25f, -0.5f, 0.8f, kLimiterKnee, -kLimiterKnee}) EXPECT_EQ(Audio_MixerLimit(v), v) << v;
  const float justAbove = kLimiterKnee + 1e-3f;
  // One thousandth above the knee the curve may differ from the straight line by at most 2e-5,
  // which a sudden change of slope would exceed.
  EXPECT_NEAR(Audio_MixerLimit(justAbove), justAbove, 2e-5f) << "no corner at the knee";
  float previous = kLimiterKnee;
  for (float v = 0.9f; v < 64.0f; v *= 1.25f) {
    const float y = Audio_MixerLimit(v);
    // Equality is allowed because far above the knee neighbouring results can round to the same
    // float.
    EXPECT_GE(y, previous) << v;
    EXPECT_LE(y, kLimiterCeiling) << v;
    EXPECT_EQ(Audio_MixerLimit(-v), -y) << v;
    previous = y;
  }
  EXPECT_LE(Audio_MixerLimit(INFINITY), kLimiterCeiling);
  EXPECT_EQ(Audio_MixerLimit(NAN), 0.0f);
}

// Twelve loud sounds at once, in each device format: the sum is squeezed, never cut at full scale.
TEST_F(SoundMixerTest, ManyLoudSoundsTogetherNeverReachFullScale) {
  std::vector<float> loud(256);
  for (size_t i = 0; i < loud.size(); ++i) loud[i] = kLimiterKnee * std::sin(float(i) * 0.2f);
  const struct {
    int format;
    double fullScale;
  } devices[] = {{AL_FORMAT_STEREO16, 32767}, {AL_FORMAT_STEREO_FLOAT32, 1.0}, {AL_FORMAT_STEREO8, 127}};
  for (const auto& d : devices) {
    Reopen(d.format, 48000);
    // The twelve copies start together and are in phase, so their peaks add up to nearly twelve
    // times the knee, far beyond full scale.
    for (int k = 0; k < 12; ++k) PlayMono(loud);
    // Sized for 256 stereo frames of the widest format, four bytes a sample; the 8-bit and 16-bit
    // devices fill only the front of it.
    std::vector<uint8_t> block(256 * 2 * 4);
    SoundMixer_Mix(device_.get(), block.data(), 256, true);
    double peak = 0;
    for (int i = 0; i < 512; ++i) {
      const double v = d.format == AL_FORMAT_STEREO16 ? reinterpret_cast<const int16_t*>(block.data())[i]
                       : d.format == AL_FORMAT_STEREO8 ? double(block[size_t(i)]) - 128.0
                                                        : reinterpret_cast<const float*>(block.data())[i];
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LT(peak, d.fullScale) << std::hex << d.format;
    EXPECT_GT(peak, d.fullScale * 0.95) << std::hex << d.format << ": the sum is squeezed, not lowered";
  }
}

TEST_F(SoundMixerTest, FirstBlockStartsWithoutRampAndLaterGainChangesRampOverOneBlock) {
  // A constant input of 1 makes each output sample equal to the gain applied at that frame, up to
  // the limiter's knee.
  const std::vector<float> in(64, 1.0f);
  const int32_t s = PlayMono(in);
  Audio_VxalSourcef(s, AL_GAIN, 0.5f);
  std::vector<float> out = Mix(4);
  for (int f = 0; f < 4; ++f) EXPECT_FLOAT_EQ(out[f * 2], 0.5f) << f;
  Audio_VxalSourcef(s, AL_GAIN, 0.9f);
  out = Mix(4);
  // From 0.5 toward 0.9 in steps of 0.1 per frame, over the block.
  const float expected[] = {0.5f, 0.6f, 0.7f, 0.8f};
  for (int f = 0; f < 4; ++f) EXPECT_NEAR(out[f * 2], expected[f], 1e-6) << f;
  // The ramp's target is reached only at the first frame of the following block. 0.9 is already
  // just above the knee, hence the limiter in the expected value.
  out = Mix(2);
  EXPECT_FLOAT_EQ(out[0], Audio_MixerLimit(0.9f));
}

TEST_F(SoundMixerTest, FadingStopRampsToSilenceThenStops) {
  const std::vector<float> in(64, 1.0f);
  std::vector<int32_t> stopped;
  // The handler is a plain function pointer, so its lambda cannot capture; the static pointer
  // gives it access to the local vector.
  static std::vector<int32_t>* sink = nullptr;
  sink = &stopped;
  Audio_SoundMixerSetStoppedHandler([](const int32_t* ids, int n) { sink->assign(ids, ids + n); });
  const int32_t s = PlayMono(in);
  // A source's first block has no ramp, so one block is mixed first to establish gain 1 as the
  // level the fade starts from.
  Mix(2);
  bool now = true;
  // The flag goes in as true and comes back false when the source fades out instead of stopping at
  // once.
  Audio_VxalSourceFade(s, &now);
  EXPECT_FALSE(now);
  EXPECT_EQ(State(s), AL_STOPPING);
  Audio_VxalSourcef(s, AL_GAIN, 1.0f);  // ignored while fading
  const std::vector<float> out = Mix(4);
  const float expected[] = {1.0f, 0.75f, 0.5f, 0.25f};
  for (int f = 0; f < 4; ++f) EXPECT_NEAR(out[f * 2], Audio_MixerLimit(expected[f]), 1e-6) << f;
  // Only 6 of the 64 frames have been used, so it is the completed fade that stops the source, not
  // the end of its data.
  EXPECT_EQ(State(s), AL_STOPPED);
  EXPECT_EQ(stopped, std::vector<int32_t>{s});
  // The handler must be removed before the test returns, since a later stop would write through
  // sink into a destroyed vector.
  Audio_SoundMixerSetStoppedHandler(nullptr);
}

TEST_F(SoundMixerTest, SourcePlayedDuringATickStartsInsideTheNextBlock) {
  const std::vector<float> in(16, 1.0f);
  Audio_SoundMixerSetLastMixNs(1000000000);
  // Played 100 microseconds after the last block: 4.8 frames at 48 kHz.
  Audio_SetLastTickNs(1000100000);
  const int32_t s = PlayMono(in);
  std::vector<float> out(16);
  SoundMixer_Mix(device_.get(), out.data(), 8, true);
  // The 4.8 frames are cut down to 4 whole frames of silence, and the sound begins at output frame
  // 4.
  for (int f = 0; f < 8; ++f) EXPECT_EQ(out[f * 2], f < 4 ? 0.0f : Audio_MixerLimit(1.0f)) << f;
  EXPECT_EQ(Find(s)->frames_mixed, 4);
  // The two passes are run separately so that frames_mixed can be checked in between. The source
  // advances by the 4 frames it contributed, not by the block's 8.
  SoundMixer_UpdateSources(device_.get(), 8);
  EXPECT_EQ(Find(s)->sample_offset, 4u);
}

TEST_F(SoundMixerTest, StreamingSourceRunsAcrossQueuedBuffersAndReleasesThem) {
  const std::vector<float> a = {0.1f, 0.2f, 0.3f}, b = {0.4f, 0.5f};
  const int32_t ids[] = {Buffer(AL_FORMAT_MONO_FLOAT32, a.data(), 12),
                         Buffer(AL_FORMAT_MONO_FLOAT32, b.data(), 8)};
  const int32_t s = Source();
  Audio_VxalSourcei(s, AL_SOURCE_TYPE, AL_STREAMING);
  Audio_VxalSourcei(s, AL_NON_SPATIAL, 1);
  Audio_VxalSourcei(s, AL_BUFFER_NOTIFICATIONS, 1);
  Audio_VxalSourceQueueBuffers(s, 2, ids);
  Audio_VxalSourcePlay(s);
  std::vector<float> out = Mix(4);
  // The block takes three frames from the first buffer and one from the second, with no gap at the
  // join.
  const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f};
  for (int f = 0; f < 4; ++f) EXPECT_FLOAT_EQ(out[f * 2], expected[f]) << f;
  int queued = 0;
  Audio_VxalGetSourcei(s, AL_BUFFERS_QUEUED, &queued);
  // The first buffer has been played through, so it leaves the queue and appears among the
  // processed ones, while the second still has a frame to play.
  EXPECT_EQ(queued, 1);
  EXPECT_EQ(context_->processed_buffers[s].front(), ids[0]);
  out = Mix(4);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  // Only one frame was left. The rest of the block is silence, and running out of queued buffers
  // stops the source.
  EXPECT_FLOAT_EQ(out[2], 0.0f);
  EXPECT_EQ(State(s), AL_STOPPED);
}

TEST_F(SoundMixerTest, PannedMonoSourceAtTheListenerSharesItsGainEvenly) {
  const std::vector<float> in(4, 1.0f);
  const int32_t s = Source(Buffer(AL_FORMAT_MONO_FLOAT32, in.data(), 16));
  Audio_VxalSourcePlay(s);
  const std::vector<float> out = Mix(2);
  // At distance 0 there is no direction, so the panning table has no weight and the even share,
  // 1/sqrt(channels), applies. The squares of the two gains add up to 1.
  EXPECT_FLOAT_EQ(out[0], 1.0f / std::sqrt(2.0f));
  EXPECT_FLOAT_EQ(out[1], 1.0f / std::sqrt(2.0f));
}

TEST_F(SoundMixerTest, SourceToTheRightIsPannedRight) {
  const std::vector<float> in(4, 1.0f);
  const int32_t s = Source(Buffer(AL_FORMAT_MONO_FLOAT32, in.data(), 16));
  Audio_VxalSource3f(s, AL_POSITION, 1.0f, 0.0f, 0.0f);
  Audio_VxalSourcePlay(s);
  const std::vector<float> out = Mix(1);
  // At distance 1, the reference distance, there is no attenuation and the even share drops to 0.
  // Straight right is row 128 of the panning table, which puts the full gain on the right speaker.
  EXPECT_NEAR(out[0], 0.0f, 1e-6);
  EXPECT_NEAR(out[1], Audio_MixerLimit(1.0f), 1e-6);
}

}  // namespace
}  // namespace bw

// The sound asset entry points: storage kinds and their flags, registration and lookup by name,
// buffer sounds that play their bytes and reuse their slots, failures that leave no record, loop
// points clipped to the sound, and images attached and prepared.

#include "runner/audio/library/vxal_sounds.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runner/audio/library/audio_sound.h"
#include "runner/audio/library/vxal_core.h"
#include "tests/fixtures/runner/audio/mixer/audio_test_fixture.h"
#include "tests/fixtures/runner/audio/mixer/audio_console_capture.h"
#include "runner/audio/mixer/wav_writer.h"

namespace bw {
namespace {

// Each test registers sounds through the entry points and then reads the outcome from three
// places: the calls' results, the sound records found with Audio_SoundFind, and the sound mixed
// through a source or the lines logged. The sound table is shared state, and the ids expected
// below (0, 1, 100000) hold only if a test starts with it empty. TearDown therefore clears it,
// before the base fixture's own teardown. Console lines gather in a list behind log_, which a test
// clears just before the call whose output it counts.
class VxalSoundsTest : public AudioContextTest {
 protected:
  void SetUp() override {
    AudioContextTest::SetUp();
  }
  void TearDown() override {
    Audio_SoundsClear();
    AudioContextTest::TearDown();
  }
  // A failed registration is reported with EXPECT, as gtest's ASSERT macros cannot be used in a
  // function that returns a value. A duration of -1 makes a sound of unknown length.
  int32_t Create(const char* name, int32_t kind = 101, float duration = 2.0f) {
    AudioSoundDesc d;
    d.name = name;
    d.kind = kind;
    d.duration = duration;
    d.group_id = 3;
    int32_t index = -1;
    EXPECT_EQ(VxAL_AudioCreate(&d, &index), VxAL_Ok);
    return index;
  }
  AudioConsoleCapture capture_;
  std::vector<std::string>& log_ = AudioConsoleCapture::Lines();
};

TEST_F(VxalSoundsTest, StorageKindsSetTheDecodingFlags) {
  struct Case { int32_t kind; bool streamed, compressed, decode_on_prepare; };
  // Kinds outside 100 to 103 are covered too: 50 must give the same flags as 100, while 0, -4 and
  // 104 must give those of 101.
  const Case cases[] = {{50, 1, 1, 0},  {0, 0, 0, 0},   {-4, 0, 0, 0}, {100, 1, 1, 0},
                        {101, 0, 0, 0}, {102, 0, 1, 0}, {103, 0, 0, 1}, {104, 0, 0, 0}};
  for (const Case& c : cases) {
    // Every case registers the same name, which does no harm because the record is looked up by
    // id.
    const int32_t id = Create("s", c.kind);
    const AudioSound* s = Audio_SoundFind(id);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->streamed, c.streamed) << c.kind;
    EXPECT_EQ(s->compressed, c.compressed) << c.kind;
    EXPECT_EQ(s->decode_on_prepare, c.decode_on_prepare) << c.kind;
    int32_t type = -1;
    EXPECT_EQ(VxAL_AudioGetType(id, &type), VxAL_Ok);
    // The reported type follows streaming alone: kind 102 is compressed but still answers 0.
    EXPECT_EQ(type, c.streamed ? 1 : 0);
  }
}

TEST_F(VxalSoundsTest, RegistrationLookupAndListing) {
  EXPECT_EQ(VxAL_AudioCreate(nullptr, nullptr), VxAL_MissingArgument);
  const int32_t a = Create("snd_hit");
  const int32_t b = Create("snd_hit");  // same name: the first keeps it
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  int32_t found = -1;
  EXPECT_EQ(VxAL_AudioFind("snd_hit", &found), VxAL_Ok);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(VxAL_AudioFind("nothing", &found), VxAL_InvalidValue);
  EXPECT_STREQ(VxAL_GetLastError(), "Name did not map to an existing audio asset\n");

  const int16_t pcm[8] = {};
  int32_t buf = 0;
  // One buffer sound beside the two registered ones makes the count and the list cover both ranges
  // of ids.
  ASSERT_EQ(VxAL_BufferSoundCreate(pcm, 7, 2, 8000, 0, sizeof pcm, 0, &buf), VxAL_Ok);
  int32_t count = 0;
  EXPECT_EQ(VxAL_AudioGetCount(&count), VxAL_Ok);
  EXPECT_EQ(count, 3);
  // VxAL_AudioList is given no size, so the vector must have its full length before the call.
  std::vector<int32_t> ids(static_cast<size_t>(count));
  EXPECT_EQ(VxAL_AudioList(ids.data()), VxAL_Ok);
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 100000}));

  // Starting from a non-null pointer proves that the call itself wrote the null.
  const char* name = "x";
  EXPECT_EQ(VxAL_AudioGetName(buf, &name), VxAL_Ok);
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(VxAL_AudioGetName(1, &name), VxAL_Ok);
  EXPECT_STREQ(name, "snd_hit");
  EXPECT_EQ(VxAL_AudioGetName(400000, &name), VxAL_InvalidSoundInstance);

  struct Probe { int32_t id; int32_t exists; int32_t duration_code; };
  // The probes sit on the edges: 2 is one past the last registered sound and 100001 one past the
  // only buffer sound. Asking whether a bad id exists succeeds with flag 0, while asking its
  // duration is an error whose code depends on whether the id is in the voice range.
  const Probe probes[] = {{0, 1, VxAL_Ok},  {1, 1, VxAL_Ok},  {2, 0, VxAL_InvalidHandle},
                          {-1, 0, VxAL_InvalidHandle}, {100001, 0, VxAL_InvalidHandle},
                          {200000, 0, VxAL_InvalidHandle}, {400000, 0, VxAL_InvalidSoundInstance}};
  for (const Probe& p : probes) {
    int32_t exists = -1;
    float seconds = 0;
    EXPECT_EQ(VxAL_AudioExists(p.id, &exists), VxAL_Ok);
    EXPECT_EQ(exists, p.exists) << p.id;
    EXPECT_EQ(VxAL_AudioGetDuration(p.id, &seconds), p.duration_code) << p.id;
  }
  int32_t group = 0;
  float seconds = 0;
  EXPECT_EQ(VxAL_AudioGetGroupId(0, &group), VxAL_Ok);
  EXPECT_EQ(group, 3);
  EXPECT_EQ(VxAL_AudioGetDuration(0, &seconds), VxAL_Ok);
  EXPECT_EQ(seconds, 2.0f);
  // The last probe left a voice error behind, so an unknown asset is asked for again before the
  // message is read.
  EXPECT_EQ(VxAL_AudioGetDuration(5, &seconds), VxAL_InvalidHandle);
  EXPECT_STREQ(VxAL_GetLastError(), "Index did not map to an existing audio asset\n");
  const char* path = "x";
  EXPECT_EQ(VxAL_AudioGetFilePath(0, &path), VxAL_Ok);
  // Create sets no file path, and the answer is null rather than an empty string.
  EXPECT_EQ(path, nullptr);
}

TEST_F(VxalSoundsTest, BufferSoundsPlayTheirDataAndReuseSlots) {
  // 1,001 bytes of 16-bit stereo data count 250 whole frames.
  std::vector<uint8_t> bytes(1001 + 4, 0);
  int32_t id = 0;
  // The range starts at byte 4 and runs 1,001 bytes, exactly to the end of the vector. A stereo
  // 16-bit frame takes 4 bytes, so the odd last byte is dropped, and 250 frames at 1,000 Hz last
  // 0.25 s.
  ASSERT_EQ(VxAL_BufferSoundCreate(bytes.data(), 9, 2, 1000, 4, 1001, 1, &id), VxAL_Ok);
  float seconds = 0;
  EXPECT_EQ(VxAL_AudioGetDuration(id, &seconds), VxAL_Ok);
  EXPECT_FLOAT_EQ(seconds, 0.25f);
  // The record has a name built from its id, although VxAL_AudioGetName answers null for a buffer
  // sound.
  EXPECT_EQ(Audio_SoundFind(id)->name, "buffer sound: 100000");
  EXPECT_EQ(Audio_SoundFind(id)->channels, 2);

  // Unsigned 8-bit mono at the device rate: read back from the mix through a source.
  const uint8_t u8[4] = {128, 192, 64, 255};
  int32_t mono = 0;
  ASSERT_EQ(VxAL_BufferSoundCreate(u8, 0, 1, 48000, 0, 4, 0, &mono), VxAL_Ok);
  const int32_t source = Source(Audio_SoundFind(mono)->device_buffer);
  Audio_VxalSourcePlay(source);
  const std::vector<float> out = Mix(4);
  // Unsigned 8-bit centres on 128: the same panning gain applies to every frame.
  const float expected[4] = {0.0f, 0.5f, -0.5f, 127.0f / 128.0f};
  // The panning gain is measured, not assumed: frame 1 holds (192 - 128) / 128 = 0.5, so k is its
  // output divided by 0.5. Frame 0 is silence and could not serve as a divisor.
  const float k = out[2] / expected[1];
  // Without this check a silent mix would pass, since k would be 0 and every expected value with
  // it.
  EXPECT_GT(k, 0.0f);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[size_t(i) * 2], k * expected[i], 1e-5f) << i;
  Audio_VxalDeleteSources(1, &source);

  // Freed slots are taken again; the script buffer id comes back on free.
  int32_t third = 0, fourth = 0, script = 0;
  ASSERT_EQ(VxAL_BufferSoundCreate(u8, 0, 1, 48000, 0, 4, 0, &third), VxAL_Ok);
  ASSERT_EQ(VxAL_BufferSoundCreate(u8, 0, 1, 48000, 0, 4, 0, &fourth), VxAL_Ok);
  EXPECT_EQ(fourth, 100003);
  // Read before the free, because the record cannot be found afterwards; the free must delete the
  // device buffer too.
  const int32_t device_buffer = Audio_SoundFind(fourth)->device_buffer;
  EXPECT_EQ(VxAL_BufferSoundFree(fourth, &script), VxAL_Ok);
  EXPECT_FALSE(Audio_VxalIsBuffer(device_buffer));
  EXPECT_EQ(VxAL_BufferSoundFree(id, &script), VxAL_Ok);
  EXPECT_EQ(script, 9);
  EXPECT_EQ(VxAL_BufferSoundFree(id, &script), VxAL_InvalidHandle);
  EXPECT_STREQ(VxAL_GetLastError(), "Index did not map to an existing buffer sound\n");
  int32_t again = 0;
  ASSERT_EQ(VxAL_BufferSoundCreate(u8, 0, 1, 48000, 0, 4, 0, &again), VxAL_Ok);
  // Slots 100000 and 100003 are both free here, so the new sound takes the former instead of
  // growing the table to 100004.
  EXPECT_EQ(again, 100000);
}

TEST_F(VxalSoundsTest, FailedBufferSoundsLeaveNoRecord) {
  int32_t id = 0, count = -1;
  EXPECT_EQ(VxAL_BufferSoundCreate(nullptr, 0, 2, 8000, 0, 0, 0, &id), VxAL_Failed);
  EXPECT_STREQ(VxAL_GetLastError(), "Failed to buffer the given data\n");
  EXPECT_EQ(VxAL_AudioGetCount(&count), VxAL_Ok);
  // The failed call must give back any slot it took, or the count would be 1.
  EXPECT_EQ(count, 0);
  // Without a current context no buffer can be made: a failure, not a silent sound.
  Audio_VxalcMakeContextCurrent(nullptr);
  // The data is valid this time, so the missing context is the only cause of failure.
  const int16_t pcm[2] = {};
  EXPECT_EQ(VxAL_BufferSoundCreate(pcm, 0, 2, 8000, 0, 4, 0, &id), VxAL_Failed);
  EXPECT_STREQ(VxAL_GetLastError(), "Failed to generate an audio buffer for a buffer sound\n");
  Audio_VxalcMakeContextCurrent(context_);
  EXPECT_EQ(VxAL_AudioGetCount(&count), VxAL_Ok);
  EXPECT_EQ(count, 0);
}

TEST_F(VxalSoundsTest, LoopPointsAreClippedToTheSound) {
  const int32_t id = Create("loop", 101, 2.0f);
  // The steps share one sound, and each starts from the points the last one left. Start 3 is
  // clipped to 2 because the end is still 0, which counts as the 2-second duration; once the end
  // is 1.5, start 1.75 is clipped to 1.5.
  struct Step { bool start; double value; double stored; const char* warning; };
  const Step steps[] = {
      {false, 0, 0, nullptr},  // end 0 means the end of the sound
      {true, -1, 0, "main Warning: Loop start was clipped to 0.000000 as it cannot be negative (-1.000000)\n"},
      {true, 3, 2, "main Warning: Loop start (3.000000) was clipped to 2.000000 as it cannot be greater than the loop end (2.000000)\n"},
      {true, 0.5, 0.5, nullptr},
      {false, 0.25, 0.5, "main Warning: Loop end (0.250000) was clipped to 0.500000 as it cannot be less than the loop start (0.500000)\n"},
      {false, 5, 2, "main Warning: Loop end (5.000000) was clipped to 2.000000 as it cannot be greater than the duration\n"},
      {false, 1.5, 1.5, nullptr},
      {true, 1.75, 1.5, "main Warning: Loop start (1.750000) was clipped to 1.500000 as it cannot be greater than the loop end (1.500000)\n"},
  };
  for (const Step& s : steps) {
    log_.clear();
    // Clipping is no error: the call still returns VxAL_Ok and only logs a warning.
    EXPECT_EQ(s.start ? VxAL_LoopSetStart(id, s.value) : VxAL_LoopSetEnd(id, s.value), VxAL_Ok);
    double got = -1;
    EXPECT_EQ(s.start ? VxAL_LoopGetStart(id, &got) : VxAL_LoopGetEnd(id, &got), VxAL_Ok);
    // Exact comparison works because the stored values, such as 0.5 and 1.5, have exact binary
    // forms.
    EXPECT_EQ(got, s.stored) << s.value;
    if (s.warning) {
      ASSERT_EQ(log_.size(), 1u) << s.value;
      EXPECT_EQ(log_[0], s.warning);
    } else {
      EXPECT_TRUE(log_.empty()) << s.value;
    }
  }

  const int32_t unknown = Create("unmeasured", 101, -1.0f);
  // Even 0 is refused, as there is no length to clip against.
  EXPECT_EQ(VxAL_LoopSetStart(unknown, 0), VxAL_Failed);
  EXPECT_STREQ(VxAL_GetLastError(), "Audio asset did not have a valid duration\n");
  EXPECT_EQ(VxAL_LoopSetEnd(77, 0), VxAL_InvalidHandle);
  EXPECT_EQ(VxAL_LoopSetEnd(400000, 0), VxAL_InvalidSoundInstance);
  // The flag is set by hand on an ordinary asset, which shows that the refusal comes from the
  // record and not from the id's range.
  Audio_SoundFind(id)->is_queue = true;
  EXPECT_EQ(VxAL_LoopSetEnd(id, 1), VxAL_InvalidHandle);
  EXPECT_STREQ(VxAL_GetLastError(), "Audio queues do not support looping operations\n");
}

TEST_F(VxalSoundsTest, PreparingAttachedImages) {
  // A file image is a 32-bit byte length followed by the bytes.
  auto Attach = [](const std::vector<uint8_t>& bytes) {
    // The sound keeps a bare pointer to the image, so the returned vector must stay in scope while
    // the sound uses it.
    std::vector<uint8_t> image(4 + bytes.size());
    const uint32_t n = static_cast<uint32_t>(bytes.size());
    std::memcpy(image.data(), &n, 4);
    std::memcpy(image.data() + 4, bytes.data(), bytes.size());
    return image;
  };
  const std::vector<uint8_t> wav = Attach(
      WavWriter::Image({{"fmt ", WavWriter::Fmt(1, 1, 48000, 16)}, {"data", {0, 0, 0, 64}}}));
  AudioSound* plain = Audio_SoundFind(Create("plain", 101));
  plain->file_image = wav.data();
  plain->Prepare();
  ASSERT_TRUE(Audio_VxalIsBuffer(plain->device_buffer));
  const int32_t source = Source(plain->device_buffer);
  Audio_VxalSourcePlay(source);
  const std::vector<float> out = Mix(2);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_GT(out[2], 0.0f);  // 0x4000 is half scale
  Audio_VxalDeleteSources(1, &source);

  const std::vector<uint8_t> ogg = Attach({'O', 'g', 'g', 'S'});
  AudioSound* packed = Audio_SoundFind(Create("packed", 102));
  packed->file_image = ogg.data();
  packed->Prepare();
  // Four signature bytes are no playable stream, yet Prepare accepts them: it only points past the
  // length prefix and leaves decoding for later, so no device buffer is made.
  EXPECT_EQ(packed->compressed_data, ogg.data() + 4);
  EXPECT_EQ(packed->compressed_length, 4u);
  EXPECT_EQ(packed->device_buffer, 0);

  // A damaged image keeps the previous buffer and says so.
  const std::vector<uint8_t> damaged = Attach({'R', 'I', 'F', 'F', 1, 2});
  AudioSound* bad = Audio_SoundFind(Create("bad", 101));
  bad->file_image = damaged.data();
  log_.clear();
  bad->Prepare();
  // This sound had no buffer before, so the value kept is 0.
  EXPECT_EQ(bad->device_buffer, 0);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0], "error Error: Failed to create AL buffer from file image\n");
}

}  // namespace
}  // namespace bw

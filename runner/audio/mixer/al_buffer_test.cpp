// Buffer records: the format table, the checks on storing data, loop points in seconds, ids, names,
// ownership and deletion.

#include "runner/audio/mixer/al_buffer.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/fixtures/runner/audio/mixer/audio_test_fixture.h"
#include "runner/audio/mixer/vxal_hooks.h"
#include "runner/audio/mixer/sample_format_table.h"

namespace bw {
namespace {

using AlBufferTest = AudioContextTest;

// Checks the format lookups in both directions. The rows hold only codes that survive the round
// trip; quad has two codes for the same layout, so its LOKI variant is checked one way below.
TEST_F(AlBufferTest, FormatTableAndItsInverse) {
  struct Row {
    int format, channels, bytes;
  } rows[] = {{AL_FORMAT_MONO8, 1, 1}, {AL_FORMAT_STEREO16, 2, 2}, {AL_FORMAT_QUAD32, 4, 4},
              {AL_FORMAT_51CHN16, 6, 2}, {AL_FORMAT_61CHN8, 7, 1}, {AL_FORMAT_71CHN32, 8, 4},
              {AL_FORMAT_STEREO_DOUBLE_EXT, 2, 8}, {AL_FORMAT_MONO_FLOAT32, 1, 4}};
  for (const Row& r : rows) {
    EXPECT_EQ(Audio_FormatChannels(r.format), r.channels) << std::hex << r.format;
    EXPECT_EQ(Audio_FormatBytesPerSample(r.format), r.bytes) << std::hex << r.format;
    EXPECT_EQ(SampleFormatTable::Lookup(r.channels, r.bytes), r.format);
  }
  EXPECT_EQ(Audio_FormatChannels(AL_FORMAT_QUAD16_LOKI), 4);
  // 0x1207 lies just past AL_FORMAT_QUAD32 and matches no case, so both lookups give 0. Store
  // relies on that: a frame size of 0 makes it refuse the data.
  EXPECT_EQ(Audio_FormatChannels(0x1207), 0);
  EXPECT_EQ(Audio_FormatBytesPerSample(0x1207), 0);
  EXPECT_EQ(SampleFormatTable::Lookup(3, 2), -1);
  // Both AL_FORMAT_QUAD8 and AL_FORMAT_QUAD8_LOKI mean four channels of one byte; the inverse has
  // to settle on the plain one.
  EXPECT_EQ(SampleFormatTable::Lookup(4, 1), AL_FORMAT_QUAD8);
  EXPECT_EQ(SampleFormatTable::Lookup(4, 8), -1);
}

TEST_F(AlBufferTest, StoringChecksIdSizeAndFormat) {
  std::vector<uint8_t> data(88200);
  int32_t id = 0;
  Audio_VxalGenBuffers(1, &id);
  ALbuffer* b = Audio_ALFindBuffer(id);

  // A 16-bit stereo frame is 4 bytes and 10 % 4 leaves 2, so Store returns before it writes any
  // field, and the record keeps its null data and zero length.
  Audio_VxalBufferData(id, AL_FORMAT_STEREO16, data.data(), 10, 44100);
  EXPECT_EQ(Audio_VxalGetError(), AL_INVALID_VALUE);
  EXPECT_EQ(Audio_VxalGetError(), AL_NO_ERROR);  // reported once
  EXPECT_EQ(b->data, nullptr);
  EXPECT_EQ(b->length, 0u);

  // 16 bytes are two whole quad frames, so Store would take them; the refusal comes from the
  // format switch in Audio_VxalBufferData, which lets only mono and stereo through.
  Audio_VxalBufferData(id, AL_FORMAT_QUAD16, data.data(), 16, 44100);
  EXPECT_EQ(Audio_VxalGetError(), AL_INVALID_ENUM);
  Audio_VxalBufferData(id, AL_FORMAT_MONO16, data.data(), 0, 44100);
  EXPECT_EQ(Audio_VxalGetError(), AL_INVALID_VALUE);
  Audio_VxalBufferData(id + 100, AL_FORMAT_MONO16, data.data(), 2, 44100);
  EXPECT_EQ(Audio_VxalGetError(), AL_INVALID_VALUE);
  Audio_VxalBufferData(0, AL_FORMAT_MONO16, data.data(), 2, 44100);
  EXPECT_EQ(Audio_VxalGetError(), AL_INVALID_VALUE);

  // 88,200 bytes at 2 bytes a frame make 44,100 frames, and a successful store resets the loop to
  // the whole data.
  Audio_VxalBufferData(id, AL_FORMAT_MONO16, data.data(), 88200, 44100);
  EXPECT_EQ(Audio_VxalGetError(), AL_NO_ERROR);
  EXPECT_EQ(b->length, 44100u);
  EXPECT_EQ(b->loop_end, 44100u);
  EXPECT_EQ(b->loop_start, 0u);
  EXPECT_EQ(b->data, data.data());
}

TEST_F(AlBufferTest, LoopPointsInSeconds) {
  std::vector<uint8_t> data(88200);
  const int32_t id = Buffer(AL_FORMAT_MONO16, data.data(), data.size(), 44100);
  ALbuffer* b = Audio_ALFindBuffer(id);
  b->SetLoopEndSeconds(0);
  EXPECT_EQ(b->loop_end, 44100u);
  // 100 seconds would be frame 4,410,000; the start is capped one frame below the loop end, 44,100
  // - 1.
  b->SetLoopStartSeconds(100);
  EXPECT_EQ(b->loop_start, 44099u);
  b->SetLoopEndSeconds(0.5);  // below the start: kept one frame above it
  EXPECT_EQ(b->loop_end, 44100u);
  b->SetLoopStartSeconds(0.25);
  EXPECT_EQ(b->loop_start, 11025u);
  // The same call now takes effect, because the start has moved down to 11,025: frame 22,050 lies
  // above it and within the data.
  b->SetLoopEndSeconds(0.5);
  EXPECT_EQ(b->loop_end, 22050u);
  EXPECT_EQ(b->LoopLength(), 11025u);
  b->SetLoopStartSeconds(-3);  // a negative time does not wrap to a huge frame
  EXPECT_EQ(b->loop_start, 0u);
}

TEST_F(AlBufferTest, IdsNamesOwnershipAndDeletion) {
  int32_t ids[3] = {};
  Audio_VxalGenBuffers(3, ids);
  EXPECT_EQ(ids[0] + 1, ids[1]);
  EXPECT_FALSE(Audio_VxalIsBuffer(0));
  EXPECT_TRUE(Audio_VxalIsBuffer(ids[2]));
  Audio_VxalBufferSetName(ids[1], "snd_step");
  EXPECT_EQ(Audio_ALFindBuffer(ids[1])->name, "snd_step");
  // The memory has to come from the hooks' allocator, since deleting a buffer that owns its data
  // releases it there.
  void* owned = bw::Audio_Hooks().allocator.allocate(8);
  Audio_VxalBufferData(ids[0], AL_FORMAT_MONO16, owned, 8, 100);
  Audio_VxalBufferOwnData(ids[0]);  // freed with the buffer (the leak checker sees it otherwise)
  // The list unlinks buffers on both sides of ids[1], and 999 matches no record, which deletion
  // passes over without an error.
  const int32_t gone[] = {ids[0], ids[2], 999};
  Audio_VxalDeleteBuffers(3, gone);
  EXPECT_FALSE(Audio_VxalIsBuffer(ids[0]));
  EXPECT_TRUE(Audio_VxalIsBuffer(ids[1]));
  EXPECT_FALSE(Audio_VxalIsBuffer(ids[2]));
  int32_t again = 0;
  Audio_VxalGenBuffers(1, &again);
  EXPECT_EQ(again, ids[2] + 1);  // ids are never reused
}

}  // namespace
}  // namespace bw

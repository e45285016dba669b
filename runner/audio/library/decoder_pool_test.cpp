// Voices decoded while playing, end to end on the library fixture (the decoder on its own threads,
// blocks mixed on demand): a streamed voice matches the whole decode and loops without a seam, a
// damaged sound fails its task and frees its voice, file streams play and stop when freed, decode-
// on-prepare sounds play from a device buffer; then the queue pool's lending, and a pool run inline
// routing messages.

#include "runner/audio/library/decoder_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "runner/audio/library/audio_noise.h"
#include "runner/audio/library/audio_sound.h"
#include "runner/audio/library/playback_event_queue.h"
#include "tests/fixtures/runner/audio/library/vxal_library_test_fixture.h"
#include "runner/audio/mixer/vxal_hooks.h"
#include "runner/audio/mixer/buffer_queue.h"
#include "runner/audio/mixer/compressed_audio_stream.h"
#include "runner/audio/mixer/ogg_vorbis_writer.h"

namespace bw {
namespace {

class DecodedVoiceTest : public VxalLibraryTest {
 protected:
  // A compressed-in-memory sound: two seconds of a stereo tone at the device rate.
  int32_t CompressedSound(const std::vector<uint8_t>& ogg) {
    image_.resize(4 + ogg.size());
    const uint32_t length = static_cast<uint32_t>(ogg.size());
    std::memcpy(image_.data(), &length, 4);
    std::memcpy(image_.data() + 4, ogg.data(), ogg.size());
    AudioSoundDesc d;
    d.name = "tone";
    d.kind = 102;
    d.duration = 2;
    int32_t id = -1;
    EXPECT_EQ(VxAL_AudioCreate(&d, &id), VxAL_Ok);
    Audio_SoundFind(id)->file_image = image_.data();
    Audio_SoundFind(id)->Prepare();
    return id;
  }
  // Mixes blocks until the source has data (the decoder runs on its own threads).
  std::vector<float> MixWhenReady(int32_t voice, int frames) {
    const int32_t source = Audio_FindVoice(voice)->source_id;
    for (int i = 0; i < 500 && State(source) == AL_PENDING; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      Mix(1);  // lets the source take decoded buffers, one frame at a time until it starts
    }
    // Blocks of 512 frames 20 ms apart: the decoder keeps two buffers ahead, as in real time.
    std::vector<float> out;
    while (int(out.size() / 2) < frames) {
      std::vector<float> block = Mix(512);
      out.insert(out.end(), block.begin(), block.end());
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return out;
  }
  std::vector<uint8_t> image_;
};

std::vector<float> Tone(int frames) {
  std::vector<float> pcm(size_t(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    pcm[size_t(i) * 2] = 0.5f * float(std::sin(2.0 * M_PI * 300.0 * i / 48000));
    pcm[size_t(i) * 2 + 1] = 0.25f * float(std::sin(2.0 * M_PI * 500.0 * i / 48000));
  }
  return pcm;
}

TEST_F(DecodedVoiceTest, StreamedVoiceMatchesTheWholeDecodeAndLoopsSeamlessly) {
  const std::vector<uint8_t> ogg = Audio_OggVorbisEncode(Tone(48000), 2, 48000);  // 1 s
  ASSERT_FALSE(ogg.empty());
  PcmBuffer* ref = Vorbis_DecodeMemory(ogg.data(), int64_t(ogg.size()));
  ASSERT_NE(ref, nullptr);
  const auto* r = reinterpret_cast<const int16_t*>(ref->Data());
  const int64_t total = ref->Used() / 4;

  // The asset loops between 0.05 s and 0.15 s; the voice takes the points when it starts.
  const int32_t sound = CompressedSound(ogg);
  ASSERT_EQ(VxAL_LoopSetEnd(sound, 0.15), VxAL_Ok);
  ASSERT_EQ(VxAL_LoopSetStart(sound, 0.05), VxAL_Ok);
  const int64_t loop_start = 2400, loop_end = 7200;
  const int32_t voice = Play(sound, 5, true);
  ASSERT_NE(voice, -1);
  EXPECT_TRUE(Audio_FindVoice(voice)->compressed);
  // The first frame played is frame 1 (one frame was mixed when the source started); read on
  // until the loop has joined twice.
  const int64_t frames = loop_end + 2 * (loop_end - loop_start);
  std::vector<float> out = MixWhenReady(voice, int(frames));
  // The first block starts without a ramp and every later one is steady: compare after it.
  float scale = 0;
  for (int64_t i = 0; i < 200 && scale == 0; ++i)
    if (r[(i + 1) * 2] > 1000) scale = out[size_t(i) * 2] / (r[(i + 1) * 2] / 32768.0f);
  ASSERT_GT(scale, 0);
  ASSERT_GT(total, loop_end);
  for (int64_t i = 0; i < frames - 1; ++i) {
    const int64_t n = i + 1;
    const int64_t f = n < loop_end ? n : loop_start + (n - loop_end) % (loop_end - loop_start);
    ASSERT_NEAR(out[size_t(i) * 2], scale * r[f * 2] / 32768.0f, 1e-4) << i;
    ASSERT_NEAR(out[size_t(i) * 2 + 1], scale * r[f * 2 + 1] / 32768.0f, 1e-4) << i;
  }
  bw::Audio_Hooks().allocator.release(ref->Data());
  delete ref;
}

TEST_F(DecodedVoiceTest, ACorruptSoundFailsItsTaskAndFreesTheVoice) {
  std::vector<uint8_t> ogg = Audio_OggVorbisEncode(Tone(4800), 2, 48000);
  ASSERT_FALSE(ogg.empty());
  std::memset(ogg.data() + 28, 0x33, 40);  // the identification header
  const int32_t voice = Play(CompressedSound(ogg));
  ASSERT_NE(voice, -1);
  int32_t playing = 1;
  for (int i = 0; i < 500 && playing; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    VxAL_Tick();
    VxAL_AudioIsPlaying(voice, &playing);
  }
  EXPECT_EQ(playing, 0);
  EXPECT_TRUE(Logged("error Error: "));
  VxAL_Tick();  // the stop is reported on the tick after it
  PlaybackEvent e;
  ASSERT_EQ(VxAL_GetNextPlaybackEvent(&e), VxAL_Ok);
  EXPECT_EQ(e.sound_instance_id, voice);
  EXPECT_TRUE(e.was_stopped);
}

TEST_F(DecodedVoiceTest, FileStreamsPlayFromTheirFileAndFreeingStopsThem) {
  const std::vector<uint8_t> ogg = Audio_OggVorbisEncode(Tone(24000), 2, 48000);
  ASSERT_FALSE(ogg.empty());
  char path[] = "/tmp/bw_stream_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  FILE* f = fdopen(fd, "wb");
  fwrite(ogg.data(), 1, ogg.size(), f);
  fclose(f);
  int32_t stream = 0;
  ASSERT_EQ(VxAL_StreamCreate(path, &stream), VxAL_Ok);
  EXPECT_EQ(stream, 300000);
  float duration = 0;
  VxAL_AudioGetDuration(stream, &duration);
  EXPECT_NEAR(duration, 0.5, 0.01);
  int32_t type = 0;
  VxAL_AudioGetType(stream, &type);
  EXPECT_EQ(type, 1);
  const int32_t voice = Play(stream);
  ASSERT_NE(voice, -1);
  const std::vector<float> out = MixWhenReady(voice, 2048);
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.1f);
  ASSERT_EQ(VxAL_StreamFree(stream), VxAL_Ok);
  int32_t playing = 1;
  VxAL_AudioIsPlaying(voice, &playing);
  EXPECT_EQ(playing, 0);
  EXPECT_EQ(VxAL_StreamFree(stream), VxAL_InvalidHandle);
  std::remove(path);
}

TEST_F(DecodedVoiceTest, SoundsDecodedWhenPreparedPlayFromADeviceBuffer) {
  const std::vector<uint8_t> ogg = Audio_OggVorbisEncode(Tone(4800), 2, 48000);
  ASSERT_FALSE(ogg.empty());
  image_.resize(4 + ogg.size());
  const uint32_t length = static_cast<uint32_t>(ogg.size());
  std::memcpy(image_.data(), &length, 4);
  std::memcpy(image_.data() + 4, ogg.data(), ogg.size());
  AudioSoundDesc d;
  d.name = "decoded";
  d.kind = 103;
  d.duration = 0.1f;
  int32_t id = -1;
  ASSERT_EQ(VxAL_AudioCreate(&d, &id), VxAL_Ok);
  AudioSound* s = Audio_SoundFind(id);
  s->file_image = image_.data();
  s->Prepare();
  EXPECT_GT(s->device_buffer, 0);
  EXPECT_TRUE(Logged("main Decoding decoded..."));
  const int32_t voice = Play(id);
  ASSERT_NE(voice, -1);
  EXPECT_FALSE(Audio_FindVoice(voice)->compressed);
  Mix(64);
  float peak = 0;
  for (float v : Mix(1024)) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.1f);
}

TEST(BufferQueuePool, QueuesAreLentOutAndComeBackOnTheLastRelease) {
  BufferQueuePool pool;  // no context: the AL buffers are not made, the lists still work
  EXPECT_EQ(pool.Size(), 64u);
  std::vector<BufferQueue*> held;
  for (int i = 0; i < 65; ++i) held.push_back(pool.Acquire());
  EXPECT_EQ(pool.Size(), 65u);
  BufferQueue* q = held[0];
  q->AddRef();
  EXPECT_EQ(q->PopFree(), nullptr);  // one holder: no buffers handed out
  q->AddRef();
  PcmBuffer* a = q->PopFree();
  ASSERT_NE(a, nullptr);
  a->Commit(10);
  a->AddMarker(0, 5);
  q->PushFilled(a);
  EXPECT_EQ(q->PopFilled(), a);
  q->ReturnBuffer(12345);  // not this queue's
  q->Release();            // the source lets go
  PcmBuffer* b = q->PopFree();
  EXPECT_EQ(b, nullptr);
  q->Release();
  EXPECT_EQ(q->GetRefCount(), 0);
  EXPECT_EQ(pool.Available(), 1u);
  EXPECT_EQ(a->Used(), 0);
  EXPECT_TRUE(a->Markers().empty());
  pool.Resize(16);
  EXPECT_EQ(pool.Size(), 16u);
  EXPECT_EQ(pool.Available(), 16u);
}

// Counts the blocks of a queue's size that the audio library's allocator hands out while it is
// in force, the table as it was put back after.
class CountedQueueBlocks {
 public:
  CountedQueueBlocks() : before_(Audio_Hooks()) {
    AudioHooks hooks = before_;
    hooks.allocator.allocate = &Allocate;
    Audio_SetHooks(hooks);
    blocks_ = 0;
  }
  ~CountedQueueBlocks() { Audio_SetHooks(before_); }
  CountedQueueBlocks(const CountedQueueBlocks&) = delete;
  CountedQueueBlocks& operator=(const CountedQueueBlocks&) = delete;
  static int Blocks() { return blocks_; }

 private:
  static void* Allocate(size_t bytes) {
    if (bytes == size_t(BufferQueue::kStorageBytes)) ++blocks_;
    return Audio_DefaultHooks().allocator.allocate(bytes);
  }
  static int blocks_;
  AudioHooks before_;
};
int CountedQueueBlocks::blocks_ = 0;

// The bytes a queue's buffers fill are taken when the pool first lends it out, never for queues no
// play took: the pool's 64 queues cost no memory at start-up, and a queue lent again keeps its own.
TEST(BufferQueuePool, QueuesTakeTheirBuffersBytesWhenFirstLentOut) {
  CountedQueueBlocks counted;
  BufferQueuePool pool;
  EXPECT_EQ(CountedQueueBlocks::Blocks(), 0) << "queues no play took hold bytes";
  BufferQueue* q = pool.Acquire();
  EXPECT_EQ(CountedQueueBlocks::Blocks(), 1);
  q->AddRef();
  q->AddRef();
  PcmBuffer* a = q->PopFree();
  PcmBuffer* b = q->PopFree();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->FreeBytes(), BufferQueue::kBufferBytes);
  EXPECT_EQ(b->FreeBytes(), BufferQueue::kBufferBytes);
  EXPECT_EQ(std::abs(a->Data() - b->Data()), BufferQueue::kBufferBytes) << "one block holds both buffers";
  const uint8_t* const block = std::min(a->Data(), b->Data());
  std::memset(a->WritePointer(), 1, size_t(a->FreeBytes()));  // the whole room is there to write
  q->PushFilled(a);
  q->Recycle(b);
  q->Release();
  q->Release();
  // The others lent out in turn, then the first again (the pool lends its oldest first): it
  // takes no second block, and its buffers still fill the one it had, emptied.
  std::vector<BufferQueue*> others;
  for (int i = 0; i < 63; ++i) others.push_back(pool.Acquire());
  EXPECT_EQ(CountedQueueBlocks::Blocks(), 64);
  BufferQueue* again = pool.Acquire();
  ASSERT_EQ(again, q);
  EXPECT_EQ(CountedQueueBlocks::Blocks(), 64);
  again->AddRef();
  again->AddRef();
  for (PcmBuffer* c : {again->PopFree(), again->PopFree()}) {
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->Data() == block || c->Data() == block + BufferQueue::kBufferBytes);
    EXPECT_EQ(c->FreeBytes(), BufferQueue::kBufferBytes);
  }
}

TEST(DecoderPoolInline, MessagesReachTasksAndFinishedOnesAreRefused) {
  AudioConsoleCapture capture;
  const std::vector<std::string>& log = AudioConsoleCapture::Lines();
  DecoderPool pool(false);
  pool.PostMessage(77, {kDecodeStop, 0});
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "error Error: Could not find decoding task for sound with id 77\n");
}

}  // namespace
}  // namespace bw

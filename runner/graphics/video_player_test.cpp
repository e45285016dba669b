#include "runner/graphics/video_player.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fixtures/runner/audio/builtins/sound_engine_test_fixture.h"
#include "tests/fixtures/runner/graphics/video_clip_test_support.h"
#include "runner/audio/engine/audio_wrappers.h"
#include "runner/ds/ds_services.h"
#include "runner/ds/ds_map.h"
#include "runner/value/heap/string_values.h"
#include "runner/async/async_request.h"
#include "runner/io/buffer.h"
#include "runner/base/frame_timing.h"

namespace bw::video_player_test {

using video_clip::kFrames;
using video_clip::kSoundPacket;
using video_clip::SoundSample;
using video_clip::WriteClip;

class Video : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = testing::TempDir() + "bw_clip.nut";
    ASSERT_TRUE(WriteClip(path_));
    Base_FrameSetSpeed(10);
    Base_FrameTiming().fps = 10;
    DropEvents();
  }
  void TearDown() override {
    Graphics_VideoDestroy();
    DropEvents();
    std::remove(path_.c_str());
  }
  // The "type" of every social event posted, oldest first.
  static std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (HTTP_REQ_CONTEXT* r = AsyncRequestList; r != nullptr; r = r->m_pNext) {
      if (r->m_Process != AsyncEventInfo_Process) continue;
      auto* info = static_cast<AsyncEventInfo*>(r->m_pUserData);
      if (info->subtype != 70) continue;
      CDS_Dictionary* map = DsMap_Get(info->map);
      const DsMapEntry* type = map != nullptr ? map->FindText("type") : nullptr;
      const char* text = type != nullptr ? bw::Value_StringText(&type->value) : nullptr;
      if (text != nullptr) out.push_back(text);
    }
    return out;
  }
  static void DropEvents() {
    while (HTTP_REQ_CONTEXT* r = AsyncRequestList) {
      AsyncRequestList = r->m_pNext;
      if (r->m_Cleanup) r->m_Cleanup(r);
      delete r;
    }
  }
  std::string path_;
};

// The clip plays to its end: each tick of a tenth of a second brings the next frame, black and
// white in turn; reading twice within a frame gives the frame once; the end is posted by the
// tick after the last frame.
TEST_F(Video, AShortClipPlaysToItsEnd) {
  VideoPlayer_Open(path_.c_str());
  EXPECT_EQ(Video_GetStatus(), 2);
  EXPECT_EQ(Video_GetWidth(), 16);
  EXPECT_EQ(Video_GetHeight(), 16);
  EXPECT_NEAR(Video_GetDuration(), 600, 100);
  EXPECT_EQ(Video_GetVolume(), 1.0) << "no sound track";
  EXPECT_EQ(Events(), std::vector<std::string>{"video_start"});

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  VideoPlayer_Open(path_.c_str());
  const std::string refused = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_NE(refused.find("Please close video player before attempting to play a new one\n"), std::string::npos);
  EXPECT_EQ(Video_GetStatus(), 2);

  std::vector<uint32_t> pixels(16 * 16);
  std::vector<uint32_t> firstPixels;
  for (int tick = 0; tick < 20 && Video_GetStatus() == 2; ++tick) {
    const int32_t got = Video_ReadFrame(pixels.data(), 16, 16);
    if (got == 1) {
      firstPixels.push_back(pixels[0]);
      EXPECT_EQ(Video_ReadFrame(pixels.data(), 16, 16), 2) << "nothing new within one frame";
    }
    Video_Tick();
  }
  ASSERT_EQ(firstPixels.size(), static_cast<size_t>(kFrames));
  for (size_t i = 0; i < firstPixels.size(); ++i) {
    EXPECT_EQ(firstPixels[i] >> 24, 0xFFu);
    EXPECT_EQ((firstPixels[i] & 0xFF) > 128, i % 2 == 1) << i;
  }
  EXPECT_EQ(Video_IsClosed(), -1);
  EXPECT_EQ(Video_GetStatus(), 0);
  EXPECT_EQ(Events(), (std::vector<std::string>{"video_start", "video_end"}));

  VideoPlayer_Open(path_.c_str());
  EXPECT_EQ(Video_GetStatus(), 2) << "a closed player opens again";
}

TEST_F(Video, LoopingRewindsWithoutAnEndAndPauseHoldsTheClock) {
  VideoPlayer_Open(path_.c_str());
  Video_SetLooping(1);
  EXPECT_EQ(Video_IsLooping(), 1);
  std::vector<uint32_t> pixels(16 * 16);
  int frames = 0;
  for (int tick = 0; tick < 3 * kFrames; ++tick) {
    if (Video_ReadFrame(pixels.data(), 16, 16) == 1) ++frames;
    Video_Tick();
  }
  EXPECT_GE(frames, 2 * kFrames);
  EXPECT_EQ(Video_GetStatus(), 2);
  EXPECT_EQ(Events(), std::vector<std::string>{"video_start"});

  Graphics_VideoPlayer()->state = 5;
  const int64_t clock = Graphics_VideoPlayer()->clock;
  Video_Tick();
  EXPECT_EQ(Graphics_VideoPlayer()->clock, clock);
  EXPECT_EQ(Video_ReadFrame(pixels.data(), 16, 16), 2);
  EXPECT_EQ(Video_GetStatus(), 3);
  Video_SetVolume(-1);
  EXPECT_EQ(Graphics_VideoPlayer()->volume, 1.0);
  Video_SetVolume(0.5);
  EXPECT_EQ(Graphics_VideoPlayer()->volume, 0.5);
}

// A file that is no video leaves the player in its first state; nothing is posted.
TEST_F(Video, DamagedFilesAreReportedAndNothingPlays) {
  const std::string junk = testing::TempDir() + "bw_junk.nut";
  std::ofstream(junk) << "not a video at all, just words";
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  VideoPlayer_Open(junk.c_str());
  const std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  std::remove(junk.c_str());
  EXPECT_NE(said.find(" Error: "), std::string::npos);
  EXPECT_EQ(Video_GetStatus(), 0);
  EXPECT_EQ(Video_IsClosed(), 0);
  std::vector<uint32_t> pixels(4);
  EXPECT_EQ(Video_ReadFrame(pixels.data(), 2, 2), 0);
  EXPECT_TRUE(Events().empty());
}

TEST(VideoClock, OneFrameOfTheSlowerRate) {
  EXPECT_EQ(Graphics_VideoClockStep(30, 30), 333333);
  EXPECT_EQ(Graphics_VideoClockStep(60, 60), 166666);
  EXPECT_EQ(Graphics_VideoClockStep(60, 30), 333333);
  EXPECT_EQ(Graphics_VideoClockStep(30, 0), 333333) << "no rate measured yet: the game speed";
}

// A clip with a sound track, played with the audio library started on a device that mixes only
// when asked.
class VideoWithSound : public SoundEngineTest {
 protected:
  void SetUp() override {
    SoundEngineTest::SetUp();
    path_ = testing::TempDir() + "bw_clip_sound.nut";
    ASSERT_TRUE(WriteClip(path_, true));
    Base_FrameSetSpeed(10);
    Base_FrameTiming().fps = 10;
    Start();
  }
  void TearDown() override {
    Graphics_VideoDestroy();
    std::remove(path_.c_str());
    SoundEngineTest::TearDown();
  }
  std::string path_;
};

// The sound track reaches the play queue as 16-bit samples while frames are asked for; with
// nothing mixed the queue fills to its 16 buffers and later samples are dropped; the volume is
// the playing sound's gain; the end stops the sound and frees the queue.
TEST_F(VideoWithSound, TheSoundTrackFeedsAPlayQueueUntilTheEnd) {
  VideoPlayer_Open(path_.c_str());
  ASSERT_EQ(Video_GetStatus(), 2);
  VideoAudioQueue* q = Graphics_VideoAudioQueue();
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->queue, -1) << "the queue is made with the first samples";
  EXPECT_EQ(q->freeBuffers, 16);

  // The first samples arrive with the first frames asked for.
  std::vector<uint32_t> pixels(16 * 16);
  ASSERT_EQ(Video_ReadFrame(pixels.data(), 16, 16), 1);
  Video_Tick();
  ASSERT_EQ(Video_ReadFrame(pixels.data(), 16, 16), 1);
  ASSERT_GE(q->queue, 0);
  ASSERT_GE(q->sound, 0);
  EXPECT_TRUE(Audio_SoundIsPlaying(q->sound));
  const int32_t queued = Audio_QueueGetNumBuffers(q->queue);
  EXPECT_GE(queued, 1);
  EXPECT_EQ(q->freeBuffers, 16 - queued);
  ASSERT_NE(q->buffers[0], nullptr);
  ASSERT_EQ(q->buffers[0]->m_UsedSize, kSoundPacket * 2);
  for (int i = 0; i < kSoundPacket; ++i) {
    int16_t v;
    std::memcpy(&v, q->buffers[0]->m_pData + 2 * i, 2);
    ASSERT_EQ(v, SoundSample(i)) << i;
  }

  EXPECT_FLOAT_EQ(Video_GetVolume(), 1.0);
  Video_SetVolume(0.25);
  EXPECT_FLOAT_EQ(Video_GetVolume(), 0.25);
  Video_SetVolume(-1);
  EXPECT_FLOAT_EQ(Video_GetVolume(), 0.25) << "the sentinel changes nothing";
  Video_Tick();
  EXPECT_FLOAT_EQ(Video_GetVolume(), 0.25);

  int ticks = 0;
  for (; ticks < 40 && Video_GetStatus() == 2; ++ticks) {
    Video_ReadFrame(pixels.data(), 16, 16);
    if (Video_GetStatus() == 2) Video_Tick();
  }
  ASSERT_EQ(Graphics_VideoAudioQueue(), q) << "still held until the closing tick";
  EXPECT_EQ(Audio_QueueGetNumBuffers(q->queue), 16) << "the full queue drops further samples";
  EXPECT_EQ(q->freeBuffers, 0);
  const int32_t sound = q->sound;

  Video_Tick();
  EXPECT_EQ(Video_IsClosed(), -1);
  EXPECT_EQ(Graphics_VideoAudioQueue(), nullptr);
  EXPECT_FALSE(Audio_SoundIsPlaying(sound));
  EXPECT_FLOAT_EQ(Video_GetVolume(), 1.0) << "no sound track any more";
}

// As the device plays the queued buffers, room opens for later samples.
TEST_F(VideoWithSound, PlayedBuffersMakeRoomForMoreSamples) {
  VideoPlayer_Open(path_.c_str());
  std::vector<uint32_t> pixels(16 * 16);
  // Fewer than 16 packets arrive per tick, so the ring index's step counts them.
  int fed = 0, next = 0;
  for (int tick = 0; tick < 40 && Video_GetStatus() == 2; ++tick) {
    Video_ReadFrame(pixels.data(), 16, 16);
    if (VideoAudioQueue* q = Graphics_VideoAudioQueue()) {
      fed += (q->nextBuffer - next + 16) % 16;
      next = q->nextBuffer;
    }
    Mix(48000 / 5);
    Tick();
    Video_Tick();
  }
  EXPECT_EQ(Graphics_VideoAudioQueue(), nullptr);
  EXPECT_GT(fed, 40) << "well past the 16 buffers a queue that is never played takes";
}

}  // namespace bw::video_player_test

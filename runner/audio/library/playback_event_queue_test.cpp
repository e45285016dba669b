// Playback-ended records on a context that mixes on demand: an end reported at the next drain, a
// faded stop reported once and at once, several instances on one source reported oldest first, a
// flush reporting everything.

#include "runner/audio/library/playback_event_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "runner/audio/library/voice_sources.h"
#include "runner/audio/library/vxal_core.h"
#include "tests/fixtures/runner/audio/mixer/audio_test_fixture.h"

namespace bw {
namespace {

class PlaybackEventQueueTest : public AudioContextTest {
 protected:
  void SetUp() override {
    AudioContextTest::SetUp();
    Audio_CreateSources(2);
    Audio_PlaybackEventQueueSet(&queue_);
    Audio_SoundMixerSetStoppedHandler([](const int32_t*, int) {
      Audio_PlaybackEventQueueGet()->SourcesStopped(Audio_VxalcGetCurrentContext()->stopped_ids);
    });
    int n = 0;
    sources_ = Audio_SourceNames(&n);
    pcm_.assign(8, 0.5f);
    buffer_ = Buffer(AL_FORMAT_MONO_FLOAT32, pcm_.data(), pcm_.size() * 4);
  }
  void TearDown() override {
    Audio_SoundMixerSetStoppedHandler(nullptr);
    Audio_PlaybackEventQueueSet(nullptr);
    Audio_CreateSources(0);
    AudioContextTest::TearDown();
  }
  void Start(int voice, int32_t instance) {
    Audio_VxalSourcei(sources_[voice], AL_BUFFER, buffer_);
    Audio_VxalSourcePlay(sources_[voice]);
    queue_.Register(voice, instance, 7);
  }
  std::vector<PlaybackEvent> Take() {
    std::vector<PlaybackEvent> out;
    PlaybackEvent e;
    while (VxAL_GetNextPlaybackEvent(&e) == VxAL_Ok) out.push_back(e);
    return out;
  }

  PlaybackEventQueue queue_;
  const int32_t* sources_ = nullptr;
  std::vector<float> pcm_;
  int32_t buffer_ = 0;
};

TEST_F(PlaybackEventQueueTest, PlayedToTheEndIsReportedOnTheNextDrain) {
  Start(0, 400001);
  Mix(4);
  queue_.Drain();
  EXPECT_TRUE(Take().empty());
  Mix(8);  // runs out in this block
  EXPECT_TRUE(Take().empty());  // not before the tick's drain
  queue_.Drain();
  const std::vector<PlaybackEvent> events = Take();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].sound_instance_id, 400001);
  EXPECT_EQ(events[0].sound_asset_index, 7);
  EXPECT_FALSE(events[0].was_stopped);
  PlaybackEvent e;
  EXPECT_EQ(VxAL_GetNextPlaybackEvent(&e), VxAL_NothingPending);
}

TEST_F(PlaybackEventQueueTest, FadedStopIsReportedOnceAndAtOnce) {
  Start(0, 400002);
  Mix(2);
  queue_.MarkStopped(0);
  queue_.MarkStopped(0);  // already stopping: no second event
  bool now = false;
  Audio_VxalSourceFade(sources_[0], &now);
  queue_.Drain();  // before the fade has finished
  std::vector<PlaybackEvent> events = Take();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].was_stopped);
  Mix(4);  // the fade ends and the source stops
  EXPECT_EQ(State(sources_[0]), AL_STOPPED);
  queue_.Drain();
  EXPECT_TRUE(Take().empty());
}

TEST_F(PlaybackEventQueueTest, InstancesOnOneSourceAreReportedOldestFirstAndFlushReportsAll) {
  Start(0, 400003);
  Mix(16);
  Start(0, 400004);
  Start(1, 400005);
  queue_.Drain();
  queue_.FlushAll();
  const std::vector<PlaybackEvent> events = Take();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].sound_instance_id, 400003);
  EXPECT_FALSE(events[0].was_stopped);
  EXPECT_EQ(events[1].sound_instance_id, 400004);
  EXPECT_TRUE(events[1].was_stopped);
  EXPECT_EQ(events[2].sound_instance_id, 400005);
  EXPECT_TRUE(events[2].was_stopped);
  // Voice slots without a source are ignored.
  queue_.Register(9, 1, 1);
  queue_.MarkStopped(-1);
  EXPECT_EQ(VxAL_GetNextPlaybackEvent(nullptr), VxAL_MissingArgument);
}

}  // namespace
}  // namespace bw

// Source records through the object layer's calls, on a context that mixes on demand: play waiting
// for data, pause and resume, fades and stops, what a stop resets, a sync group starting together,
// parameter checks, offsets, reuse of deleted records, and the listener calls.

#include "runner/audio/mixer/al_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "runner/audio/mixer/al_listener.h"
#include "tests/fixtures/runner/audio/mixer/audio_test_fixture.h"

namespace bw {
namespace {

// Gives the tests a silent mono buffer of 100000 float frames (400000 bytes, about 2.27 s at 44100
// Hz), long enough that the few frames each test mixes never reach its end.
class AlSourceTest : public AudioContextTest {
 protected:
  std::vector<float> samples_ = std::vector<float>(100000, 0.0f);
  int32_t Loaded() { return Buffer(AL_FORMAT_MONO_FLOAT32, samples_.data(), 400000, 44100); }
};

// Walks one source through both routes into PLAYING: the first start has to wait for a mix that
// finds data, while a resume from PAUSED takes effect inside the play call.
TEST_F(AlSourceTest, PlayWaitsForDataPauseAndResume) {
  const int32_t s = Source();
  Audio_VxalSourcePlay(s);
  EXPECT_EQ(State(s), AL_PENDING);
  Mix(16);  // no buffer: stays pending
  EXPECT_EQ(State(s), AL_PENDING);
  // Pausing a source that still waits for data only changes what it will become, so the check
  // reads the pending state. The play that follows has to turn that back, or the source would come
  // out of PENDING paused.
  Audio_VxalSourcePause(s);
  int pending = 0;
  Audio_VxalGetSourcei(s, AL_PENDING_STATE, &pending);
  EXPECT_EQ(pending, AL_PAUSED);
  Audio_VxalSourcePlay(s);
  const int32_t b = Loaded();
  Audio_VxalSourceQueueBuffers(s, 1, &b);
  Mix(16);
  EXPECT_EQ(State(s), AL_PLAYING);
  Audio_VxalSourcePause(s);
  EXPECT_EQ(State(s), AL_PAUSED);
  // A paused source must leave the playing list, since the mixer processes whatever is on it.
  EXPECT_FALSE(Find(s)->in_playing);
  Audio_VxalSourcePlay(s);  // resumes in the same call
  EXPECT_EQ(State(s), AL_PLAYING);
  EXPECT_TRUE(Find(s)->in_playing);
}

// Covers the fade that has nothing left to ramp: with the gain already at 0 the source skips
// STOPPING and the flag reports the stop to the caller.
TEST_F(AlSourceTest, FadingAndImmediateStops) {
  const int32_t s = Source(Loaded());
  Audio_VxalSourcePlay(s);
  Mix(4);
  // Sets only the gain to aim for. The mix after it has to run before the fade, because the fade
  // looks at the gain the last block ended at.
  Audio_VxalSourcef(s, AL_GAIN, 0.0f);
  Mix(4);  // the mixer reaches gain 0
  bool now = false;
  Audio_VxalSourceFade(s, &now);
  EXPECT_TRUE(now);
  EXPECT_EQ(State(s), AL_STOPPED);
  EXPECT_EQ(context_->stopped_ids, std::vector<int32_t>{s});
  // Fading an already stopped source leaves the flag as the caller set it.
  now = true;
  Audio_VxalSourceFade(s, &now);
  EXPECT_TRUE(now);

  // Stopping a static source that never played does nothing; a stopped one stays put.
  const int32_t t = Source(Loaded());
  Audio_VxalSourceStop(t);
  EXPECT_EQ(State(t), AL_INITIAL);
}

// Calls the internal stop directly. Unlike Audio_VxalSourceStop, which leaves a static source that
// never played in INITIAL, it takes such a source to STOPPED and queues its id.
TEST_F(AlSourceTest, StopSourceResetsAStaticSourceAndReleasesAStreamingQueue) {
  const int32_t s = Source(Loaded());
  ALsource* src = Find(s);
  // Written straight into the record, so that the 0 expected after the stop can only come from the
  // reset.
  src->sample_offset = 40;
  Audio_ALStopSource(context_, src);
  EXPECT_EQ(src->state, AL_STOPPED);
  EXPECT_EQ(src->sample_offset, 0u);
  EXPECT_EQ(src->current_buffer, nullptr);
  EXPECT_EQ(context_->stopped_ids.back(), s);

  const int32_t st = Source();
  const int32_t bufs[] = {Loaded(), Loaded(), Loaded()};
  Audio_VxalSourcei(st, AL_SOURCE_TYPE, AL_STREAMING);
  // With notifications on, the stop hands over the ids of all three queued buffers in queue order,
  // although none of them was played.
  Audio_VxalSourcei(st, AL_BUFFER_NOTIFICATIONS, 1);
  Audio_VxalSourceQueueBuffers(st, 3, bufs);
  ALsource* q = Find(st);
  EXPECT_EQ(q->buffers_queued, 3);
  Audio_ALStopSource(context_, q);
  EXPECT_EQ(q->buffers_queued, 0);
  EXPECT_EQ(q->queue_head, nullptr);
  EXPECT_EQ(q->buffer_queue, nullptr);
  EXPECT_EQ(q->source_type, AL_UNDETERMINED);
  EXPECT_EQ(context_->processed_buffers[st], (std::deque<int32_t>{bufs[0], bufs[1], bufs[2]}));
}

// The master gets its data first and must still wait: after the first mix both sources are
// PENDING, and only the second buffer lets the next mix start them, at equal offsets.
TEST_F(AlSourceTest, SyncGroupStartsTogetherOnceEveryMemberHasData) {
  const int32_t a = Source(), b = Source();
  Audio_VxalSourcei(b, AL_SYNC_MASTER, a);
  int master = 0;
  Audio_VxalGetSourcei(b, AL_SYNC_MASTER, &master);
  EXPECT_EQ(master, a);
  Audio_VxalSourcePlay(a);
  Audio_VxalSourcePlay(b);
  const int32_t ba = Loaded();
  Audio_VxalSourceQueueBuffers(a, 1, &ba);
  Mix(8);
  EXPECT_EQ(State(a), AL_PENDING);
  EXPECT_EQ(State(b), AL_PENDING);
  const int32_t bb = Loaded();
  Audio_VxalSourceQueueBuffers(b, 1, &bb);
  Mix(8);
  EXPECT_EQ(State(a), AL_PLAYING);
  EXPECT_EQ(State(b), AL_PLAYING);
  EXPECT_EQ(Find(a)->sample_offset, Find(b)->sample_offset);
  // Naming itself clears the master; an unknown id is an invalid value.
  Audio_VxalSourcei(b, AL_SYNC_MASTER, b);
  Audio_VxalGetSourcei(b, AL_SYNC_MASTER, &master);
  // -1 is what the getter gives for a source without a master. The master's member list must be
  // empty too, as the link is kept on both sides.
  EXPECT_EQ(master, -1);
  EXPECT_TRUE(Find(a)->sync_members.empty());
  Audio_VxalSourcei(b, AL_SYNC_MASTER, 9999);
  EXPECT_EQ(Audio_VxalGetError(), AL_INVALID_VALUE);
}

// The order of the checks matters: later reads rely on values that the table stored, such as pitch
// 0 and maximum distance 5.
TEST_F(AlSourceTest, ParameterChecks) {
  const int32_t s = Source(Loaded());
  struct Case {
    int code;
    float value;
    int error;
  } cases[] = {
      {AL_PITCH, -1, AL_INVALID_VALUE},        {AL_PITCH, 0, AL_NO_ERROR},
      {AL_CONE_INNER_ANGLE, 361, AL_INVALID_VALUE}, {AL_MIN_GAIN, 1.5f, AL_INVALID_VALUE},
      {AL_DOPPLER_FACTOR, 2, AL_INVALID_VALUE}, {AL_GAIN, -0.1f, AL_INVALID_VALUE},
      {AL_MAX_DISTANCE, 5, AL_NO_ERROR},       {AL_POSITION, 1, AL_INVALID_ENUM},
      {AL_BYTE_OFFSET, 3, AL_NO_ERROR},
  };
  // Reading the error also clears it: the row with pitch 0 expects no error right after pitch -1
  // raised one. A code that takes three values, such as the position, is an invalid enum here.
  for (const Case& c : cases) {
    Audio_VxalSourcef(s, c.code, c.value);
    EXPECT_EQ(Audio_VxalGetError(), c.error) << std::hex << c.code;
  }
  float f = 0;
  Audio_VxalGetSourcef(s, AL_PITCH, &f);
  EXPECT_EQ(f, 0.0f);
  Audio_VxalSourcei(s, AL_LOOPING, 2);
  EXPECT_EQ(Audio_VxalGetError(), AL_INVALID_VALUE);
  // The per-source distance model takes an unknown value without an error, unlike the context-wide
  // call, which rejects one.
  Audio_VxalSourcei(s, AL_DISTANCE_MODEL, 12345);
  EXPECT_EQ(Audio_VxalGetError(), AL_NO_ERROR);
  int v = 7;
  Audio_VxalGetSourcei(s, AL_BUFFER, &v);
  EXPECT_EQ(v, 1);  // never the buffer's id
  Audio_VxalGetSourcei(9999, AL_BUFFER, &v);
  EXPECT_EQ(Audio_VxalGetError(), AL_INVALID_NAME);
  Audio_VxalGetSourcei(s, AL_BUFFER, nullptr);
  EXPECT_EQ(Audio_VxalGetError(), AL_INVALID_VALUE);
  Audio_VxalSourcef(9999, AL_PITCH, 1);  // setters on unknown ids say nothing
  EXPECT_EQ(Audio_VxalGetError(), AL_NO_ERROR);
  Audio_VxalGetSourcei(s, AL_MAX_DISTANCE, &v);
  EXPECT_EQ(v, 5);
  // The largest float does not fit an int, so the integer getter is expected to saturate at
  // 2147483647.
  Audio_VxalSourcef(s, AL_MAX_DISTANCE, 3.402823466e38f);
  Audio_VxalGetSourcei(s, AL_MAX_DISTANCE, &v);
  EXPECT_EQ(v, 2147483647);
}

// At 44100 Hz, 2.5 s would be frame 110250, past the 100000 frames of the buffer.
TEST_F(AlSourceTest, OffsetsAndTheBufferSetter) {
  const int32_t s = Source(Loaded());
  Audio_VxalSourcef(s, AL_SEC_OFFSET, 2.5f);
  EXPECT_EQ(Find(s)->sample_offset, 100000u);  // clamped to the length
  int v = -1;
  Audio_VxalGetSourcei(s, AL_SAMPLE_OFFSET, &v);
  EXPECT_EQ(v, 0);  // not playing
  Audio_VxalSourcef(s, AL_SAMPLE_OFFSET, 441);
  Audio_VxalSourcePlay(s);
  Mix(1);
  float sec = 0;
  Audio_VxalGetSourcef(s, AL_SEC_OFFSET, &sec);
  // 441 / 44100 = 0.01 s: after this one-frame mix the getter still gives the position that was
  // set.
  EXPECT_FLOAT_EQ(sec, 0.01f);
  // Buffer 0 is refused on this playing source, which keeps the buffer it has.
  Audio_VxalSourcei(s, AL_BUFFER, 0);
  EXPECT_EQ(Audio_VxalGetError(), AL_INVALID_VALUE);
  EXPECT_NE(Find(s)->current_buffer, nullptr);
}

// The free list works as a stack: ids[1] is deleted before ids[2], so ids[2] is handed out first.
// Callers must set every parameter they rely on, since the pitch of 1.5 survives the reuse.
TEST_F(AlSourceTest, DeletedSourcesComeBackMostRecentFirstWithTheirParameters) {
  int32_t ids[3];
  Audio_VxalGenSources(3, ids);
  Audio_VxalSourcef(ids[1], AL_PITCH, 1.5f);
  Audio_VxalDeleteSources(1, &ids[1]);
  Audio_VxalDeleteSources(1, &ids[2]);
  EXPECT_EQ(Find(ids[1]), nullptr);
  int32_t again[2];
  Audio_VxalGenSources(2, again);
  EXPECT_EQ(again[0], ids[2]);
  EXPECT_EQ(again[1], ids[1]);
  float pitch = 0;
  Audio_VxalGetSourcef(ids[1], AL_PITCH, &pitch);
  EXPECT_EQ(pitch, 1.5f);
}

TEST_F(AlSourceTest, ListenerCallsAndDistanceModel) {
  Audio_VxalDistanceModel(0xD009);
  EXPECT_EQ(Audio_VxalGetError(), AL_INVALID_VALUE);
  Audio_VxalDistanceModel(AL_EXPONENT_DISTANCE_FADED);
  EXPECT_EQ(context_->distance_model, AL_EXPONENT_DISTANCE_FADED);
  Audio_VxalListenerf(AL_GAIN, -1);
  EXPECT_EQ(Audio_VxalGetError(), AL_INVALID_VALUE);
  // The direction is a source parameter, so the listener call rejects the code itself, whatever
  // the values.
  Audio_VxalListener3f(AL_DIRECTION, 0, 0, 0);
  EXPECT_EQ(Audio_VxalGetError(), AL_INVALID_ENUM);
  ListenerState listener;
  listener.SetPosition(1, 2, 3);
  listener.SetOrientation(0, 0, 1, 0, 1, 0);
  listener.SetGain(0.5f);
  // The gain is expected in the context before Update is called; position and orientation are
  // checked after it.
  EXPECT_EQ(context_->listener_gain, 0.5f);
  listener.Update();
  EXPECT_EQ(context_->listener_position[2], 3.0f);
  EXPECT_EQ(context_->listener_at[2], 1.0f);
  Audio_VxalcSetListenerMask(4);
  EXPECT_EQ(context_->default_listener_mask, 4);
  Audio_VxalcMakeContextCurrent(nullptr);
  Audio_VxalcSetListenerMask(8);  // no current context: nothing changes
  Audio_VxalcMakeContextCurrent(context_);
  EXPECT_EQ(context_->default_listener_mask, 4);
  EXPECT_STREQ(Audio_VxalGetErrorName(AL_INVALID_ENUM), "Invalid enum");
  EXPECT_STREQ(Audio_VxalGetErrorName(7), "Unknown error");
}

}  // namespace
}  // namespace bw

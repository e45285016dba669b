// The library's queues, sync groups, emitters, buses, audio groups and inputs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "runner/audio/library/audio_core.h"
#include "runner/audio/library/audio_group_table.h"
#include "runner/audio/library/audio_noise.h"
#include "runner/audio/library/audio_sound.h"
#include "runner/audio/library/handle_pool.h"
#include "runner/audio/library/playback_event_queue.h"
#include "runner/audio/library/vxal_buses.h"
#include "runner/audio/library/vxal_emitters.h"
#include "runner/audio/library/vxal_groups.h"
#include "runner/audio/library/vxal_inputs.h"
#include "runner/audio/library/vxal_listener.h"
#include "tests/fixtures/runner/audio/library/vxal_library_test_fixture.h"
#include "runner/audio/library/vxal_queues.h"

namespace bw {
namespace {

using VxalLibrary = VxalLibraryTest;

TEST_F(VxalLibrary, QueueBuffersPlayInOrderAndComeBackAsEvents) {
  int32_t queue = 0;
  ASSERT_EQ(VxAL_QueueCreate(2, 48000, 1, 1, &queue), VxAL_Ok);
  EXPECT_EQ(queue, 200000);
  int32_t count = -1;
  EXPECT_EQ(VxAL_QueueGetNumBuffers(queue, &count), VxAL_Ok);
  EXPECT_EQ(count, 0);
  // Three buffers of 100 frames at levels 1000, 2000, 3000.
  std::vector<std::vector<int16_t>> data;
  for (int b = 0; b < 3; ++b) data.emplace_back(200, int16_t(1000 * (b + 1)));
  int32_t voice = 0;
  for (int b = 0; b < 3; ++b)
    ASSERT_EQ(VxAL_QueueBuffer(queue, data[size_t(b)].data(), 70 + b, 0, 400, &voice), VxAL_Ok);
  EXPECT_EQ(VxAL_QueueGetNumBuffers(queue, &count), VxAL_Ok);
  EXPECT_EQ(count, 3);
  EXPECT_NE(Play(queue), -1);  // a play is a new instance on the queue's voice
  EXPECT_EQ(Play(queue), -1);  // one instance per queue
  EXPECT_TRUE(Logged("Warning: Can only play one instance of each audio queue."));
  std::vector<float> out = Mix(400);
  // Steady levels of the three buffers follow one another every 100 frames.
  EXPECT_NEAR(out[2 * 150] / out[2 * 50], 2.0, 1e-3);
  EXPECT_NEAR(out[2 * 250] / out[2 * 50], 3.0, 1e-3);
  EXPECT_EQ(out[2 * 350], 0.0f);
  VxAL_Tick();
  EXPECT_EQ(VxAL_QueueGetNumEvents(&count), VxAL_Ok);
  ASSERT_EQ(count, 3);
  QueueEvent events[3];
  VxAL_QueueGetEvents(events);
  for (int b = 0; b < 3; ++b) {
    EXPECT_EQ(events[b].queue_id, queue);
    EXPECT_EQ(events[b].buffer_id, 70 + b);
    EXPECT_EQ(events[b].queue_freed, 0);
  }
  PlaybackEvent e;
  EXPECT_EQ(VxAL_GetNextPlaybackEvent(&e), VxAL_NothingPending);  // queues give none
  EXPECT_EQ(VxAL_LoopSetStart(queue, 0), VxAL_InvalidHandle);
  EXPECT_EQ(VxAL_AudioSetPlaybackPosition(queue, 0), VxAL_InvalidHandle);
}

TEST_F(VxalLibrary, FreeingAQueueReportsItsWaitingBuffers) {
  int32_t queue = 0, voice = 0, count = 0;
  ASSERT_EQ(VxAL_QueueCreate(2, 48000, 0, 1, &queue), VxAL_Ok);
  std::vector<int16_t> data(100, 500);
  VxAL_QueueBuffer(queue, data.data(), 1, 0, 200, &voice);
  VxAL_QueueBuffer(queue, data.data(), 2, 0, 200, &voice);
  ASSERT_EQ(VxAL_QueueFree(queue), VxAL_Ok);
  VxAL_QueueGetNumEvents(&count);
  ASSERT_EQ(count, 2);
  QueueEvent events[2];
  VxAL_QueueGetEvents(events);
  EXPECT_EQ(events[0].buffer_id, 1);
  EXPECT_EQ(events[1].buffer_id, 2);
  EXPECT_EQ(events[0].queue_freed, 1);
  EXPECT_EQ(VxAL_QueueFree(queue), VxAL_InvalidHandle);
  int32_t sounds = 0;
  VxAL_AudioGetCount(&sounds);
  EXPECT_EQ(sounds, 0);  // the buffer sounds went with the queue
}

TEST_F(VxalLibrary, SyncGroupTracksStartInTheSameFrame) {
  // Left-only and right-only ramps: aligned tracks give equal left and right at every frame.
  std::vector<int16_t> left(2000), right(2000);
  for (int i = 0; i < 1000; ++i) left[size_t(i) * 2] = right[size_t(i) * 2 + 1] = int16_t(i * 20);
  const int32_t a = Sound(left), b = Sound(right);
  int32_t group = 0, track = 0;
  ASSERT_EQ(VxAL_SyncGroupCreate(0, &group), VxAL_Ok);
  EXPECT_EQ(VxAL_SyncGroupAddSound(group, a, &track), VxAL_Ok);
  EXPECT_EQ(track, 0);
  Mix(100);  // the first track's voice would be ahead if it started on its own
  EXPECT_EQ(VxAL_SyncGroupAddSound(group, b, &track), VxAL_Ok);
  EXPECT_EQ(track, 1);
  ASSERT_EQ(VxAL_SyncGroupPlay(group), VxAL_Ok);
  int32_t flag = 0;
  VxAL_SyncGroupIsPlaying(group, &flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(VxAL_SyncGroupAddSound(group, a, &track), VxAL_Ok);
  EXPECT_TRUE(Logged("Error: Cannot add assets to a sync group that isn't stopped"));
  EXPECT_EQ(track, 1);
  std::vector<float> out = Mix(512);
  bool heard = false;
  for (int i = 0; i < 512; ++i) {
    ASSERT_FLOAT_EQ(out[size_t(i) * 2], out[size_t(i) * 2 + 1]) << i;
    heard |= out[size_t(i) * 2] != 0;
  }
  EXPECT_TRUE(heard);
  VxAL_SyncGroupPause(group);
  VxAL_SyncGroupIsPaused(group, &flag);
  EXPECT_EQ(flag, 1);
  VxAL_SyncGroupPause(group);
  EXPECT_TRUE(Logged("Error: Cannot pause a sync group that isn't playing"));
  ASSERT_EQ(VxAL_SyncGroupStop(group), VxAL_Ok);  // paused sources stop at once
  VxAL_SyncGroupIsPlaying(group, &flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(VxAL_SyncGroupFree(group), VxAL_Ok);
  EXPECT_EQ(VxAL_SyncGroupFree(group), VxAL_InvalidHandle);
}

TEST_F(VxalLibrary, ARefusedSyncGroupPlayHoldsNoVoiceAndPlaysLater) {
  ASSERT_EQ(VxAL_EngineSetNumVoices(1), VxAL_Ok);
  const int32_t a = Dc(8000, 8000), b = Dc(8000, 8000), c = Dc(4000, 4000);
  int32_t group = 0, track = 0, flag = 0;
  ASSERT_EQ(VxAL_SyncGroupCreate(0, &group), VxAL_Ok);
  ASSERT_EQ(VxAL_SyncGroupAddSound(group, a, &track), VxAL_Ok);
  ASSERT_EQ(VxAL_SyncGroupAddSound(group, b, &track), VxAL_Ok);
  // One voice for two tracks: the second cannot get one, and the first gives its voice back.
  ASSERT_EQ(VxAL_SyncGroupPlay(group), VxAL_Ok);
  EXPECT_TRUE(Logged("could not acquire voice for channel"));
  VxAL_SyncGroupIsPlaying(group, &flag);
  EXPECT_EQ(flag, 0);
  const int32_t voice = Play(c);
  EXPECT_GE(voice, kFirstVoiceId);
  EXPECT_FLOAT_EQ(Mix(64)[0], 4000 / 32768.0f);
  ASSERT_EQ(VxAL_AudioStop(voice), VxAL_Ok);
  Mix(512);
  VxAL_Tick();
  // With voices enough, the same group plays both tracks in step.
  ASSERT_EQ(VxAL_EngineSetNumVoices(4), VxAL_Ok);
  ASSERT_EQ(VxAL_SyncGroupPlay(group), VxAL_Ok);
  VxAL_SyncGroupIsPlaying(group, &flag);
  EXPECT_EQ(flag, 1);
  EXPECT_FLOAT_EQ(Mix(64)[0], 16000 / 32768.0f);
}

TEST_F(VxalLibrary, ASyncGroupTrackThatCannotDecodeRefusesThePlay) {
  const int32_t a = Dc(8000, 8000), b = Dc(4000, 4000);
  int32_t group = 0, track = 0, flag = 0;
  ASSERT_EQ(VxAL_SyncGroupCreate(0, &group), VxAL_Ok);
  ASSERT_EQ(VxAL_SyncGroupAddSound(group, a, &track), VxAL_Ok);
  ASSERT_EQ(VxAL_SyncGroupAddSound(group, b, &track), VxAL_Ok);
  // The second track is decoded while playing, and with the core down no decoding can start.
  AudioSound* second = Audio_SoundFind(b);
  ASSERT_NE(second, nullptr);
  second->compressed = true;
  AudioCore_Destroy();
  ASSERT_EQ(VxAL_SyncGroupPlay(group), VxAL_Ok);
  AudioCore_Create();
  EXPECT_TRUE(Logged("could not start decoding a track"));
  VxAL_SyncGroupIsPlaying(group, &flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(Mix(64)[0], 0.0f);
  VxAL_Tick();
  PlaybackEvent e;
  EXPECT_EQ(VxAL_GetNextPlaybackEvent(&e), VxAL_NothingPending);  // nothing played, nothing ended
  // The voices came back: the same group plays once its tracks can.
  second->compressed = false;
  ASSERT_EQ(VxAL_SyncGroupPlay(group), VxAL_Ok);
  VxAL_SyncGroupIsPlaying(group, &flag);
  EXPECT_EQ(flag, 1);
  EXPECT_FLOAT_EQ(Mix(64)[0], 12000 / 32768.0f);
}

TEST_F(VxalLibrary, EmittersAreReusedAndCarryGainAndPosition) {
  int32_t ids[3];
  for (int32_t& id : ids) ASSERT_EQ(VxAL_EmitterCreate(&id), VxAL_Ok);
  VxAL_EmitterSetGain(ids[1], 0.5);
  ASSERT_EQ(VxAL_EmitterFree(ids[1]), VxAL_Ok);
  EXPECT_EQ(VxAL_EmitterFree(ids[1]), VxAL_InvalidHandle);
  int32_t again = -1;
  VxAL_EmitterCreate(&again);
  EXPECT_EQ(again, 1);
  float gain = 0;
  VxAL_EmitterGetGain(again, &gain);
  EXPECT_EQ(gain, 1.0f);

  SoundPlayRequest r;
  r.kind = 2;
  r.sound = Dc(1000, 1000);
  r.emitter = ids[0];
  int32_t voice = 0;
  ASSERT_EQ(VxAL_AudioPlay(&r, &voice), VxAL_Ok);
  ASSERT_NE(voice, -1);
  const int32_t source = Audio_FindVoice(voice)->source_id;
  VxAL_EmitterSetGain(ids[0], -1);
  EXPECT_EQ(Find(source)->target_gain, 0.0f);
  VxAL_EmitterSetPosition(ids[0], 10, 20, 30);
  float x = 0, y = 0, z = 0;
  VxAL_Tick();
  ALsource* s = Find(source);
  EXPECT_EQ(s->position[0], 10.0f);
  EXPECT_EQ(s->position[2], 30.0f);
  VxAL_EmitterGetPosition(ids[0], &x, &y, &z);
  EXPECT_EQ(y, 20.0f);

  r.emitter = 7;
  EXPECT_EQ(VxAL_AudioPlay(&r, &voice), VxAL_Ok);
  EXPECT_EQ(voice, -1);
  EXPECT_TRUE(Logged("Error: No emitter found for index 7"));
  int32_t highest = 0, slots = 0, in_use = 0;
  VxAL_EngineGetNumEmitters(&highest, &slots, &in_use);
  EXPECT_EQ(highest, 2);
  EXPECT_EQ(slots, 3);
  EXPECT_EQ(in_use, 3);
  EXPECT_EQ(VxAL_EngineSetFalloffModel(9), VxAL_InvalidValue);
  EXPECT_EQ(VxAL_ListenerGetCount(&in_use), VxAL_Ok);
  EXPECT_EQ(VxAL_ListenerSetPosition(1, 0, 0, 0), VxAL_InvalidHandle);
}

TEST_F(VxalLibrary, BusEntryPointsGuardHandlesAndSlots) {
  EXPECT_EQ(VxAL_BusDestroy(0), VxAL_InvalidOperation);
  EXPECT_EQ(VxAL_BusClearEffect(12345, 8), VxAL_InvalidValue);  // slot before bus
  int32_t bus = 0, effect = 0;
  ASSERT_EQ(VxAL_BusCreate(&bus), VxAL_Ok);
  const double params[2] = {0, 0.5};
  ASSERT_EQ(VxAL_EffectCreate(kGainEffect, params, &effect), VxAL_Ok);
  ASSERT_EQ(VxAL_BusSetEffect(bus, 2, effect), VxAL_Ok);
  int32_t got = 0;
  VxAL_BusGetEffect(bus, 2, &got);
  EXPECT_EQ(got, effect);
  EXPECT_EQ(VxAL_BusClearEffect(bus, 2), VxAL_Ok);
  EXPECT_EQ(VxAL_BusClearEffect(bus, 2), VxAL_InvalidOperation);
  VxAL_BusGetEffect(bus, 2, &got);
  EXPECT_EQ(got, -1);
  double value = 0;
  VxAL_BusSetParameter(bus, 0, 0.5);
  VxAL_BusGetParameter(bus, 0, &value);
  EXPECT_EQ(value, 1.0);
  VxAL_BusSetParameter(bus, 0, 0);
  VxAL_BusGetParameter(bus, 0, &value);
  EXPECT_EQ(value, 0.0);
  EXPECT_EQ(VxAL_BusSetParameter(bus, 2, 1), VxAL_InvalidOperation);

  int32_t emitter = 0, count = 0;
  VxAL_EmitterCreate(&emitter);
  ASSERT_EQ(VxAL_EmitterSetBus(emitter, bus), VxAL_Ok);
  VxAL_BusGetNumEmitters(bus, &count);
  EXPECT_EQ(count, 1);
  VxAL_EmitterFree(emitter);
  VxAL_BusGetNumEmitters(bus, &count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(VxAL_BusClearEmitters(mixer_->GetMainBus()->GetId()), VxAL_InvalidOperation);
  EXPECT_EQ(VxAL_BusDestroy(bus), VxAL_Ok);
  EXPECT_EQ(VxAL_BusGetNumEmitters(bus, &count), VxAL_InvalidHandle);
  int32_t rate = 0;
  EXPECT_EQ(VxAL_EngineGetSampleRate(&rate), VxAL_Ok);
  EXPECT_EQ(rate, 48000);
}

// The mixing thread runs buses and effects under the mixer's lock, so the main thread's writes
// to them must be made under it too: the lock hooks look at the value when the mixer's lock is
// taken and when it is let go, and a write made inside one hold shows old then new.
struct LockWatch {
  static void* mutex;
  static bool (*written)();
  static bool seen_old_at_lock, seen_new_inside;
  static VxAL_MutexFunctions real;
  static void Lock(void* m) {
    real.lock(m);
    if (m == mutex && written) seen_old_at_lock = !written();
  }
  static void Unlock(void* m) {
    if (m == mutex && written && seen_old_at_lock && written()) seen_new_inside = true;
    real.unlock(m);
  }
};
void* LockWatch::mutex = nullptr;
bool (*LockWatch::written)() = nullptr;
bool LockWatch::seen_old_at_lock = false, LockWatch::seen_new_inside = false;
VxAL_MutexFunctions LockWatch::real{};

TEST_F(VxalLibrary, BusAndEffectWritesAreMadeUnderTheMixersLock) {
  static int32_t bus = 0, gain = 0, eq = 0;
  const double gain_params[2] = {0, 0.5}, eq_params[1] = {0};
  ASSERT_EQ(VxAL_BusCreate(&bus), VxAL_Ok);
  ASSERT_EQ(VxAL_EffectCreate(kGainEffect, gain_params, &gain), VxAL_Ok);
  ASSERT_EQ(VxAL_EffectCreate(kEQEffect, eq_params, &eq), VxAL_Ok);
  static AudioMixer* mixer = mixer_;
  const struct {
    const char* what;
    std::function<int32_t()> write;
    bool (*written)();
  } cases[] = {
      {"effect parameter", [] { return VxAL_EffectSetParameter(gain, 0, 1); },
       [] { return mixer->FindEffect(gain)->GetBypass(); }},
      {"bus bypass", [] { return VxAL_BusSetParameter(bus, 0, 1); },
       [] { return mixer->FindBus(bus)->GetBypass(); }},
      {"bus gain", [] { return VxAL_BusSetParameter(bus, 1, 0.25); },
       [] { return mixer->FindBus(bus)->GetGain() == 0.25; }},
      // The band halves what the equaliser passes once it is set.
      {"equaliser band", [] { return VxAL_EffectSetBand(eq, 0, gain); },
       [] {
         float block[1] = {1};
         mixer->FindEffect(gain)->SetBypass(0);
         mixer->FindEffect(eq)->Process(block, 1, 1);
         return block[0] == 0.5f;
       }},
  };
  const AudioHooks before = Audio_Hooks();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.written());
    AudioHooks watching = before;
    LockWatch::real = before.mutex;
    LockWatch::mutex = mixer_->Mutex();
    LockWatch::written = c.written;
    LockWatch::seen_old_at_lock = LockWatch::seen_new_inside = false;
    watching.mutex.lock = &LockWatch::Lock;
    watching.mutex.unlock = &LockWatch::Unlock;
    Audio_SetHooks(watching);
    const int32_t result = c.write();
    Audio_SetHooks(before);
    LockWatch::written = nullptr;
    EXPECT_EQ(result, VxAL_Ok);
    EXPECT_TRUE(c.written());
    EXPECT_TRUE(LockWatch::seen_new_inside);
  }
}

TEST_F(VxalLibrary, AudioGroupsLoadUnloadAndReportOnce) {
  int32_t a = -1, b = -1;
  ASSERT_EQ(VxAL_GroupCreate("A", &a), VxAL_Ok);
  ASSERT_EQ(VxAL_GroupCreate("B", &b), VxAL_Ok);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  double progress = 0;
  VxAL_GroupGetLoadProgress(0, &progress);
  EXPECT_EQ(progress, 100.0);
  EXPECT_EQ(VxAL_GroupLoad(b, nullptr), VxAL_InvalidOperation);  // no sounds yet
  int32_t pending = 0;
  EXPECT_EQ(VxAL_GroupNextLoaded(&pending), VxAL_NothingPending);

  AudioSoundDesc d;
  d.name = "in_b";
  d.group_id = b;
  d.kind = 101;
  d.duration = 1;
  int32_t sound = 0;
  ASSERT_EQ(VxAL_AudioCreate(&d, &sound), VxAL_Ok);
  EXPECT_EQ(Play(sound), -1);
  EXPECT_TRUE(Logged("Error: Audio group for in_b (1) is not loaded"));
  const int block = 0;
  ASSERT_EQ(VxAL_GroupLoad(b, &block), VxAL_Ok);
  EXPECT_EQ(VxAL_GroupLoad(b, &block), VxAL_InvalidOperation);
  int32_t state = 0;
  for (int i = 0; i < 200 && state != 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    VxAL_Tick();
    VxAL_GroupGetState(b, &state);
  }
  EXPECT_EQ(state, 2);
  EXPECT_EQ(VxAL_GroupNextLoaded(&pending), VxAL_Ok);
  EXPECT_EQ(pending, b);
  EXPECT_EQ(VxAL_GroupNextLoaded(&pending), VxAL_NothingPending);
  ASSERT_EQ(VxAL_GroupUnload(b), VxAL_Ok);
  VxAL_Tick();
  const void* data = nullptr;
  EXPECT_EQ(VxAL_GroupNextReleasedData(&data), VxAL_Ok);
  EXPECT_EQ(data, &block);
  EXPECT_EQ(VxAL_GroupNextReleasedData(&data), VxAL_NothingPending);
  EXPECT_EQ(VxAL_GroupSetGain(b, 0.25, -5), VxAL_Ok);
  float gain = 0;
  VxAL_GroupGetGain(b, &gain);
  EXPECT_EQ(gain, 0.25f);
  EXPECT_EQ(VxAL_GroupGetGain(9, &gain), VxAL_InvalidHandle);
}

// Groups A and B, and one sound in B, which the returned id names.
int32_t GroupBWithASound() {
  int32_t group = -1, sound = 0;
  EXPECT_EQ(VxAL_GroupCreate("A", &group), VxAL_Ok);
  EXPECT_EQ(VxAL_GroupCreate("B", &group), VxAL_Ok);
  AudioSoundDesc d;
  d.name = "in_b";
  d.group_id = group;
  d.kind = 101;
  d.duration = 1;
  EXPECT_EQ(VxAL_AudioCreate(&d, &sound), VxAL_Ok);
  return group;
}

TEST_F(VxalLibrary, AGroupWhoseLoadingThreadCannotStartIsNotLeftLoading) {
  int32_t state = -1;
  const int32_t group = GroupBWithASound();
  const AudioHooks logging = Audio_Hooks();
  AudioHooks refusing = logging;
  refusing.thread.start = [](void (*)(void*), void*) -> void* { return nullptr; };
  Audio_SetHooks(refusing);
  const int block = 0;
  EXPECT_EQ(VxAL_GroupLoad(group, &block), VxAL_Failed);
  EXPECT_TRUE(Logged("Could not start the loading thread of audio group 1"));
  VxAL_Tick();
  VxAL_GroupGetState(group, &state);
  EXPECT_EQ(state, 0);
  const void* data = nullptr;
  EXPECT_EQ(VxAL_GroupNextReleasedData(&data), VxAL_NothingPending);  // the caller keeps its block
  // With threads again, the same group loads.
  Audio_SetHooks(logging);
  ASSERT_EQ(VxAL_GroupLoad(group, &block), VxAL_Ok);
  for (int i = 0; i < 200 && state != 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    VxAL_Tick();
    VxAL_GroupGetState(group, &state);
  }
  EXPECT_EQ(state, 2);
  ASSERT_EQ(VxAL_GroupUnload(group), VxAL_Ok);
  VxAL_Tick();
  EXPECT_EQ(VxAL_GroupNextReleasedData(&data), VxAL_Ok);
  EXPECT_EQ(data, &block);
}

// A game that quits while a group is still loading (its first frames) shuts the library down
// with the loading thread running. The thread is held here until the shutdown stops it, with
// groups made after its own, which the table frees first: the load must end before any group
// goes, and the thread must not look anything up in the table it is being torn from.
namespace held_load {
std::atomic<bool> released{false};
std::atomic<int> groups_at_stop{-1};  // the groups the table still held at the stop
struct Held {
  std::thread thread;
};
void* Start(void (*entry)(void*), void* arg) {
  released = false;
  auto* held = new Held;
  held->thread = std::thread([entry, arg] {
    while (!released.load()) std::this_thread::yield();
    entry(arg);
  });
  return held;
}
void Stop(void* handle) {
  if (handle == nullptr) return;
  auto* held = static_cast<Held*>(handle);
  // Whatever stops the load, every group is still there to be read when the thread ends.
  int found = 0;
  for (int32_t id = 0; id < static_cast<int32_t>(Audio_Groups().Count()); ++id)
    found += Audio_Groups().Find(id) != nullptr && Audio_Groups().Find(id)->id == id;
  groups_at_stop = found;
  released = true;
  held->thread.join();
  delete held;
}
}  // namespace held_load

TEST_F(VxalLibrary, AGroupStillLoadingAtShutdownEndsBeforeAnyGroupGoes) {
  int32_t later = -1;
  const int32_t loading = GroupBWithASound();
  const AudioHooks before = Audio_Hooks();
  AudioHooks holding = before;
  holding.thread.start = &held_load::Start;
  holding.thread.stop = &held_load::Stop;
  Audio_SetHooks(holding);
  const int block = 0;
  ASSERT_EQ(VxAL_GroupLoad(loading, &block), VxAL_Ok);
  for (const char* name : {"C", "D", "E", "F", "G", "H", "I", "J"}) ASSERT_EQ(VxAL_GroupCreate(name, &later), VxAL_Ok);
  const int groups = static_cast<int>(Audio_Groups().Count());
  Audio_Groups().Clear();
  Audio_SetHooks(before);
  EXPECT_EQ(held_load::groups_at_stop.load(), groups) << "the load was stopped while the groups went";
  EXPECT_EQ(Audio_Groups().Count(), 0u);
  // The group's block is handed back, the caller's to free, as after any unload.
  const void* data = nullptr;
  EXPECT_EQ(VxAL_GroupNextReleasedData(&data), VxAL_Ok);
  EXPECT_EQ(data, &block);
}

TEST_F(VxalLibrary, InputsCheckSizesAndHandles) {
  char buffer[8];
  EXPECT_EQ(VxAL_InputRead(0, buffer, 3), VxAL_InvalidValue);
  EXPECT_EQ(VxAL_InputRead(0, buffer, -2), VxAL_InvalidValue);
  EXPECT_EQ(VxAL_InputRead(0, buffer, 2), VxAL_InvalidHandle);
  EXPECT_EQ(VxAL_InputStop(0), VxAL_InvalidHandle);
  int32_t count = -1;
  ASSERT_EQ(VxAL_InputGetCount(&count), VxAL_Ok);
  const char* name = nullptr;
  EXPECT_EQ(VxAL_InputGetInfo(count, &name), VxAL_InvalidHandle);
  int32_t handle = 0;
  EXPECT_EQ(VxAL_InputStart(count, &handle), VxAL_InvalidHandle);

  // Handles: the oldest freed one comes back first.
  HandlePool<int> pool;
  const int32_t h0 = pool.Add(std::make_unique<int>(0));
  const int32_t h1 = pool.Add(std::make_unique<int>(1));
  pool.Release(h0);
  EXPECT_EQ(pool.Add(std::make_unique<int>(2)), h0);
  EXPECT_EQ(pool.Add(std::make_unique<int>(3)), h1 + 1);
}

// The group table goes as the process ends; when that end skipped the audio shutdown, the device
// still mixing the groups' sounds is stopped before they are freed, and with no device nothing is.
TEST(AudioGroupTableEnd, TheCurrentDeviceStopsMixingBeforeTheGroupsAreFreed) {
  struct Counting : ALCdevice_struct {
    int stops = 0;
    void StopMixing() override { ++stops; }
  };
  Counting device;
  ALCcontext* context = Audio_VxalcCreateContext(&device, nullptr);
  Audio_VxalcMakeContextCurrent(context);
  {
    AudioGroupTable table;
    ASSERT_NE(table.Create("A"), nullptr);
  }
  EXPECT_EQ(device.stops, 1);
  Audio_VxalcMakeContextCurrent(nullptr);
  { AudioGroupTable table; }
  EXPECT_EQ(device.stops, 1);
  Audio_VxalcDestroyContext(context);
}

}  // namespace
}  // namespace bw

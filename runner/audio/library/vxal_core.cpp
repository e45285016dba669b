// The library's life cycle (vxal_core.h). VxAL_Tick is the one place the order of the
// per-frame steps is written; each step lives in the file of what it steps. Main thread only,
// except SourcesStopped, which the mixing thread calls under the context lock.

#include "runner/audio/library/vxal_core.h"

#include <cmath>

#include "runner/audio/library/audio_core.h"
#include "runner/audio/library/audio_emitter.h"
#include "runner/audio/library/audio_group_table.h"
#include "runner/audio/library/audio_noise.h"
#include "runner/audio/library/audio_sound.h"
#include "runner/audio/library/playback_event_queue.h"
#include "runner/audio/library/sync_group.h"
#include "runner/audio/library/voice_sources.h"
#include "runner/audio/library/voice_table.h"
#include "runner/audio/library/vxal_emitters.h"
#include "runner/audio/library/vxal_groups.h"
#include "runner/audio/library/vxal_inputs.h"
#include "runner/audio/library/vxal_listener.h"
#include "runner/audio/library/vxal_queues.h"
#include "runner/audio/library/vxal_voices.h"
#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/al_listener.h"
#include "runner/audio/mixer/al_source.h"
#include "runner/audio/mixer/audio_bus.h"
#include "runner/audio/mixer/audio_device.h"
#include "runner/audio/mixer/device_open.h"
#include "runner/audio/mixer/gain_ramp.h"
#include "runner/audio/mixer/mix_clock.h"
#include "runner/audio/mixer/sound_mixer.h"

namespace bw::vxal_core {
bool g_initialised = false;
bool g_enabled = false;
constexpr const char* kFile = "VxAL/src/Audio_Main";

void SourcesStopped(const int32_t*, int) {
  // Called by the mixing step under the context lock: hand over the context's stopped list.
  ALCcontext* c = Audio_VxalcGetCurrentContext();
  if (PlaybackEventQueue* q = Audio_PlaybackEventQueueGet(); q && c) q->SourcesStopped(c->stopped_ids);
}
}  // namespace bw::vxal_core

using namespace bw::vxal_core;

// The device and context first (the mixing thread may start mixing as soon as the device
// opens, and finds an empty context and no mixer until they are published), then the core
// pools, the mixer, one source per voice slot and the listener; group 0's sounds are prepared
// here, on the main thread, since group 0 counts as loaded from the start.
int32_t bw::VxAL_Init() {
  if (!Audio_VxalcGetCurrentContext()) {
    ALCdevice_struct* device = Audio_VxalcOpenDevice(nullptr);
    Audio_VxalcMakeContextCurrent(Audio_VxalcCreateContext(device, nullptr));
  }
  AudioCore_Create();
  g_enabled = true;
  if (!bw::Audio_MixerGet()) bw::Audio_MixerSet(new AudioMixer());
  bw::Audio_CreateSources(AudioCore_GetVoiceCount());
  Audio_VxalDistanceModel(AL_INVERSE_DISTANCE);
  VxAL_CheckError("Setting distance model", kFile, "VxAL_Init", __LINE__);
  bw::Audio_CreateListener();
  if (AudioGroup* group0 = bw::Audio_Groups().Find(0)) {
    AudioGroup_LoadSounds(0);
    group0->SetState(2);
  }
  if (!bw::Audio_PlaybackEventQueueGet()) bw::Audio_PlaybackEventQueueSet(new PlaybackEventQueue());
  bw::Audio_SoundMixerSetStoppedHandler(SourcesStopped);
  g_initialised = true;
  return VxAL_Ok;
}

int32_t bw::VxAL_SubTick() {
  if (bw::Audio_CoreEnabled()) bw::Audio_CoreDecoderPass();
  return VxAL_Ok;
}

int32_t bw::VxAL_Tick() {
  if (!g_enabled) return VxAL_Ok;
  ALCcontext* context = Audio_VxalcGetCurrentContext();
  if (context && AudioDevice_TakeChanged() && context->device) {
    Audio_VxalcCloseDevice(context->device);
    context->SetDevice(nullptr);
    context->SetDevice(Audio_VxalcOpenDevice(nullptr));
    if (AudioMixer* mixer = bw::Audio_MixerGet()) {
      int32_t format[2];
      VxAL_GetDeviceFormat(format);
      mixer->NotifyDeviceChanged({format[0], format[1]});
    }
  }
  // What the mixer stopped since the last tick: ended records become events, their voices free
  // slots, and sync groups whose tracks all ended reset.
  if (PlaybackEventQueue* q = bw::Audio_PlaybackEventQueueGet()) q->Drain();
  bw::Audio_VoicesReclaimStopped();
  SyncGroup_UpdateAll();
  // Plays from here until the next tick are stamped with this time; the mixer starts each that
  // far into its first block. Before the first mix there is no block time, so this one stands in.
  const int64_t now = Clock_NowNs();
  bw::Audio_SetLastTickNs(now);
  if (bw::Audio_SoundMixerLastMixNs() == 0) bw::Audio_SoundMixerSetLastMixNs(now);
  bw::Audio_GroupsTick();
  if (ListenerState* listener = bw::Audio_Listener()) listener->Update();
  bw::Audio_EndFailedDecodes();
  // The ramps move before the gains are applied, so every source gets this tick's gain.
  bw::ActiveGainRamps::UpdateAll();
  bw::Audio_VoicesApplyGains();
  bw::Audio_EmittersTick();
  bw::Audio_QueuesTick();
  return VxAL_Ok;
}

// Voices and sources stop first and the device closes before any record goes, so the mixing
// thread has stopped reading them; the sounds are cleared while the context is still current,
// so their AL buffers are deleted with them.
int32_t bw::VxAL_Quit() {
  ALCcontext* context = Audio_VxalcGetCurrentContext();
  VxAL_AudioStopAll(true);
  bw::Audio_DeleteSources();
  if (bw::Audio_CoreEnabled()) bw::Audio_SyncGroupClear();  // playing groups stop at once, before the pools go
  AudioCore_Destroy();
  g_enabled = false;
  if (context && context->device) {
    Audio_VxalcCloseDevice(context->device);
    context->SetDevice(nullptr);
  }
  bw::Audio_StopAllInputs();
  bw::Audio_DestroyListener();
  bw::Audio_Groups().Clear();
  bw::Audio_ClearEmitters();
  bw::Audio_SoundsClear();  // while the context is current, so their buffers are deleted
  bw::Audio_DestroyVoices();
  bw::Audio_ClearQueueEvents();
  if (context) {
    Audio_VxalcMakeContextCurrent(nullptr);
    Audio_VxalcDestroyContext(context);
  }
  delete bw::Audio_MixerGet();
  bw::Audio_MixerSet(nullptr);
  bw::Audio_SoundMixerSetStoppedHandler(nullptr);
  delete bw::Audio_PlaybackEventQueueGet();
  bw::Audio_PlaybackEventQueueSet(nullptr);
  g_initialised = false;
  return VxAL_Ok;
}

int32_t bw::VxAL_EngineIsAvailable(int32_t* out) {
  if (!out) return VxAL_SetLastError(VxAL_MissingArgument, "A given parameter was nullptr\n");
  *out = 1;
  return VxAL_Ok;
}

int32_t bw::VxAL_GetNextPlaybackEvent(PlaybackEvent* out) {
  if (!out) return VxAL_SetLastError(VxAL_MissingArgument, "A given parameter was nullptr\n");
  PlaybackEventQueue* q = bw::Audio_PlaybackEventQueueGet();
  if (!q || q->Events().empty()) return VxAL_NothingPending;
  *out = q->Events().front();
  q->Events().pop_front();
  return VxAL_Ok;
}

int32_t bw::VxAL_DbToLin(double decibels, double* out) {
  if (!out) return VxAL_SetLastError(VxAL_MissingArgument, "A given parameter was nullptr\n");
  *out = std::pow(10.0, decibels / 20.0);
  return VxAL_Ok;
}

int32_t bw::VxAL_LinToDb(double value, double* out) {
  if (!out) return VxAL_SetLastError(VxAL_MissingArgument, "A given parameter was nullptr\n");
  *out = 20.0 * std::log10(value);
  return VxAL_Ok;
}

void bw::VxAL_GetDeviceFormat(int32_t out[2]) {
  out[0] = out[1] = 0;
  ALCcontext* c = Audio_VxalcGetCurrentContext();
  if (!c || !c->device) return;
  out[0] = static_cast<int32_t>(c->device->frequency);
  out[1] = c->device->channel_count;
}

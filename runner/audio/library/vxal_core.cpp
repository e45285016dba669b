#include "runner/audio/library/vxal_core.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "runner/audio/library/audio_group_table.h"
#include "runner/audio/library/audio_noise.h"
#include "runner/audio/library/audio_sound.h"
#include "runner/audio/library/decoder_pool.h"
#include "runner/audio/library/playback_event_queue.h"
#include "runner/audio/library/sync_group.h"
#include "runner/audio/library/vxal_emitters.h"
#include "runner/audio/library/vxal_inputs.h"
#include "runner/audio/library/vxal_queues.h"
#include "runner/audio/library/vxal_voices.h"
#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/al_listener.h"
#include "runner/audio/mixer/al_source.h"
#include "runner/audio/mixer/audio_bus.h"
#include "runner/audio/mixer/audio_device.h"
#include "runner/audio/mixer/gain_ramp.h"
#include "runner/audio/mixer/mix_clock.h"
#include "runner/audio/mixer/sound_mixer.h"
#include "runner/audio/mixer/vxal_hooks.h"

namespace bw {
namespace vxal_core {
char g_last_error[1024] = "";
bool g_initialised = false;
bool g_enabled = false;
int32_t g_falloff_model = 0;
ListenerState* g_listener = nullptr;
std::vector<int32_t> g_source_names;
constexpr const char* kFile = "VxAL/src/Audio_Main";

void SourcesStopped(const int32_t*, int) {
  // Called by the mixing step under the context lock: hand over the context's stopped list.
  ALCcontext* c = vxalcGetCurrentContext();
  if (PlaybackEventQueue* q = PlaybackEventQueue_Get(); q && c) q->SourcesStopped(c->stopped_ids);
}
}  // namespace vxal_core

int32_t Audio_CheckListener(int32_t index) {
  if (!vxal_core::g_listener)
    return VxAL_SetLastError(VxAL_NotInitialised, "Audio listener has not been initialised\n");
  if (index != 0)
    return VxAL_SetLastError(VxAL_InvalidHandle, "Index did not map to an existing audio listener\n");
  return VxAL_Ok;
}
ListenerState* Audio_Listener() { return vxal_core::g_listener; }
const int32_t* Audio_SourceNames(int* count) {
  *count = static_cast<int>(vxal_core::g_source_names.size());
  return vxal_core::g_source_names.data();
}
}  // namespace bw

using namespace bw::vxal_core;

int32_t VxAL_SetLastError(int32_t code, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(g_last_error, sizeof g_last_error, format, args);
  va_end(args);
  return code;
}

const char* VxAL_GetLastError() { return g_last_error; }

void Audio_CreateSources(int count) {
  g_source_names.assign(static_cast<size_t>(count > 0 ? count : 0), 0);
  vxalGenSources(count, g_source_names.data());
  VxAL_CheckError("Generating sources", kFile, "Audio_CreateSources", __LINE__);
}

int Audio_FalloffToDistanceModel() {
  if (g_falloff_model == 0) return 0;
  if (g_falloff_model >= 1 && g_falloff_model <= 8) return 0xD000 + g_falloff_model;
  bw::Audio_Hooks().logger(2, "Audio falloff is an unknown model\n");
  return -1;
}

int32_t VxAL_Init() {
  if (!vxalcGetCurrentContext()) {
    ALCdevice_struct* device = vxalcOpenDevice(nullptr);
    vxalcMakeContextCurrent(vxalcCreateContext(device, nullptr));
  }
  AudioCore_Create();
  g_enabled = true;
  if (!AudioMixer_Get()) AudioMixer_Set(new AudioMixer());
  if (!g_listener) g_listener = new ListenerState();
  Audio_CreateSources(AudioCore_GetVoiceCount());
  vxalDistanceModel(AL_INVERSE_DISTANCE);
  VxAL_CheckError("Setting distance model", kFile, "VxAL_Init", __LINE__);
  g_listener->SetPosition(0, 0, 0);
  g_listener->SetOrientation(0, 0, 1, 0, 1, 0);
  if (AudioGroup* group0 = AudioGroups().Find(0)) {
    AudioGroup_LoadSounds(0);
    group0->SetState(2);
  }
  if (!PlaybackEventQueue_Get()) PlaybackEventQueue_Set(new PlaybackEventQueue());
  bw::SoundMixer_SetStoppedHandler(SourcesStopped);
  g_initialised = true;
  return VxAL_Ok;
}

int32_t VxAL_SubTick() {
  if (AudioCore_Enabled()) bw::DecoderPool_MainThreadPass();
  return VxAL_Ok;
}

int32_t VxAL_Tick() {
  if (!g_enabled) return VxAL_Ok;
  ALCcontext* context = vxalcGetCurrentContext();
  if (context && AudioDevice_TakeChanged() && context->device) {
    vxalcCloseDevice(context->device);
    context->SetDevice(nullptr);
    context->SetDevice(vxalcOpenDevice(nullptr));
    if (AudioMixer* mixer = AudioMixer_Get()) {
      int32_t format[2];
      VxAL_GetDeviceFormat(format);
      mixer->NotifyDeviceChanged({format[0], format[1]});
    }
  }
  if (PlaybackEventQueue* q = PlaybackEventQueue_Get()) q->Drain();
  bw::Audio_VoicesReclaimStopped();
  SyncGroup_UpdateAll();
  const int64_t now = Clock_NowNs();
  bw::Audio_SetLastTickNs(now);
  if (bw::SoundMixer_LastMixNs() == 0) bw::SoundMixer_SetLastMixNs(now);
  AudioGroups().Update();
  if (g_listener) g_listener->Update();
  bw::DecoderPool_HandleFailedTasks();
  bw::ActiveGainRamps::UpdateAll();
  bw::Audio_VoicesApplyGains();
  bw::Audio_EmittersTick();
  bw::Audio_QueuesTick();
  return VxAL_Ok;
}

void Audio_DeleteSources() {
  if (g_source_names.empty()) return;
  vxalSourceStopv(static_cast<int>(g_source_names.size()), g_source_names.data());
  vxalDeleteSources(static_cast<int>(g_source_names.size()), g_source_names.data());
  VxAL_CheckError("Deleting sources", kFile, "Audio_DeleteSources", __LINE__);
  g_source_names.clear();
}

int32_t VxAL_Quit() {
  ALCcontext* context = vxalcGetCurrentContext();
  VxAL_AudioStopAll(true);
  Audio_DeleteSources();
  AudioCore_Destroy();
  g_enabled = false;
  if (context && context->device) {
    vxalcCloseDevice(context->device);
    context->SetDevice(nullptr);
  }
  bw::Audio_StopAllInputs();
  delete g_listener;
  g_listener = nullptr;
  AudioGroups().Clear();
  bw::Audio_ClearEmitters();
  bw::AudioSounds_Clear();  // while the context is current, so their buffers are deleted
  bw::Audio_DestroyVoices();
  bw::Audio_ClearQueueEvents();
  if (context) {
    vxalcMakeContextCurrent(nullptr);
    vxalcDestroyContext(context);
  }
  delete AudioMixer_Get();
  AudioMixer_Set(nullptr);
  bw::SoundMixer_SetStoppedHandler(nullptr);
  delete PlaybackEventQueue_Get();
  PlaybackEventQueue_Set(nullptr);
  g_initialised = false;
  return VxAL_Ok;
}

int32_t VxAL_EngineIsAvailable(int32_t* out) {
  if (!out) return VxAL_SetLastError(VxAL_MissingArgument, "A given parameter was nullptr\n");
  *out = 1;
  return VxAL_Ok;
}

int32_t VxAL_GetNextPlaybackEvent(PlaybackEvent* out) {
  if (!out) return VxAL_SetLastError(VxAL_MissingArgument, "A given parameter was nullptr\n");
  PlaybackEventQueue* q = PlaybackEventQueue_Get();
  if (!q || q->Events().empty()) return VxAL_NothingPending;
  *out = q->Events().front();
  q->Events().pop_front();
  return VxAL_Ok;
}

int32_t VxAL_DbToLin(double decibels, double* out) {
  if (!out) return VxAL_SetLastError(VxAL_MissingArgument, "A given parameter was nullptr\n");
  *out = std::pow(10.0, decibels / 20.0);
  return VxAL_Ok;
}

int32_t VxAL_LinToDb(double value, double* out) {
  if (!out) return VxAL_SetLastError(VxAL_MissingArgument, "A given parameter was nullptr\n");
  *out = 20.0 * std::log10(value);
  return VxAL_Ok;
}

void VxAL_GetDeviceFormat(int32_t out[2]) {
  out[0] = out[1] = 0;
  ALCcontext* c = vxalcGetCurrentContext();
  if (!c || !c->device) return;
  out[0] = static_cast<int32_t>(c->device->frequency);
  out[1] = c->device->channel_count;
}

int32_t VxAL_EngineSetFalloffModel(int32_t model) {
  if (model < 0 || model > 8)
    return VxAL_SetLastError(VxAL_InvalidValue, "Value does not map to an audio falloff model\n");
  vxalDistanceModel(model == 0 ? 0 : 0xD000 + model);
  VxAL_CheckError("Setting distance model", kFile, "VxAL_EngineSetFalloffModel", __LINE__);
  g_falloff_model = model;
  return VxAL_Ok;
}

int32_t VxAL_ListenerGetGain(int32_t index, float* out) {
  if (!out) return VxAL_SetLastError(VxAL_MissingArgument, "A given parameter was nullptr\n");
  if (int32_t r = bw::Audio_CheckListener(index)) return r;
  *out = g_listener->GetGain();
  return VxAL_Ok;
}

int32_t VxAL_ListenerSetGain(int32_t index, float gain) {
  if (int32_t r = bw::Audio_CheckListener(index)) return r;
  g_listener->SetGain(gain < 0 ? 0 : gain);
  return VxAL_Ok;
}

int32_t VxAL_ListenerSetPosition(int32_t index, float x, float y, float z) {
  if (int32_t r = bw::Audio_CheckListener(index)) return r;
  g_listener->SetPosition(x, y, z);
  return VxAL_Ok;
}

int32_t VxAL_ListenerSetVelocity(int32_t index, float x, float y, float z) {
  if (int32_t r = bw::Audio_CheckListener(index)) return r;
  g_listener->SetVelocity(x, y, z);
  return VxAL_Ok;
}

int32_t VxAL_ListenerSetOrientation(int32_t index, float ax, float ay, float az, float ux,
                                    float uy, float uz) {
  if (int32_t r = bw::Audio_CheckListener(index)) return r;
  g_listener->SetOrientation(ax, ay, az, ux, uy, uz);
  return VxAL_Ok;
}

// The emitter entry points (vxal_emitters.h) and the tick step that gives every emitter's
// voices its position and velocity. Main thread only. Position and velocity reach the voices'
// sources at the next tick; falloff, gain, pitch and mask reach the live voices at once.

#include "runner/audio/library/vxal_emitters.h"

#include <cmath>
#include <memory>
#include <vector>

#include "runner/audio/library/audio_emitter.h"
#include "runner/audio/library/audio_noise.h"
#include "runner/audio/library/vxal_listener.h"
#include "runner/audio/library/vxal_result.h"
#include "runner/audio/library/vxal_voices.h"
#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/al_listener.h"
#include "runner/audio/mixer/al_source.h"
#include "runner/audio/mixer/audio_bus.h"

namespace bw {
namespace vxal_emitters {
constexpr const char* kEmitterFile = "VxAL/src/Audio_Emitter";

int32_t EmitterMissing() {
  return VxAL_SetLastError(VxAL_MissingArgument, "A given parameter was nullptr\n");
}

int32_t EmitterGet(int32_t id, AudioEmitter** out) {
  *out = VxAL_FindEmitter(id);
  if (!*out)
    return VxAL_SetLastError(VxAL_InvalidHandle, "Index did not map to an existing audio emitter\n");
  return VxAL_Ok;
}

template <typename Fn>
void EmitterForLiveVoices(AudioEmitter* e, Fn fn) {
  for (AudioNoise* v : e->voices)
    if (v && v->active && !v->stopping && v->source_index >= 0) fn(v);
}
}  // namespace vxal_emitters

void Audio_EmittersTick() {
  for (auto& e : Audio_Emitters()) {
    if (!e || !e->in_use) continue;
    for (AudioNoise* v : e->voices) {
      if (!v || v->source_index < 0) continue;
      Audio_VxalSource3f(v->source_id, AL_POSITION, e->position[0], e->position[1], e->position[2]);
      VxAL_CheckError("Setting source position", vxal_emitters::kEmitterFile, "VxAL_Tick", __LINE__);
      Audio_VxalSource3f(v->source_id, AL_VELOCITY, e->velocity[0], e->velocity[1], e->velocity[2]);
      VxAL_CheckError("Setting source velocity", vxal_emitters::kEmitterFile, "VxAL_Tick", __LINE__);
    }
  }
}
}  // namespace bw

using namespace bw::vxal_emitters;

int32_t bw::VxAL_EmitterCreate(int32_t* out_id) {
  if (!out_id) return EmitterMissing();
  auto& emitters = bw::Audio_Emitters();
  for (size_t i = 0; i < emitters.size(); ++i)
    if (!emitters[i]->in_use) {
      emitters[i]->Reset();
      VxAL_ListenerGetGlobalMask(&emitters[i]->listener_mask);
      emitters[i]->in_use = true;
      *out_id = static_cast<int32_t>(i);
      return VxAL_Ok;
    }
  emitters.push_back(std::make_unique<AudioEmitter>());
  VxAL_ListenerGetGlobalMask(&emitters.back()->listener_mask);
  emitters.back()->in_use = true;
  *out_id = static_cast<int32_t>(emitters.size() - 1);
  return VxAL_Ok;
}

int32_t bw::VxAL_EmitterExists(int32_t id, int32_t* out_flag) {
  if (!out_flag) return EmitterMissing();
  *out_flag = VxAL_FindEmitter(id) != nullptr;
  return VxAL_Ok;
}

// The emitter's voices fade out; it leaves its bus for the main bus and its slot is only
// marked free, kept for the next emitter made.
int32_t bw::VxAL_EmitterFree(int32_t id) {
  AudioEmitter* e = nullptr;
  if (int32_t r = EmitterGet(id, &e)) return r;
  std::vector<int32_t> ids;
  EmitterForLiveVoices(e, [&](AudioNoise* v) { ids.push_back(v->sound_instance_id); });
  for (int32_t voice : ids) VxAL_AudioStop(voice);
  if (AudioMixer* m = bw::Audio_MixerGet()) m->MoveEmitterToMainBus(e);
  e->in_use = false;
  return VxAL_Ok;
}

int32_t bw::VxAL_EmitterSetPosition(int32_t id, double x, double y, double z) {
  AudioEmitter* e = nullptr;
  if (int32_t r = EmitterGet(id, &e)) return r;
  e->position[0] = static_cast<float>(x);
  e->position[1] = static_cast<float>(y);
  e->position[2] = static_cast<float>(z);
  return VxAL_Ok;
}

int32_t bw::VxAL_EmitterSetVelocity(int32_t id, double x, double y, double z) {
  AudioEmitter* e = nullptr;
  if (int32_t r = EmitterGet(id, &e)) return r;
  e->velocity[0] = static_cast<float>(x);
  e->velocity[1] = static_cast<float>(y);
  e->velocity[2] = static_cast<float>(z);
  return VxAL_Ok;
}

int32_t bw::VxAL_EmitterGetPosition(int32_t id, float* x, float* y, float* z) {
  if (!x || !y || !z) return EmitterMissing();
  AudioEmitter* e = nullptr;
  if (int32_t r = EmitterGet(id, &e)) return r;
  *x = e->position[0];
  *y = e->position[1];
  *z = e->position[2];
  return VxAL_Ok;
}

int32_t bw::VxAL_EmitterGetVelocity(int32_t id, float* x, float* y, float* z) {
  if (!x || !y || !z) return EmitterMissing();
  AudioEmitter* e = nullptr;
  if (int32_t r = EmitterGet(id, &e)) return r;
  *x = e->velocity[0];
  *y = e->velocity[1];
  *z = e->velocity[2];
  return VxAL_Ok;
}

int32_t bw::VxAL_EmitterGetGain(int32_t id, float* out) {
  if (!out) return EmitterMissing();
  AudioEmitter* e = nullptr;
  if (int32_t r = EmitterGet(id, &e)) return r;
  *out = e->gain;
  return VxAL_Ok;
}

int32_t bw::VxAL_EmitterGetPitch(int32_t id, float* out) {
  if (!out) return EmitterMissing();
  AudioEmitter* e = nullptr;
  if (int32_t r = EmitterGet(id, &e)) return r;
  *out = e->pitch;
  return VxAL_Ok;
}

int32_t bw::VxAL_EmitterGetListenerMask(int32_t id, uint32_t* out) {
  if (!out) return EmitterMissing();
  AudioEmitter* e = nullptr;
  if (int32_t r = EmitterGet(id, &e)) return r;
  *out = e->listener_mask;
  return VxAL_Ok;
}

int32_t bw::VxAL_EmitterSetFalloff(int32_t id, double reference, double maximum, double factor) {
  AudioEmitter* e = nullptr;
  if (int32_t r = EmitterGet(id, &e)) return r;
  e->reference_distance = static_cast<float>(reference);
  e->max_distance = static_cast<float>(maximum);
  e->falloff_factor = static_cast<float>(factor);
  EmitterForLiveVoices(e, [&](AudioNoise* v) {
    Audio_VxalSourcef(v->source_id, AL_REFERENCE_DISTANCE, e->reference_distance);
    VxAL_CheckError("Setting source reference distance", kEmitterFile, "VxAL_EmitterSetFalloff", __LINE__);
    Audio_VxalSourcef(v->source_id, AL_MAX_DISTANCE, e->max_distance);
    VxAL_CheckError("Setting source max distance", kEmitterFile, "VxAL_EmitterSetFalloff", __LINE__);
    Audio_VxalSourcef(v->source_id, AL_ROLLOFF_FACTOR, e->falloff_factor);
    VxAL_CheckError("Setting source rolloff factor", kEmitterFile, "VxAL_EmitterSetFalloff", __LINE__);
  });
  return VxAL_Ok;
}

int32_t bw::VxAL_EmitterSetGain(int32_t id, double gain) {
  AudioEmitter* e = nullptr;
  if (int32_t r = EmitterGet(id, &e)) return r;
  e->gain = gain >= 0 ? static_cast<float>(gain) : 0.0f;  // NaN fails the test too
  EmitterForLiveVoices(e, [&](AudioNoise* v) {
    Audio_VxalSourcef(v->source_id, AL_GAIN, v->GetGain());
    VxAL_CheckError("Setting source gain", kEmitterFile, "VxAL_EmitterSetGain", __LINE__);
  });
  return VxAL_Ok;
}

int32_t bw::VxAL_EmitterSetPitch(int32_t id, double pitch) {
  AudioEmitter* e = nullptr;
  if (int32_t r = EmitterGet(id, &e)) return r;
  e->pitch = pitch > 0 ? static_cast<float>(pitch) : 0.0f;
  EmitterForLiveVoices(e, [&](AudioNoise* v) {
    Audio_VxalSourcef(v->source_id, AL_PITCH, v->GetPitch());
    VxAL_CheckError("Setting source pitch", kEmitterFile, "VxAL_EmitterSetPitch", __LINE__);
  });
  return VxAL_Ok;
}

int32_t bw::VxAL_EmitterSetListenerMask(int32_t id, uint32_t mask) {
  AudioEmitter* e = nullptr;
  if (int32_t r = EmitterGet(id, &e)) return r;
  e->listener_mask = mask;
  EmitterForLiveVoices(e, [&](AudioNoise* v) {
    v->listener_mask = mask;
    Audio_VxalSourceSetListenerMask(v->source_id, mask);
    VxAL_CheckError("Setting source listener mask", kEmitterFile, "VxAL_EmitterSetListenerMask", __LINE__);
  });
  return VxAL_Ok;
}

int32_t bw::VxAL_EngineGetNumEmitters(int32_t* out_highest, int32_t* out_slots, int32_t* out_in_use) {
  if (!out_highest || !out_slots || !out_in_use) return EmitterMissing();
  int32_t highest = -1, in_use = 0;
  for (size_t i = 0; i < bw::Audio_Emitters().size(); ++i) {
    if (!bw::Audio_Emitters()[i]) continue;
    highest = static_cast<int32_t>(i);
    in_use += bw::Audio_Emitters()[i]->in_use ? 1 : 0;
  }
  *out_highest = highest;
  *out_slots = static_cast<int32_t>(bw::Audio_Emitters().size());
  *out_in_use = in_use;
  return VxAL_Ok;
}

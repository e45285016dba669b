// The listener record and its entry points (vxal_listener.h). Main thread only. Positions and
// velocities are in game units; the falloff model number is turned into the object layer's
// distance model as each positioned voice starts (voice_playback.cpp).

#include "runner/audio/library/vxal_listener.h"

#include "runner/audio/library/vxal_result.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/al_listener.h"
#include "runner/audio/mixer/vxal_hooks.h"

namespace bw::vxal_listener {
constexpr const char* kListenerFile = "VxAL/src/Audio_Main";
ListenerState* g_listener = nullptr;
int32_t g_falloff_model = 0;
// VxAL_Quit leaves both as they are: a model or mask set while the library is down still holds.
uint32_t g_global_mask = 1;

int32_t ListenerMissing() { return VxAL_SetLastError(VxAL_MissingArgument, "A given parameter was nullptr\n"); }
}  // namespace bw::vxal_listener

using namespace bw::vxal_listener;

namespace bw {
void Audio_CreateListener() {
  if (!g_listener) g_listener = new ListenerState();
  g_listener->SetPosition(0, 0, 0);
  g_listener->SetOrientation(0, 0, 1, 0, 1, 0);
}

void Audio_DestroyListener() {
  delete g_listener;
  g_listener = nullptr;
}

int32_t Audio_CheckListener(int32_t index) {
  if (!g_listener)
    return VxAL_SetLastError(VxAL_NotInitialised, "Audio listener has not been initialised\n");
  if (index != 0)
    return VxAL_SetLastError(VxAL_InvalidHandle, "Index did not map to an existing audio listener\n");
  return VxAL_Ok;
}

ListenerState* Audio_Listener() { return g_listener; }
}  // namespace bw

// Model n (1 to 8) is distance model 0xD000 + n, so the library's numbers follow the object
// layer's codes in order: inverse, inverse clamped, linear, linear clamped, exponent, exponent
// clamped, inverse faded, exponent faded; 0 is no falloff.
int bw::Audio_FalloffToDistanceModel() {
  if (g_falloff_model == 0) return 0;
  if (g_falloff_model >= 1 && g_falloff_model <= 8) return 0xD000 + g_falloff_model;
  bw::Audio_Hooks().logger(2, "Audio falloff is an unknown model\n");
  return -1;
}

int32_t bw::VxAL_EngineSetFalloffModel(int32_t model) {
  if (model < 0 || model > 8)
    return VxAL_SetLastError(VxAL_InvalidValue, "Value does not map to an audio falloff model\n");
  Audio_VxalDistanceModel(model == 0 ? 0 : 0xD000 + model);
  VxAL_CheckError("Setting distance model", kListenerFile, "VxAL_EngineSetFalloffModel", __LINE__);
  g_falloff_model = model;
  return VxAL_Ok;
}

int32_t bw::VxAL_ListenerGetCount(int32_t* out) {
  if (!out) return ListenerMissing();
  *out = 1;
  return VxAL_Ok;
}

int32_t bw::VxAL_ListenerGetInfo(int32_t index, VxAL_ListenerInfo* out) {
  if (!out) return ListenerMissing();
  if (int32_t r = bw::Audio_CheckListener(index)) return r;
  out->name = "default listener";
  out->mask = 1 << index;
  out->index = index;
  return VxAL_Ok;
}

int32_t bw::VxAL_ListenerGetData(int32_t index, float out[12]) {
  if (!out) return ListenerMissing();
  if (int32_t r = bw::Audio_CheckListener(index)) return r;
  g_listener->GetData(out);
  return VxAL_Ok;
}

int32_t bw::VxAL_ListenerGetGain(int32_t index, float* out) {
  if (!out) return ListenerMissing();
  if (int32_t r = bw::Audio_CheckListener(index)) return r;
  *out = g_listener->GetGain();
  return VxAL_Ok;
}

int32_t bw::VxAL_ListenerSetGain(int32_t index, float gain) {
  if (int32_t r = bw::Audio_CheckListener(index)) return r;
  g_listener->SetGain(gain < 0 ? 0 : gain);
  return VxAL_Ok;
}

int32_t bw::VxAL_ListenerSetPosition(int32_t index, float x, float y, float z) {
  if (int32_t r = bw::Audio_CheckListener(index)) return r;
  g_listener->SetPosition(x, y, z);
  return VxAL_Ok;
}

int32_t bw::VxAL_ListenerSetVelocity(int32_t index, float x, float y, float z) {
  if (int32_t r = bw::Audio_CheckListener(index)) return r;
  g_listener->SetVelocity(x, y, z);
  return VxAL_Ok;
}

int32_t bw::VxAL_ListenerSetOrientation(int32_t index, float ax, float ay, float az, float ux,
                                             float uy, float uz) {
  if (int32_t r = bw::Audio_CheckListener(index)) return r;
  g_listener->SetOrientation(ax, ay, az, ux, uy, uz);
  return VxAL_Ok;
}

int32_t bw::VxAL_ListenerGetGlobalMask(uint32_t* out) {
  if (!out) return ListenerMissing();
  *out = g_global_mask;
  return VxAL_Ok;
}

int32_t bw::VxAL_ListenerSetGlobalMask(uint32_t mask) {
  g_global_mask = mask;
  return VxAL_Ok;
}

// The wrappers of the emitter, listener and engine entry points (see audio_wrappers.h): guard,
// call, report, and for the queries a ds_map or plain values out. Main thread only; called by
// the sound built-ins.
#include <limits>

#include "runner/audio/engine/audio_guard.h"
#include "runner/audio/engine/audio_wrappers.h"
#include "runner/audio/library/vxal_core.h"
#include "runner/audio/library/vxal_emitters.h"
#include "runner/audio/library/vxal_listener.h"
#include "runner/audio/library/vxal_voices.h"
#include "runner/ds/ds_services.h"
#include "runner/base/command_line.h"

using bw::Audio_Ok;

// Makes the emitter in the library and hands back its id, or -1. The guard's argument and the
// starting value of the out variable are the same, so a call the guard turns back and a library
// call that fails without writing its result look alike to the caller. The getters below pair the
// two values in the same way, so a change to one must be made to the other.
int32_t bw::Audio_EmitterCreate() {
  BW_AUDIO_GUARD(-1);
  int32_t id = -1;
  Audio_Ok(VxAL_EmitterCreate(&id));
  return id;
}

void bw::Audio_EmitterFree(int32_t emitter) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_EmitterFree(emitter));
}

bool bw::Audio_EmitterExists(int32_t emitter) {
  BW_AUDIO_GUARD(false);
  // The library answers through an int32_t, not a bool. Starting at 0 makes a query that fails
  // without writing it read as "does not exist".
  int32_t flag = 0;
  Audio_Ok(VxAL_EmitterExists(emitter, &flag));
  return flag != 0;
}

void bw::Audio_EmitterGetPosition(int32_t emitter, float out[3]) {
  // Cleared ahead of the guard, which can return from the function: the caller then reads 0, 0, 0
  // rather than whatever its array held.
  out[0] = out[1] = out[2] = 0.0f;
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_EmitterGetPosition(emitter, &out[0], &out[1], &out[2]));
}

void bw::Audio_EmitterSetPosition(int32_t emitter, double x, double y, double z) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_EmitterSetPosition(emitter, x, y, z));
}

void bw::Audio_EmitterGetVelocity(int32_t emitter, float out[3]) {
  out[0] = out[1] = out[2] = 0.0f;
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_EmitterGetVelocity(emitter, &out[0], &out[1], &out[2]));
}

void bw::Audio_EmitterSetVelocity(int32_t emitter, double x, double y, double z) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_EmitterSetVelocity(emitter, x, y, z));
}

void bw::Audio_EmitterSetFalloff(int32_t emitter, double reference, double maximum, double factor) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_EmitterSetFalloff(emitter, reference, maximum, factor));
}

float bw::Audio_EmitterGetGain(int32_t emitter) {
  BW_AUDIO_GUARD(0.0f);
  float gain = 0.0f;
  Audio_Ok(VxAL_EmitterGetGain(emitter, &gain));
  return gain;
}

void bw::Audio_EmitterSetGain(int32_t emitter, double gain) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_EmitterSetGain(emitter, gain));
}

float bw::Audio_EmitterGetPitch(int32_t emitter) {
  // The fallback is 1, the pitch that changes nothing, where the gain getter falls back to 0.
  BW_AUDIO_GUARD(1.0f);
  float pitch = 1.0f;
  Audio_Ok(VxAL_EmitterGetPitch(emitter, &pitch));
  return pitch;
}

void bw::Audio_EmitterSetPitch(int32_t emitter, double pitch) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_EmitterSetPitch(emitter, pitch));
}

uint32_t bw::Audio_EmitterGetListenerMask(int32_t emitter) {
  // The fallback has bit 0 set, unlike Audio_ListenerGetGlobalMask, which falls back to no bits at
  // all.
  BW_AUDIO_GUARD(1u);
  uint32_t mask = 1;
  Audio_Ok(VxAL_EmitterGetListenerMask(emitter, &mask));
  return mask;
}

void bw::Audio_EmitterSetListenerMask(int32_t emitter, uint32_t mask) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_EmitterSetListenerMask(emitter, mask));
}

int32_t bw::Audio_ListenerGetCount() {
  BW_AUDIO_GUARD(0);
  int32_t count = 0;
  Audio_Ok(VxAL_ListenerGetCount(&count));
  return count;
}

// Each successful call makes a new ds_map and returns its id. Nothing here keeps or frees the map,
// so that is left to the caller.
int32_t bw::Audio_ListenerGetInfo(int32_t listener) {
  BW_AUDIO_GUARD(-1);
  VxAL_ListenerInfo info{};
  // Leaves before a map is made; otherwise a failed query would give a map of zeros that looks
  // like a real listener.
  if (!Audio_Ok(VxAL_ListenerGetInfo(listener, &info))) return -1;
  // Each entry is a key, a number and a string, and a null string marks the entry as a number. A
  // missing name therefore becomes "", and its 0.0 is only a filler.
  return bw::DsMap_CreateFromTriples(3, "name", 0.0, info.name != nullptr ? info.name : "", "mask",
                                     double(info.mask), nullptr, "index", double(info.index), nullptr);
}

int32_t bw::Audio_ListenerGetData(int32_t listener) {
  BW_AUDIO_GUARD(-1);
  // Four vectors of three floats: position in 0 to 2, velocity in 3 to 5, look-at in 6 to 8, up in
  // 9 to 11. So d[7] goes out as "lookat_y". The array size, the entry count and the list of keys
  // must change together.
  float d[12] = {};
  if (!Audio_Ok(VxAL_ListenerGetData(listener, d))) return -1;
  return bw::DsMap_CreateFromTriples(
      12, "x", double(d[0]), nullptr, "y", double(d[1]), nullptr, "z", double(d[2]), nullptr, "vx",
      double(d[3]), nullptr, "vy", double(d[4]), nullptr, "vz", double(d[5]), nullptr, "lookat_x",
      double(d[6]), nullptr, "lookat_y", double(d[7]), nullptr, "lookat_z", double(d[8]), nullptr,
      "up_x", double(d[9]), nullptr, "up_y", double(d[10]), nullptr, "up_z", double(d[11]),
      nullptr);
}

float bw::Audio_ListenerGetGain(int32_t listener) {
  BW_AUDIO_GUARD(0.0f);
  float gain = 0.0f;
  Audio_Ok(VxAL_ListenerGetGain(listener, &gain));
  return gain;
}

void bw::Audio_ListenerSetGain(int32_t listener, float gain) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_ListenerSetGain(listener, gain));
}

void bw::Audio_ListenerSetPosition(int32_t listener, double x, double y, double z) {
  BW_AUDIO_GUARD();
  // Listener coordinates are narrowed to float here, while the emitter setters pass their doubles
  // on. A float holds whole numbers exactly only up to 16777216, so 16777217 arrives as 16777216.
  Audio_Ok(VxAL_ListenerSetPosition(listener, float(x), float(y), float(z)));
}

void bw::Audio_ListenerSetVelocity(int32_t listener, double x, double y, double z) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_ListenerSetVelocity(listener, float(x), float(y), float(z)));
}

void bw::Audio_ListenerSetOrientation(int32_t listener, double ax, double ay, double az, double ux,
                                  double uy, double uz) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_ListenerSetOrientation(listener, float(ax), float(ay), float(az), float(ux),
                                            float(uy), float(uz)));
}

uint32_t bw::Audio_ListenerGetGlobalMask() {
  BW_AUDIO_GUARD(0u);
  uint32_t mask = 0;
  Audio_Ok(VxAL_ListenerGetGlobalMask(&mask));
  return mask;
}

void bw::Audio_ListenerSetGlobalMask(uint32_t mask) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_ListenerSetGlobalMask(mask));
}

bool bw::Audio_EngineIsAvailable() {
  // False can mean the guard returned, the query failed or the library said no; the caller cannot
  // tell which.
  BW_AUDIO_GUARD(false);
  int32_t flag = 0;
  Audio_Ok(VxAL_EngineIsAvailable(&flag));
  return flag != 0;
}

void bw::Audio_EngineSetFalloffModel(int32_t model) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_EngineSetFalloffModel(model));
}

void bw::Audio_EngineSetNumVoices(int32_t count) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_EngineSetNumVoices(count));
}

void bw::Audio_EngineDebug(bool on) {
  // No library call follows, but the guard still counts: when it returns, the debug switches stay
  // as they were.
  BW_AUDIO_GUARD();
  // Replaces the whole debug-output word, whatever other bits it held.
  bw::Base_Switches().debugOutputFlags = on ? 0x40000010u : 0u;
}

// On success the caller owns the array of *count records and must release it with delete[].
// Otherwise the result is null and *count is 0, so a loop over the count is still correct.
VoiceDebugInfo* bw::Audio_EngineGetDebugInfo(int32_t* count) {
  *count = 0;
  BW_AUDIO_GUARD(nullptr);
  int32_t n = 0;
  // No sources is treated like a failed query, so an empty array is never handed out.
  if (!Audio_Ok(VxAL_EngineGetNumSources(&n)) || n <= 0) return nullptr;
  // The trailing () zeroes the records. The fill call below takes no length, so the array has to
  // be sized from the count just asked for.
  auto* records = new VoiceDebugInfo[static_cast<size_t>(n)]();
  if (!Audio_Ok(VxAL_EngineGetDebugInfo(records))) {
    delete[] records;
    return nullptr;
  }
  *count = n;
  return records;
}

// Both pointers must be valid, since they are written even when the guard returns. The number in
// use is the return value, the other two figures go out through the pointers.
int32_t bw::Audio_EngineGetNumEmitters(int32_t* highest, int32_t* allocated) {
  *highest = *allocated = 0;
  BW_AUDIO_GUARD(0);
  int32_t inUse = 0;
  Audio_Ok(VxAL_EngineGetNumEmitters(highest, allocated, &inUse));
  return inUse;
}

double bw::Audio_DbToLin(double decibels) {
  BW_AUDIO_GUARD(0.0);
  double value = 0.0;
  Audio_Ok(VxAL_DbToLin(decibels, &value));
  return value;
}

double bw::Audio_LinToDb(double linear) {
  // Minus infinity is silence in decibels, as 0 is on the linear scale that Audio_DbToLin falls
  // back to. A fallback of 0 here would mean full level, since 0 dB is a linear 1.
  BW_AUDIO_GUARD(-std::numeric_limits<double>::infinity());
  double value = -std::numeric_limits<double>::infinity();
  Audio_Ok(VxAL_LinToDb(linear, &value));
  return value;
}

// The listener calls of the object layer and the library's listener record (ListenerState).
// Main thread; the values reach the context under its lock, where the mixer reads them.

#include "runner/audio/mixer/al_listener.h"

#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/vxal_hooks.h"

// Without a current context the call does nothing and records no error. The coordinates are stored
// as given, with no range check.
void bw::Audio_VxalListener3f(int code, float x, float y, float z) {
  ALCcontext* c = Audio_VxalcGetCurrentContext();
  if (!c) return;
  bw::AudioLock lock(c->mutex);
  float* field = code == AL_POSITION ? c->listener_position
               : code == AL_VELOCITY ? c->listener_velocity : nullptr;
  if (!field) return bw::Audio_ALSetError(AL_INVALID_ENUM);
  field[0] = x;
  field[1] = y;
  field[2] = z;
}

void bw::Audio_VxalListenerf(int code, float value) {
  ALCcontext* c = Audio_VxalcGetCurrentContext();
  if (!c) return;
  bw::AudioLock lock(c->mutex);
  if (code != AL_GAIN) return bw::Audio_ALSetError(AL_INVALID_ENUM);
  // Written as a negated comparison so that NaN is rejected along with negative gains; there is no
  // upper limit, so 2.0 is accepted.
  if (!(value >= 0)) return bw::Audio_ALSetError(AL_INVALID_VALUE);
  c->listener_gain = value;
}

// The number of floats read from v depends on the code: one for gain, three for position or
// velocity, six for orientation. The calls made from the switch lock the same mutex again, which
// works only because it is recursive.
void bw::Audio_VxalListenerfv(int code, const float* v) {
  ALCcontext* c = Audio_VxalcGetCurrentContext();
  if (!c) return;
  bw::AudioLock lock(c->mutex);
  if (!v) return bw::Audio_ALSetError(AL_INVALID_VALUE);
  switch (code) {
    case AL_POSITION:
    case AL_VELOCITY: return Audio_VxalListener3f(code, v[0], v[1], v[2]);
    case AL_GAIN: return Audio_VxalListenerf(code, v[0]);
    case AL_ORIENTATION:
      // The forward vector comes first, then up: v[0] to v[2] go to listener_at, v[3] to v[5] to
      // listener_up.
      for (int i = 0; i < 3; ++i) {
        c->listener_at[i] = v[i];
        c->listener_up[i] = v[3 + i];
      }
      return;
    default: bw::Audio_ALSetError(AL_INVALID_ENUM);
  }
}

void bw::Audio_VxalDistanceModel(int model) {
  ALCcontext* c = Audio_VxalcGetCurrentContext();
  if (!c) return;
  bw::AudioLock lock(c->mutex);
  // Zero is accepted as well as the range between the two named models; a rejected value leaves
  // the current model in place.
  if (model != 0 && (model < AL_INVERSE_DISTANCE || model > AL_EXPONENT_DISTANCE_FADED))
    return bw::Audio_ALSetError(AL_INVALID_VALUE);
  c->distance_model = model;
}

// Only stores the values; they reach the context at the next Update.
void ListenerState::SetPosition(float x, float y, float z) {
  position_[0] = x; position_[1] = y; position_[2] = z;
}
void ListenerState::SetVelocity(float x, float y, float z) {
  velocity_[0] = x; velocity_[1] = y; velocity_[2] = z;
}
void ListenerState::SetOrientation(float ax, float ay, float az, float ux, float uy, float uz) {
  const float o[6] = {ax, ay, az, ux, uy, uz};
  for (int i = 0; i < 6; ++i) orientation_[i] = o[i];
}
// Unlike position, velocity and orientation, the gain goes to the context at once, and Update does
// not send it.
void ListenerState::SetGain(float gain) {
  gain_ = gain;
  bw::Audio_VxalListenerf(AL_GAIN, gain);
  bw::AL_CheckError("Setting listener gain", "ListenerState::SetGain");
}
void ListenerState::Update() {
  if (!bw::Audio_VxalcGetCurrentContext()) return;
  bw::Audio_VxalListener3f(AL_POSITION, position_[0], position_[1], position_[2]);
  bw::AL_CheckError("Setting listener position", "ListenerState::Update");
  bw::Audio_VxalListener3f(AL_VELOCITY, velocity_[0], velocity_[1], velocity_[2]);
  bw::AL_CheckError("Setting listener velocity", "ListenerState::Update");
  bw::Audio_VxalListenerfv(AL_ORIENTATION, orientation_);
  bw::AL_CheckError("Setting listener orientation", "ListenerState::Update");
}

namespace bw {
// The file and line logged are those of this function, so step and routine are what identify the
// AL call.
void AL_CheckError(const char* step, const char* routine) {
  const int err = Audio_VxalGetError();
  if (err == AL_NO_ERROR) return;
  bw::Audio_Hooks().logger(2,
                       "OpenAL Error: %d (%s)\n    After: %s\n    In file: %s\n    In function: "
                       "%s\n    On line: %d\n",
                       err, Audio_VxalGetErrorName(err), step, __FILE__, routine, __LINE__);
}
}  // namespace bw

void ListenerState::GetData(float out[12]) const {
  for (int i = 0; i < 3; ++i) {
    out[i] = position_[i];
    out[3 + i] = velocity_[i];
  }
  // Forward lands in out[6] to out[8] and up in out[9] to out[11]; for example, orientation_[3],
  // the up vector's x, goes to out[9].
  for (int i = 0; i < 6; ++i) out[6 + i] = orientation_[i];
}

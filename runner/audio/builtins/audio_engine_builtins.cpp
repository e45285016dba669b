// The built-ins of the 3-D sound model (emitters and listeners), the master gain, and the engine
// settings and decibel conversions. Every built-in runs on the main thread, reads its arguments,
// calls an engine wrapper (which returns its off value while audio is off or down) and stores the
// result; argument misuse is a runtime error.
#include "runner/audio/builtins/audio_builtins.h"
#include "runner/audio/engine/audio_interface.h"
#include "runner/audio/engine/audio_wrappers.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {
namespace {

// Each function reads script arguments by position, converts them to the types the engine wrappers
// take, and stores what comes back in the result slot. Integer results go through AudioEngineInt,
// which releases any reference the slot still holds before overwriting it, so the old value does
// not leak. Reals and booleans go through the Value_ResultSet helpers instead. No state is kept
// here: scripts name emitters and listeners by integer on each call. Audio_EngineBuiltinsRegister
// binds the script names to the functions and has to run before a script can call them by name.
void AudioEngineInt(RValue& result, int32_t value) {
  RValue_ReleaseIfRef(&result);
  Value_InitInt32(&result, value);
}

// The new handle is stored as an int32, not a real, and scripts pass it back as argument 0 of the
// other emitter calls.
void F_audio_emitter_create(RValue& result, CInstance*, CInstance*, int, RValue*) {
  AudioEngineInt(result, Audio_EmitterCreate());
}
// The result slot is left untouched here and in the other functions whose result parameter is
// unnamed, so a script sees whatever the caller put there beforehand.
void F_audio_emitter_free(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Audio_EmitterFree(Arg_GetInt32(args, 0));
}
void F_audio_emitter_exists(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetBool(result, Audio_EmitterExists(Arg_GetInt32(args, 0)));
}
void F_audio_emitter_position(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t e = Arg_GetInt32(args, 0);
  // Each initialiser is a full expression, so x, y and z are read in index order. Read inside the
  // call's argument list, their order would be unspecified, and so would which of two bad
  // arguments is reported first.
  const double x = Arg_GetReal(args, 1), y = Arg_GetReal(args, 2), z = Arg_GetReal(args, 3);
  Audio_EmitterSetPosition(e, x, y, z);
}
void F_audio_emitter_velocity(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t e = Arg_GetInt32(args, 0);
  const double x = Arg_GetReal(args, 1), y = Arg_GetReal(args, 2), z = Arg_GetReal(args, 3);
  Audio_EmitterSetVelocity(e, x, y, z);
}
void F_audio_emitter_falloff(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t e = Arg_GetInt32(args, 0);
  // The three reals go on in the script's argument order and are not range-checked here.
  const double r = Arg_GetReal(args, 1), m = Arg_GetReal(args, 2), f = Arg_GetReal(args, 3);
  Audio_EmitterSetFalloff(e, r, m, f);
}
void F_audio_emitter_gain(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // Read in its own statement so that argument 0 is converted before argument 1.
  const int32_t e = Arg_GetInt32(args, 0);
  Audio_EmitterSetGain(e, Arg_GetReal(args, 1));
}
void F_audio_emitter_pitch(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t e = Arg_GetInt32(args, 0);
  Audio_EmitterSetPitch(e, Arg_GetReal(args, 1));
}
// One component of the emitter's position (velocity when `velocity`); each is its own query.
void Component(RValue& result, RValue* args, bool velocity, int which) {
  // Single precision: a position given as 0.1 reads back as about 0.10000000149, so scripts should
  // not expect an exact match with the double they set.
  float v[3];
  if (velocity)
    Audio_EmitterGetVelocity(Arg_GetInt32(args, 0), v);
  else
    Audio_EmitterGetPosition(Arg_GetInt32(args, 0), v);
  // The index is not checked, so which must be 0, 1 or 2; the six callers below pass only those
  // constants.
  Value_ResultSetReal(result, v[which]);
}
// For an emitter placed at (3, 4, 5), get_x, get_y and get_z pick v[0], v[1] and v[2] and give 3,
// 4 and 5. Reading the full position therefore costs three script calls.
void F_audio_emitter_get_x(RValue& r, CInstance*, CInstance*, int, RValue* a) { Component(r, a, false, 0); }
void F_audio_emitter_get_y(RValue& r, CInstance*, CInstance*, int, RValue* a) { Component(r, a, false, 1); }
void F_audio_emitter_get_z(RValue& r, CInstance*, CInstance*, int, RValue* a) { Component(r, a, false, 2); }
// The true flag switches Component to the velocity query; the indexes keep the same axis order as
// for the position.
void F_audio_emitter_get_vx(RValue& r, CInstance*, CInstance*, int, RValue* a) { Component(r, a, true, 0); }
void F_audio_emitter_get_vy(RValue& r, CInstance*, CInstance*, int, RValue* a) { Component(r, a, true, 1); }
void F_audio_emitter_get_vz(RValue& r, CInstance*, CInstance*, int, RValue* a) { Component(r, a, true, 2); }
void F_audio_emitter_get_gain(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Audio_EmitterGetGain(Arg_GetInt32(args, 0)));
}
void F_audio_emitter_get_pitch(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Audio_EmitterGetPitch(Arg_GetInt32(args, 0)));
}
void F_audio_emitter_get_listener_mask(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // The cast keeps the mask's 32 bits but makes the top one a sign: a mask of 0x80000000 reaches
  // the script as -2147483648. Bit tests still work, comparisons by size do not.
  AudioEngineInt(result, int32_t(Audio_EmitterGetListenerMask(Arg_GetInt32(args, 0))));
}
void F_audio_emitter_set_listener_mask(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t e = Arg_GetInt32(args, 0);
  // Read as unsigned, the counterpart of the signed cast in the getter. A mask of 6 sets bits 1
  // and 2, and the getter returns 6 again.
  Audio_EmitterSetListenerMask(e, Arg_GetUInt32(args, 1));
}

// Short form without a listener argument: it moves listener 0 and finds its coordinates at indexes
// 0 to 2. The set_position form takes the listener first, which shifts the coordinates to 1 to 3.
void F_audio_listener_position(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const double x = Arg_GetReal(args, 0), y = Arg_GetReal(args, 1), z = Arg_GetReal(args, 2);
  Audio_ListenerSetPosition(0, x, y, z);
}
void F_audio_listener_set_position(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t l = Arg_GetInt32(args, 0);
  const double x = Arg_GetReal(args, 1), y = Arg_GetReal(args, 2), z = Arg_GetReal(args, 3);
  Audio_ListenerSetPosition(l, x, y, z);
}
// The same split as for the position: listener 0 is implied, so the arity is 3 instead of 4.
void F_audio_listener_velocity(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const double x = Arg_GetReal(args, 0), y = Arg_GetReal(args, 1), z = Arg_GetReal(args, 2);
  Audio_ListenerSetVelocity(0, x, y, z);
}
void F_audio_listener_set_velocity(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t l = Arg_GetInt32(args, 0);
  const double x = Arg_GetReal(args, 1), y = Arg_GetReal(args, 2), z = Arg_GetReal(args, 3);
  Audio_ListenerSetVelocity(l, x, y, z);
}
// Shared by both orientation built-ins. The parameter first is the index of the first of six
// consecutive reals, so args must hold first + 6 values: 6 when the listener is implied, 7 when it
// is given.
void Orientation(int32_t listener, RValue* args, int first) {
  double v[6];
  // The loop fixes the reading order; six reads inside the wrapper call would have none.
  for (int i = 0; i < 6; ++i) v[i] = Arg_GetReal(args, first + i);
  Audio_ListenerSetOrientation(listener, v[0], v[1], v[2], v[3], v[4], v[5]);
}
void F_audio_listener_orientation(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Orientation(0, args, 0);
}
void F_audio_listener_set_orientation(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // The listener takes index 0, so the six reals sit at 1 to 6.
  Orientation(Arg_GetInt32(args, 0), args, 1);
}
void F_audio_listener_get_data(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // Stored as an int32, while audio_get_listener_info stores its result as a real. Scripts can see
  // the difference in kind, so the two ways of storing are not interchangeable.
  AudioEngineInt(result, Audio_ListenerGetData(Arg_GetInt32(args, 0)));
}
void F_audio_get_listener_count(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_ResultSetReal(result, Audio_ListenerGetCount());
}
void F_audio_get_listener_info(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Audio_ListenerGetInfo(Arg_GetInt32(args, 0)));
}
void F_audio_get_listener_mask(RValue& result, CInstance*, CInstance*, int, RValue*) {
  // As with the emitter mask, a set top bit shows up as a negative number.
  AudioEngineInt(result, int32_t(Audio_ListenerGetGlobalMask()));
}
void F_audio_set_listener_mask(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Audio_ListenerSetGlobalMask(Arg_GetUInt32(args, 0));
}
void F_audio_master_gain(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // Acts on listener 0. The gain is narrowed to float before it reaches the engine, so setting 0.1
  // makes audio_get_master_gain return double(0.1f), slightly above 0.1.
  Audio_ListenerSetGain(0, float(Arg_GetReal(args, 0)));
}
void F_audio_set_master_gain(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t l = Arg_GetInt32(args, 0);
  Audio_ListenerSetGain(l, float(Arg_GetReal(args, 1)));
}
void F_audio_get_master_gain(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Audio_ListenerGetGain(Arg_GetInt32(args, 0)));
}

void F_audio_channel_num(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // The count is passed on as read, with no clamping here and no result for the script to check.
  Audio_EngineSetNumVoices(Arg_GetInt32(args, 0));
}
void F_audio_falloff_set_model(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Audio_EngineSetFalloffModel(Arg_GetInt32(args, 0));
}
// Answers 1 without asking the engine, so the answer is the same while audio is disabled.
void F_audio_system(RValue& result, CInstance*, CInstance*, int, RValue*) { AudioEngineInt(result, 1); }
void F_audio_system_is_available(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_ResultSetBool(result, Audio_EngineIsAvailable());
}
void F_audio_system_is_initialised(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_ResultSetBool(result, true);
}
void F_audio_debug(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Audio_EngineDebug(Arg_GetBool(args, 0));
}
void F_audio_throw_on_error(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // Chooses how library result codes surface. With true, a code such as 5 becomes a runtime error;
  // with false, the same code is written to the console as an "Error: " line.
  Audio_SetThrowOnError(Arg_GetBool(args, 0));
}
void F_db_to_lin(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // Although a conversion needs no sound device, it goes through a wrapper and so has an off
  // value: 0 dB gives 1 while audio runs and 0 while it is disabled.
  Value_ResultSetReal(result, Audio_DbToLin(Arg_GetReal(args, 0)));
}
void F_lin_to_db(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // An input of 1 gives 0 dB while audio runs, but minus infinity while it is disabled.
  Value_ResultSetReal(result, Audio_LinToDb(Arg_GetReal(args, 0)));
}

}  // namespace
}  // namespace bw

// The functions above sit in an unnamed namespace, so other files reach them only through this
// table. The quoted names are what game scripts use, so changing one breaks the scripts that call
// it. The last number is the argument count.
void bw::Audio_EngineBuiltinsRegister() {
  Function_Add("audio_emitter_create", F_audio_emitter_create, 0);
  Function_Add("audio_emitter_free", F_audio_emitter_free, 1);
  Function_Add("audio_emitter_exists", F_audio_emitter_exists, 1);
  Function_Add("audio_emitter_position", F_audio_emitter_position, 4);
  Function_Add("audio_emitter_velocity", F_audio_emitter_velocity, 4);
  Function_Add("audio_emitter_falloff", F_audio_emitter_falloff, 4);
  Function_Add("audio_emitter_gain", F_audio_emitter_gain, 2);
  Function_Add("audio_emitter_pitch", F_audio_emitter_pitch, 2);
  Function_Add("audio_emitter_get_x", F_audio_emitter_get_x, 1);
  Function_Add("audio_emitter_get_y", F_audio_emitter_get_y, 1);
  Function_Add("audio_emitter_get_z", F_audio_emitter_get_z, 1);
  Function_Add("audio_emitter_get_vx", F_audio_emitter_get_vx, 1);
  Function_Add("audio_emitter_get_vy", F_audio_emitter_get_vy, 1);
  Function_Add("audio_emitter_get_vz", F_audio_emitter_get_vz, 1);
  Function_Add("audio_emitter_get_gain", F_audio_emitter_get_gain, 1);
  Function_Add("audio_emitter_get_pitch", F_audio_emitter_get_pitch, 1);
  Function_Add("audio_emitter_get_listener_mask", F_audio_emitter_get_listener_mask, 1);
  Function_Add("audio_emitter_set_listener_mask", F_audio_emitter_set_listener_mask, 2);
  Function_Add("audio_listener_position", F_audio_listener_position, 3);
  Function_Add("audio_listener_set_position", F_audio_listener_set_position, 4);
  Function_Add("audio_listener_velocity", F_audio_listener_velocity, 3);
  Function_Add("audio_listener_set_velocity", F_audio_listener_set_velocity, 4);
  Function_Add("audio_listener_orientation", F_audio_listener_orientation, 6);
  // Seven covers the listener at index 0 and the six reals at 1 to 6; the short form above needs
  // only the six.
  Function_Add("audio_listener_set_orientation", F_audio_listener_set_orientation, 7);
  Function_Add("audio_listener_get_data", F_audio_listener_get_data, 1);
  Function_Add("audio_get_listener_count", F_audio_get_listener_count, 0);
  Function_Add("audio_get_listener_info", F_audio_get_listener_info, 0);
  Function_Add("audio_get_listener_mask", F_audio_get_listener_mask, 0);
  Function_Add("audio_set_listener_mask", F_audio_set_listener_mask, 1);
  Function_Add("audio_master_gain", F_audio_master_gain, 1);
  Function_Add("audio_set_master_gain", F_audio_set_master_gain, 2);
  Function_Add("audio_get_master_gain", F_audio_get_master_gain, 1);
  Function_Add("audio_channel_num", F_audio_channel_num, 1);
  Function_Add("audio_falloff_set_model", F_audio_falloff_set_model, 1);
  Function_Add("audio_system", F_audio_system, 0);
  Function_Add("audio_system_is_available", F_audio_system_is_available, 0);
  Function_Add("audio_system_is_initialised", F_audio_system_is_initialised, 0);
  Function_Add("audio_debug", F_audio_debug, 1);
  Function_Add("audio_throw_on_error", F_audio_throw_on_error, 1);
  Function_Add("db_to_lin", F_db_to_lin, 1);
  Function_Add("lin_to_db", F_lin_to_db, 1);
}

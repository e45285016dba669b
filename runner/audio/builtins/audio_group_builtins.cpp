// The audio group built-ins: loading and unloading group files, their state, names and gains. Every
// built-in runs on the main thread, reads its arguments, calls an engine wrapper (which returns its
// off value while audio is off or down) and stores the result; argument misuse is a runtime error.
#include <cstddef>

#include "runner/audio/builtins/audio_builtins.h"
#include "runner/audio/engine/audio_wrappers.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"

namespace bw {
namespace {

// Turns script calls on audio groups into engine calls, with a group id as argument 0, or a sound
// id in the last function. The answer is stored as a boolean, real, string, int32 or array, while
// stopping a group and setting its gain leave the result slot alone. Nothing is cached here, so
// each query asks the engine again. Audio_GroupBuiltinsRegister binds the functions to their
// script names.
void F_audio_group_load(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetBool(result, Audio_GroupLoad(Arg_GetInt32(args, 0)));
}

void F_audio_group_unload(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetBool(result, Audio_GroupUnload(Arg_GetInt32(args, 0)));
}

void F_audio_group_is_loaded(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetBool(result, Audio_GroupIsLoaded(Arg_GetInt32(args, 0)));
}

void F_audio_group_load_progress(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Audio_GroupGetLoadProgress(Arg_GetInt32(args, 0)));
}

void F_audio_group_name(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Base_ResultSetString(result, Audio_GroupGetName(Arg_GetInt32(args, 0)));
}

void F_audio_group_stop_all(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Audio_GroupStopAll(Arg_GetInt32(args, 0));
}

void F_audio_group_set_gain(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // Group and gain are read into locals so that the three arguments are converted in index order;
  // only the last read can stay inside the call.
  const int32_t group = Arg_GetInt32(args, 0);
  // Single precision from the start: a script's 0.1 goes on as the nearest float.
  const float gain = Arg_GetFloat(args, 1);
  Audio_GroupSetGain(group, gain, Arg_GetInt32(args, 2));
}

void F_audio_group_get_gain(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Audio_GroupGetGain(Arg_GetInt32(args, 0)));
}

void F_audio_group_get_assets(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // The ids are held in a local vector, so the array length and the fill loop below work from the
  // same list.
  const std::vector<int32_t> ids = Audio_GroupGetAssetIds(Arg_GetInt32(args, 0));
  // The array is sized before it is filled. A group without assets gives an array of length 0, and
  // the loop does not run.
  ScriptArray* array = Value_ResultSetNewArray(result, static_cast<int32_t>(ids.size()));
  // The elements are written without a release first, which relies on a newly made array holding
  // no references yet.
  for (size_t i = 0; i < ids.size(); ++i) Value_InitInt32(&array->elements[i], ids[i]);
}

void F_audio_sound_get_audio_group(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // The result slot may still hold a reference, and Value_InitInt32 just overwrites, so the
  // release has to come first.
  RValue_ReleaseIfRef(&result);
  Value_InitInt32(&result, Audio_SoundGetGroupId(Arg_GetInt32(args, 0)));
}

}  // namespace
}  // namespace bw

// Each count matches the highest argument index read: set_gain reads indexes 0 to 2 and is
// registered with 3.
void bw::Audio_GroupBuiltinsRegister() {
  Function_Add("audio_group_load", F_audio_group_load, 1);
  Function_Add("audio_group_unload", F_audio_group_unload, 1);
  Function_Add("audio_group_is_loaded", F_audio_group_is_loaded, 1);
  Function_Add("audio_group_load_progress", F_audio_group_load_progress, 1);
  Function_Add("audio_group_name", F_audio_group_name, 1);
  Function_Add("audio_group_stop_all", F_audio_group_stop_all, 1);
  Function_Add("audio_group_set_gain", F_audio_group_set_gain, 3);
  Function_Add("audio_group_get_gain", F_audio_group_get_gain, 1);
  Function_Add("audio_group_get_assets", F_audio_group_get_assets, 1);
  Function_Add("audio_sound_get_audio_group", F_audio_sound_get_audio_group, 1);
}

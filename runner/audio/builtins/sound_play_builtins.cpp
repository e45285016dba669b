// The built-ins that play sounds and steer the sound instances (voices) they start, with the play
// request filled from arguments or from a struct. Every built-in runs on the main thread, reads its
// arguments, calls an engine wrapper (which returns its off value while audio is off or down) and
// stores the result; argument misuse is a runtime error.
#include <cfloat>

#include "runner/audio/builtins/audio_builtins.h"
#include "runner/audio/engine/audio_wrappers.h"
#include "runner/audio/library/sound_play_request.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

// Shared by the three play built-ins with positional arguments. The argument is read as a sound
// handle, while audio_play_sound_ext takes its "sound" member through a plain int32 conversion.
int32_t SoundArg(RValue* args, int index) {
  return Arg_GetHandleChecked(args, index, kHandleSound, nullptr, true, false);
}

// Tells an argument passed as undefined from a real value. It does not look at argc, so the caller
// must already know that `index` lies within the call's arguments.
bool Given(const RValue* args, int index) { return args[index].Kind() != KIND_UNDEFINED; }

// A negative gain is silence; an offset below 0 other than -1 (the sound's own start) is the
// start; a pitch is kept above 0 so the step the mixer computes from it stays positive.
double ClampGain(double gain) { return gain < 0 ? 0 : gain; }
// The comparison with -1 is exact: -1 passes through unchanged, -0.5 becomes 0 and 2.5 stays 2.5.
double ClampOffset(double offset) { return offset != -1.0 && offset < 0 ? 0 : offset; }
// DBL_MIN is the smallest normal positive double, not the most negative one, so 0 and -2 both
// become a tiny positive pitch while 0.5 stays as it is.
double ClampPitch(double pitch) { return pitch < DBL_MIN ? DBL_MIN : pitch; }

// The optional gain, offset, pitch and listener mask from index `first` up, read only when the
// call has between one and four of them; an undefined one keeps its default.
void ReadOptional(SoundPlayRequest& r, int argc, RValue* args, int first) {
  // Number of arguments after the required ones. audio_play_sound called with 5 arguments has
  // first = 3 and so extra = 2: gain and offset are read, pitch and mask keep their defaults.
  const int extra = argc - first;
  // With more than four extra arguments none of them is read, not even the first four:
  // audio_play_sound with 8 arguments plays with the defaults.
  if (extra < 1 || extra > 4) return;
  // Each test on `extra` comes before Given, which would otherwise look at an argument the call
  // does not have. A mask given here replaces one the caller has already put in the request.
  if (extra == 4 && Given(args, first + 3)) r.listener_mask = Arg_GetUInt32(args, first + 3);
  if (extra >= 3 && Given(args, first + 2)) r.pitch = ClampPitch(Arg_GetReal(args, first + 2));
  if (extra >= 2 && Given(args, first + 1)) r.offset = ClampOffset(Arg_GetReal(args, first + 1));
  // Needs no test on `extra`, since the early return above leaves at least one optional argument.
  if (Given(args, first)) r.gain = ClampGain(Arg_GetReal(args, first));
}

// Takes sound, priority, loop, then the optional arguments from index 3. The two variants below
// take loop before priority, so the indices cannot be copied from one to the other.
void F_audio_play_sound(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  // Registered with a count of -1, so the routine tests the count itself. The return keeps the
  // reads below within the arguments, and the result is left unwritten.
  if (argc < 3) {
    Runtime_ReportError("audio_play_sound requires at least 3 arguments");
    return;
  }
  SoundPlayRequest r;
  // Kind 0 is a plain play with neither position nor emitter; 1 goes with a position and 2 with an
  // emitter. SoundPlayRequest_FromStruct uses the same numbers.
  r.kind = 0;
  r.sound = SoundArg(args, 0);
  r.priority = Arg_GetReal(args, 1);
  r.loop = Arg_GetBool(args, 2);
  ReadOptional(r, argc, args, 3);
  Value_ResultSetReal(result, Audio_SoundPlay(r));
}

// Takes sound, x, y, z, the three falloff values, loop and priority; the optional arguments start
// at index 9, so a listener mask is read only in a call with exactly 13 arguments.
void F_audio_play_sound_at(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 9) {
    Runtime_ReportError("audio_play_sound_at requires at least 9 arguments");
    return;
  }
  SoundPlayRequest r;
  r.kind = 1;
  r.sound = SoundArg(args, 0);
  r.x = float(Arg_GetReal(args, 1));
  r.y = float(Arg_GetReal(args, 2));
  r.z = float(Arg_GetReal(args, 3));
  r.falloff_reference = float(Arg_GetReal(args, 4));
  r.falloff_maximum = float(Arg_GetReal(args, 5));
  r.falloff_factor = float(Arg_GetReal(args, 6));
  r.loop = Arg_GetBool(args, 7);
  r.priority = Arg_GetReal(args, 8);
  ReadOptional(r, argc, args, 9);
  Value_ResultSetReal(result, Audio_SoundPlay(r));
}

// The emitter comes first and the sound second, unlike the other two positional variants. Optional
// arguments start at index 4, so a full call has 8.
void F_audio_play_sound_on(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 4) {
    Runtime_ReportError("audio_play_sound_on requires at least 4 arguments");
    return;
  }
  SoundPlayRequest r;
  r.kind = 2;
  r.emitter = Arg_GetInt32(args, 0);
  r.sound = SoundArg(args, 1);
  r.loop = Arg_GetBool(args, 2);
  r.priority = Arg_GetReal(args, 3);
  // The emitter's mask must be set before ReadOptional runs, so that a mask given in the call wins
  // over it. For an emitter that does not exist the mask keeps its default and the request still
  // goes to the engine, which decides what to answer.
  if (Audio_EmitterExists(r.emitter)) r.listener_mask = Audio_EmitterGetListenerMask(r.emitter);
  ReadOptional(r, argc, args, 4);
  Value_ResultSetReal(result, Audio_SoundPlay(r));
}

// A member of the struct, null when absent or unset.
const RValue* Member(VxObjectBase* object, const char* name) {
  // The lookup gives null for a name the struct lacks, and a slot that exists but is unset is
  // folded into the same answer. Callers therefore need one null test to keep a field's default.
  const RValue* v = VxObjectBase::FindSlotByName(object, name);
  return v != nullptr && v->Kind() != KIND_UNSET ? v : nullptr;
}

// Takes its whole request from one struct, so it has a fixed count of 1 and no optional arguments.
// Clamping and defaults are handled in SoundPlayRequest_FromStruct.
void F_audio_play_sound_ext(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // The kind is tested before `obj` is read, as that field only has meaning for an object value;
  // the null test keeps the member lookups from getting a null struct.
  if (args[0].Kind() != KIND_OBJECT || args[0].obj == nullptr) {
    Runtime_ReportError("Error: audio_play_sound_ext -> argument must be a struct");
    return;
  }
  Value_ResultSetReal(result, Audio_SoundPlay(SoundPlayRequest_FromStruct(args[0].obj)));
}

void F_audio_stop_sound(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Audio_SoundStop(Arg_GetInt32(args, 0));
}
void F_audio_pause_sound(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Audio_SoundPause(Arg_GetInt32(args, 0));
}
void F_audio_resume_sound(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Audio_SoundResume(Arg_GetInt32(args, 0));
}
void F_audio_stop_all(RValue&, CInstance*, CInstance*, int, RValue*) { Audio_SoundStopAll(false); }
void F_audio_pause_all(RValue&, CInstance*, CInstance*, int, RValue*) { Audio_SoundPauseAll(); }
void F_audio_resume_all(RValue&, CInstance*, CInstance*, int, RValue*) { Audio_SoundResumeAll(); }

// Answers with the real 1 or 0, not a boolean value, unlike audio_sound_get_loop.
void F_audio_is_playing(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Audio_SoundIsPlaying(Arg_GetInt32(args, 0)) ? 1 : 0);
}
void F_audio_is_paused(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Audio_SoundIsPaused(Arg_GetInt32(args, 0)) ? 1 : 0);
}
void F_audio_exists(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // Read as a sound handle but with the plain getter, where the play built-ins use the checked
  // one. audio_sound_is_playable asks the engine the same question with an int32 argument.
  const int32_t id = Arg_GetHandle(args, 0, kHandleSound, true);
  Value_ResultSetReal(result, Audio_SoundExists(id) ? 1 : 0);
}
void F_audio_sound_is_playable(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Audio_SoundExists(Arg_GetInt32(args, 0)) ? 1 : 0);
}
void F_audio_sound_length(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Audio_SoundGetDuration(Arg_GetInt32(args, 0)));
}
// Bad ids are judged in the wrapper, not here. The -1 of a refused play or an unknown voice such
// as 499999 only writes a console line, while an asset id such as 300 that names nothing raises a
// runtime error. The pitch setter behaves the same way.
void F_audio_sound_gain(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // The arguments are read into locals first because C++ leaves the evaluation order of call
  // arguments open; this way they are read from first to last.
  const int32_t id = Arg_GetInt32(args, 0);
  // The gain is passed on as read: ClampGain applies to play requests only.
  const float gain = Arg_GetFloat(args, 1);
  Audio_SoundSetGain(id, gain, Arg_GetInt32(args, 2));
}
void F_audio_sound_get_gain(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Audio_SoundGetGain(Arg_GetInt32(args, 0)));
}
void F_audio_sound_pitch(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = Arg_GetInt32(args, 0);
  Audio_SoundSetPitch(id, Arg_GetFloat(args, 1));
}
void F_audio_sound_get_pitch(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Audio_SoundGetPitch(Arg_GetInt32(args, 0)));
}
void F_audio_sound_set_track_position(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = Arg_GetInt32(args, 0);
  Audio_SoundSetPlaybackPosition(id, Arg_GetFloat(args, 1));
}
// For the -1 of a refused play the console line speaks of a missing sound instance, while the
// position setter speaks of a missing audio asset.
void F_audio_sound_get_track_position(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Audio_SoundGetPlaybackPosition(Arg_GetInt32(args, 0)));
}
void F_audio_sound_loop(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = Arg_GetInt32(args, 0);
  Audio_LoopSetState(id, Arg_GetBool(args, 1));
}
void F_audio_sound_get_loop(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetBool(result, Audio_LoopGetState(Arg_GetInt32(args, 0)));
}
void F_audio_sound_loop_start(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = Arg_GetInt32(args, 0);
  // Loop points are passed as reals, while the track position above is narrowed to float.
  Audio_LoopSetStart(id, Arg_GetReal(args, 1));
}
void F_audio_sound_get_loop_start(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Audio_LoopGetStart(Arg_GetInt32(args, 0)));
}
void F_audio_sound_loop_end(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = Arg_GetInt32(args, 0);
  Audio_LoopSetEnd(id, Arg_GetReal(args, 1));
}
void F_audio_sound_get_loop_end(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Audio_LoopGetEnd(Arg_GetInt32(args, 0)));
}
void F_audio_sound_set_listener_mask(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = Arg_GetInt32(args, 0);
  Audio_SoundSetListenerMask(id, Arg_GetUInt32(args, 1));
}
void F_audio_sound_get_listener_mask(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // The result slot may still hold a reference; it is released before the plain integer is written
  // over it.
  RValue_ReleaseIfRef(&result);
  // The mask is returned as a signed int32, so one with the top bit set reads as negative:
  // 0xFFFFFFFF comes back as -1.
  Value_InitInt32(&result, int32_t(Audio_SoundGetListenerMask(Arg_GetInt32(args, 0))));
}
void F_audio_get_name(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Base_ResultSetString(result, Audio_SoundGetName(Arg_GetInt32(args, 0)));
}
void F_audio_get_type(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Audio_SoundGetType(Arg_GetInt32(args, 0)));
}
// Maps a voice id back to the asset it plays and returns it as a sound reference, not a number.
void F_audio_sound_get_asset(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t sound = Audio_SoundGetIdFromVoice(Arg_GetInt32(args, 0));
  // When no sound is found the result is not written, so the caller keeps whatever the slot held
  // before the call.
  if (sound != -1) Value_ResultSetRef(result, kHandleSound, sound);
}
// The new stream is returned as a sound reference, the same handle kind the play built-ins read
// for their sound argument.
void F_audio_create_stream(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetRef(result, kHandleSound, Audio_StreamCreate(Arg_GetString(args, 0)));
}
void F_audio_destroy_stream(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Audio_StreamFree(Arg_GetInt32(args, 0)));
}

// The music built-ins read no arguments and never reach the engine; they only write a console
// line, so a script that still calls them keeps running.
void F_audio_play_music(RValue&, CInstance*, CInstance*, int, RValue*) {
  Value_MainConsolePrintf("audio_play_music :: deprecated function\n");
}
void F_audio_stop_music(RValue&, CInstance*, CInstance*, int, RValue*) {
  Value_MainConsolePrintf("audio_stop_music :: deprecated function\n");
}
void F_audio_pause_music(RValue&, CInstance*, CInstance*, int, RValue*) {
  Value_MainConsolePrintf("audio_pause_music :: deprecated function\n");
}
void F_audio_resume_music(RValue&, CInstance*, CInstance*, int, RValue*) {
  Value_MainConsolePrintf("audio_resume_music :: deprecated function\n");
}
void F_audio_music_gain(RValue&, CInstance*, CInstance*, int, RValue*) {
  Value_MainConsolePrintf("audio_music_gain :: deprecated function\n");
}
void F_audio_music_is_playing(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_MainConsolePrintf("audio_music_is_playing :: deprecated function\n");
  // The one music built-in that stores a result: a script that branches on it sees that no music
  // is playing.
  Value_ResultSetBool(result, false);
}

}  // namespace
}  // namespace bw

// Fields that a call or struct does not give keep the values this constructor leaves, so a change
// to the defaults reaches all four play built-ins.
SoundPlayRequest::SoundPlayRequest() = default;

// Builds a play request from a script struct, each absent member keeping its default. The gain,
// offset and pitch go through the same clamps as the positional arguments, so both ways of playing
// accept the same ranges.
SoundPlayRequest bw::SoundPlayRequest_FromStruct(VxObjectBase* object) {
  using bw::Member;
  using bw::ClampGain;
  using bw::ClampOffset;
  using bw::ClampPitch;
  using bw::Member;
  SoundPlayRequest r;
  if (const RValue* v = Member(object, "sound")) r.sound = bw::RValue_ToInt32(v);
  if (const RValue* v = Member(object, "priority")) r.priority = RValue_ToReal(v);
  if (const RValue* v = Member(object, "loop")) r.loop = RValue_ToBool(v);
  if (const RValue* v = Member(object, "gain")) r.gain = ClampGain(RValue_ToReal(v));
  if (const RValue* v = Member(object, "offset")) r.offset = ClampOffset(RValue_ToReal(v));
  if (const RValue* v = Member(object, "pitch")) r.pitch = ClampPitch(RValue_ToReal(v));
  // An emitter takes precedence: when the struct has both members, "position" is not looked at.
  // With neither, the kind stays at its default.
  if (const RValue* v = Member(object, "emitter")) {
    r.kind = 2;
    r.emitter = bw::RValue_ToInt32(v);
    if (bw::Audio_EmitterExists(r.emitter)) r.listener_mask = bw::Audio_EmitterGetListenerMask(r.emitter);
  } else if (const RValue* p = Member(object, "position")) {
    // Set as soon as the member is present; if its value is not a struct, the coordinates and
    // falloff values keep their defaults.
    r.kind = 1;
    if (p->Kind() == KIND_OBJECT && p->obj != nullptr) {
      // Writes its target only when the key is present, so a position such as {x: 10} changes x
      // alone and leaves y, z and the falloff values at their defaults.
      auto f = [&](const char* key, float* out) {
        if (const RValue* c = Member(p->obj, key)) *out = float(RValue_ToReal(c));
      };
      f("x", &r.x);
      f("y", &r.y);
      f("z", &r.z);
      f("falloff_ref", &r.falloff_reference);
      f("falloff_max", &r.falloff_maximum);
      f("falloff_fac", &r.falloff_factor);
    }
  }
  // Must stay after the emitter branch, so that an explicit mask replaces the emitter's. The cast
  // keeps the bits: -1 becomes 0xFFFFFFFF.
  if (const RValue* v = Member(object, "listener_mask")) r.listener_mask = uint32_t(bw::RValue_ToInt32(v));
  return r;
}

// Binds the script names to the routines with their argument counts. The test fixture looks up
// "audio_play_sound" to learn whether the sound built-ins are already registered, so that name
// must stay among them.
void bw::Audio_SoundPlayBuiltinsRegister() {
  // A count of -1 goes with the routines that test argc themselves, because their optional
  // arguments make the number vary.
  Function_Add("audio_play_sound", F_audio_play_sound, -1);
  Function_Add("audio_play_sound_at", F_audio_play_sound_at, -1);
  Function_Add("audio_play_sound_on", F_audio_play_sound_on, -1);
  Function_Add("audio_play_sound_ext", F_audio_play_sound_ext, 1);
  Function_Add("audio_stop_sound", F_audio_stop_sound, 1);
  Function_Add("audio_pause_sound", F_audio_pause_sound, 1);
  Function_Add("audio_resume_sound", F_audio_resume_sound, 1);
  Function_Add("audio_stop_all", F_audio_stop_all, 0);
  Function_Add("audio_pause_all", F_audio_pause_all, 0);
  Function_Add("audio_resume_all", F_audio_resume_all, 0);
  Function_Add("audio_is_playing", F_audio_is_playing, 1);
  Function_Add("audio_is_paused", F_audio_is_paused, 1);
  Function_Add("audio_exists", F_audio_exists, 1);
  Function_Add("audio_sound_is_playable", F_audio_sound_is_playable, 1);
  Function_Add("audio_sound_length", F_audio_sound_length, 1);
  // A fixed count must cover the highest index its routine reads, since these routines ignore
  // argc: the gain setter reads index 2 and so needs 3.
  Function_Add("audio_sound_gain", F_audio_sound_gain, 3);
  Function_Add("audio_sound_get_gain", F_audio_sound_get_gain, 1);
  Function_Add("audio_sound_pitch", F_audio_sound_pitch, 2);
  Function_Add("audio_sound_get_pitch", F_audio_sound_get_pitch, 1);
  Function_Add("audio_sound_set_track_position", F_audio_sound_set_track_position, 2);
  Function_Add("audio_sound_get_track_position", F_audio_sound_get_track_position, 1);
  Function_Add("audio_sound_loop", F_audio_sound_loop, 2);
  Function_Add("audio_sound_get_loop", F_audio_sound_get_loop, 1);
  Function_Add("audio_sound_loop_start", F_audio_sound_loop_start, 2);
  Function_Add("audio_sound_get_loop_start", F_audio_sound_get_loop_start, 1);
  Function_Add("audio_sound_loop_end", F_audio_sound_loop_end, 2);
  Function_Add("audio_sound_get_loop_end", F_audio_sound_get_loop_end, 1);
  Function_Add("audio_sound_set_listener_mask", F_audio_sound_set_listener_mask, 2);
  Function_Add("audio_sound_get_listener_mask", F_audio_sound_get_listener_mask, 1);
  Function_Add("audio_get_name", F_audio_get_name, 1);
  Function_Add("audio_get_type", F_audio_get_type, 1);
  Function_Add("audio_sound_get_asset", F_audio_sound_get_asset, 1);
  Function_Add("audio_create_stream", F_audio_create_stream, 1);
  Function_Add("audio_destroy_stream", F_audio_destroy_stream, 1);
  // The deprecated names stay registered so that scripts using them still resolve; the counts are
  // those of the calls, although the routines read no arguments.
  Function_Add("audio_play_music", F_audio_play_music, 2);
  Function_Add("audio_stop_music", F_audio_stop_music, 0);
  Function_Add("audio_pause_music", F_audio_pause_music, 0);
  Function_Add("audio_resume_music", F_audio_resume_music, 0);
  Function_Add("audio_music_gain", F_audio_music_gain, 2);
  Function_Add("audio_music_is_playing", F_audio_music_is_playing, 0);
}

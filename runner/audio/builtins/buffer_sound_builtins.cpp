// The built-ins of buffer sounds, play queues, recording and sync groups. Every built-in runs on
// the main thread, reads its arguments, calls an engine wrapper (which returns its off value while
// audio is off or down) and stores the result; argument misuse is a runtime error.
#include "runner/audio/builtins/audio_builtins.h"
#include "runner/audio/engine/audio_wrappers.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/base/command_line.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

// Passes buffer sounds, play queues, recorders and sync groups between scripts and the engine by
// integer id. Plain integer results go through BufferSoundInt, which releases the result slot
// before writing, while buffer sounds and recorder info are returned as typed references. The
// start, stop and info calls for recording run WallpaperCheck before anything else. A typical
// sequence creates an object, feeds or starts it, queries it and then frees it, with the script
// keeping the id between calls. Audio_BufferSoundBuiltinsRegister binds the functions to their
// script names.
void BufferSoundInt(RValue& result, int32_t value) {
  RValue_ReleaseIfRef(&result);
  Value_InitInt32(&result, value);
}

// Recording is refused in a live wallpaper, but the call still goes on.
void WallpaperCheck() {
  // The message takes its name from the built-in being run, so one helper serves several callers,
  // but it has to be called from inside a built-in.
  if (Base_GameDataLiveWallpaper())
    Runtime_ReportError("Error :: %s invalid in a Live Wallpaper\n",
                             BuiltinFunction_Name(Value_CurrentBuiltin()));
}

void F_audio_create_buffer_sound(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // Six separate reads keep the conversion in index order. The values are not checked here; the
  // wrapper call reports bad ones, for example a rate of 7999, while 8000 is accepted.
  const int32_t buffer = Arg_GetInt32(args, 0);
  const int32_t type = Arg_GetInt32(args, 1);
  const int32_t rate = Arg_GetInt32(args, 2);
  const int32_t offset = Arg_GetInt32(args, 3);
  const int32_t length = Arg_GetInt32(args, 4);
  const int32_t channels = Arg_GetInt32(args, 5);
  // The id is stored as a reference of kind kHandleSound rather than a plain number, so a new
  // buffer sound can be used where a sound handle is expected.
  Value_ResultSetRef(result, kHandleSound,
                Audio_BufferSoundCreate(buffer, type, rate, offset, length, channels));
}
void F_audio_free_buffer_sound(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetBool(result, Audio_BufferSoundFree(Arg_GetInt32(args, 0)));
}
void F_audio_create_play_queue(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t type = Arg_GetInt32(args, 0);
  const int32_t rate = Arg_GetInt32(args, 1);
  // The closing true is fixed here; a script has no argument that changes it.
  BufferSoundInt(result, Audio_QueueCreate(type, rate, Arg_GetInt32(args, 2), true));
}
void F_audio_free_play_queue(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetBool(result, Audio_QueueFree(Arg_GetInt32(args, 0)));
}
void F_audio_queue_sound(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t queue = Arg_GetInt32(args, 0);
  const int32_t buffer = Arg_GetInt32(args, 1);
  const int32_t offset = Arg_GetInt32(args, 2);
  // Arguments 2 and 3 pick a region of the buffer, so one buffer can feed several entries: offsets
  // 0, 100 and 200 with length 100 cover 300 bytes.
  BufferSoundInt(result, Audio_QueueBuffer(queue, buffer, offset, Arg_GetInt32(args, 3)));
}
void F_audio_start_recording(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // Runs before the argument is read, so in a live wallpaper its message comes ahead of any
  // argument error.
  WallpaperCheck();
  BufferSoundInt(result, Audio_InputStart(Arg_GetInt32(args, 0)));
}
void F_audio_stop_recording(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  WallpaperCheck();
  // The argument is the handle that audio_start_recording returned.
  BufferSoundInt(result, Audio_InputStop(Arg_GetInt32(args, 0)));
}
void F_audio_get_recorder_count(RValue& result, CInstance*, CInstance*, int, RValue*) {
  // Unlike the other recording calls, this one raises no error in a live wallpaper. It answers 0
  // without asking the engine, so a script that loops over the recorders simply does nothing.
  BufferSoundInt(result, Base_GameDataLiveWallpaper() ? 0 : Audio_InputGetCount());
}
void F_audio_get_recorder_info(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  WallpaperCheck();
  // The result is the id of a map, stored as a kHandleDsMap reference so that the map functions
  // can tell what it refers to.
  Value_ResultSetRef(result, kHandleDsMap, Audio_InputGetInfo(Arg_GetInt32(args, 0)));
}
void F_audio_create_sync_group(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // Turns the script's number into a flag: 1 or more gives true, while 0 and negative numbers give
  // false.
  BufferSoundInt(result, Audio_SyncGroupCreate(Arg_GetInt32(args, 0) > 0));
}
void F_audio_destroy_sync_group(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Audio_SyncGroupFree(Arg_GetInt32(args, 0));
}
void F_audio_play_in_sync_group(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t group = Arg_GetInt32(args, 0);
  // The sound is read as a handle checked against kHandleSound, whereas the group is a plain
  // integer.
  const int32_t sound = Arg_GetHandleChecked(args, 1, kHandleSound, nullptr, true, false);
  // Zero is a valid success value here, so callers should test for a result of 0 or more, not for
  // a nonzero one.
  BufferSoundInt(result, Audio_SyncGroupAddSound(group, sound));
}
void F_audio_start_sync_group(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Audio_SyncGroupPlay(Arg_GetInt32(args, 0));
}
void F_audio_pause_sync_group(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Audio_SyncGroupPause(Arg_GetInt32(args, 0));
}
void F_audio_resume_sync_group(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Audio_SyncGroupResume(Arg_GetInt32(args, 0));
}
void F_audio_stop_sync_group(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Audio_SyncGroupStop(Arg_GetInt32(args, 0));
}
void F_audio_sync_group_get_track_pos(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // Stored as a real so that fractions of the position survive.
  Value_ResultSetReal(result, Audio_SyncGroupGetPlaybackPosition(Arg_GetInt32(args, 0)));
}
void F_audio_sync_group_debug(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_audio_sync_group_is_playing(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetBool(result, Audio_SyncGroupIsPlaying(Arg_GetInt32(args, 0)));
}
void F_audio_sync_group_is_paused(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetBool(result, Audio_SyncGroupIsPaused(Arg_GetInt32(args, 0)));
}

}  // namespace
}  // namespace bw

// The names are the scripts' only way to the functions above, which other files cannot reach. The
// number is the argument count, for example 6 for audio_create_buffer_sound, which reads indexes 0
// to 5.
void bw::Audio_BufferSoundBuiltinsRegister() {
  Function_Add("audio_create_buffer_sound", F_audio_create_buffer_sound, 6);
  Function_Add("audio_free_buffer_sound", F_audio_free_buffer_sound, 1);
  Function_Add("audio_create_play_queue", F_audio_create_play_queue, 3);
  Function_Add("audio_free_play_queue", F_audio_free_play_queue, 0);
  Function_Add("audio_queue_sound", F_audio_queue_sound, 4);
  Function_Add("audio_start_recording", F_audio_start_recording, 1);
  Function_Add("audio_stop_recording", F_audio_stop_recording, 1);
  Function_Add("audio_get_recorder_count", F_audio_get_recorder_count, 0);
  Function_Add("audio_get_recorder_info", F_audio_get_recorder_info, 1);
  Function_Add("audio_create_sync_group", F_audio_create_sync_group, 1);
  Function_Add("audio_destroy_sync_group", F_audio_destroy_sync_group, 1);
  Function_Add("audio_play_in_sync_group", F_audio_play_in_sync_group, 4);
  Function_Add("audio_start_sync_group", F_audio_start_sync_group, 1);
  Function_Add("audio_pause_sync_group", F_audio_pause_sync_group, 1);
  Function_Add("audio_resume_sync_group", F_audio_resume_sync_group, 1);
  Function_Add("audio_stop_sync_group", F_audio_stop_sync_group, 1);
  Function_Add("audio_sync_group_get_track_pos", F_audio_sync_group_get_track_pos, 1);
  Function_Add("audio_sync_group_debug", F_audio_sync_group_debug, 1);
  Function_Add("audio_sync_group_is_playing", F_audio_sync_group_is_playing, 1);
  Function_Add("audio_sync_group_is_paused", F_audio_sync_group_is_paused, 1);
}

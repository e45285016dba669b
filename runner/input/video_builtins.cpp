/*
 * Lets scripts control and query one video player through a table of function pointers that the
 * player fills in. Each call checks the pointer it needs, and most also ask for the player's state
 * first, so a missing player gives a neutral answer. Commands such as pause only request a new
 * state through setState; this code stores no playback state of its own.
 */
#include "runner/input/video_builtins.h"

#include "runner/io/file_sandbox.h"
#include "runner/value/arg_readers.h"
#include "runner/value/function_registry.h"
#include "runner/value/handle_type.h"
#include "runner/value/rvalue.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/script_array.h"

namespace bw::video_builtins_detail {

VideoPlayerHooks g_hooks;

// Without a state function the answer is 0, which makes Exists false and so turns off the
// built-ins that depend on it, even if other hooks are set.
int32_t State() { return g_hooks.state != nullptr ? g_hooks.state() : 0; }
bool Exists() { return State() != 0; }

void F_Open(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  AssignReal(&r, 0);
  const char* name = Arg_GetString(a, 0);
  char path[1024] = {};
  // A bundled file is replaced by its resolved path; anything else, such as a web address, goes on
  // unchanged. The path lives in a local buffer, so the open hook must copy the text if it needs
  // it after returning.
  if (LoadSave_BundleFileExists(name) && LoadSave_ResolveBundlePath(path, sizeof path, name) > 0) name = path;
  if (g_hooks.open != nullptr) g_hooks.open(name);
}
void F_Close(RValue& r, CInstance*, CInstance*, int, RValue*) {
  AssignReal(&r, 0);
  if (Exists() && g_hooks.setState != nullptr) g_hooks.setState(8);
}
void F_Pause(RValue& r, CInstance*, CInstance*, int, RValue*) {
  AssignReal(&r, 0);
  // Only a playing video (2) can be paused, and only a paused one (5) resumed, so repeated calls
  // do nothing and a video that is opening or closing is left alone.
  if (State() == 2 && g_hooks.setState != nullptr) g_hooks.setState(5);
}
void F_Resume(RValue& r, CInstance*, CInstance*, int, RValue*) {
  AssignReal(&r, 0);
  if (State() == 5 && g_hooks.setState != nullptr) g_hooks.setState(2);
}
void F_EnableLoop(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  AssignReal(&r, 0);
  // Values above 0.5 turn looping on, so 1 does and 0.5 does not. The argument is read only when
  // there is a player to receive it.
  if (Exists() && g_hooks.setLooping != nullptr) g_hooks.setLooping(Arg_GetReal(a, 0) > 0.5);
}
void F_IsLooping(RValue& r, CInstance*, CInstance*, int, RValue*) {
  AssignReal(&r, Exists() && g_hooks.looping != nullptr && g_hooks.looping() ? 1 : 0);
}
void F_SeekTo(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  AssignReal(&r, 0);
  // The fraction is cut off: 1500.9 seeks to 1500 ms.
  const int64_t ms = static_cast<int64_t>(Arg_GetReal(a, 0));
  if (Exists() && g_hooks.seek != nullptr) g_hooks.seek(ms);
}
void F_SetVolume(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  AssignReal(&r, 0);
  const double v = Arg_GetReal(a, 0);
  if (Exists() && g_hooks.setVolume != nullptr) g_hooks.setVolume(v);
}
void F_GetVolume(RValue& r, CInstance*, CInstance*, int, RValue*) {
  // With no video the volume reads as full, not as silence.
  AssignReal(&r, Exists() && g_hooks.volume != nullptr ? g_hooks.volume() : 1.0);
}
void F_Duration(RValue& r, CInstance*, CInstance*, int, RValue*) {
  // 10000 units of 100 ns make one millisecond, and the integer division drops the rest: 25000000
  // gives 2500, 19999 gives 1.
  AssignReal(&r, Exists() && g_hooks.duration != nullptr ? static_cast<double>(g_hooks.duration() / 10000) : 0.0);
}
void F_Position(RValue& r, CInstance*, CInstance*, int, RValue*) {
  AssignReal(&r, Exists() && g_hooks.position != nullptr ? static_cast<double>(g_hooks.position() / 10000) : 0.0);
}
void F_Status(RValue& r, CInstance*, CInstance*, int, RValue*) {
  switch (State()) {
    case 1: AssignReal(&r, 1); break;
    case 2: AssignReal(&r, 2); break;
    // Scripts see their own numbering, in which paused is 3. Closing (8) and closed (9) fall to
    // the default and read as 0, like no video.
    case 5: AssignReal(&r, 3); break;
    default: AssignReal(&r, 0); break;
  }
}
void F_Format(RValue& r, CInstance*, CInstance*, int, RValue*) { AssignReal(&r, 0); }

// Without a player, or once it closed: [-1, no surface, no surface].
void F_Draw(RValue& r, CInstance*, CInstance*, int, RValue*) {
  const int32_t state = State();
  if (state != 0 && state != 9 && g_hooks.draw != nullptr) return g_hooks.draw(&r);
  ScriptArray* array = ScriptArray_Create();
  ScriptArrayResize(array, 3);
  RValue_InitReal(&array->elements[0], -1);
  InitRef(&array->elements[1], kHandleSurface, -1);
  InitRef(&array->elements[2], kHandleSurface, -1);
  // The old value of r is released before its fields are overwritten; otherwise the reference it
  // held would be lost. From here r carries the new array.
  RValue_ReleaseIfRef(&r);
  r.arr = array;
  r.kind = KIND_ARRAY;
  r.flags = 0;
}

}  // namespace bw::video_builtins_detail

namespace bw {
// The reference is to the live table, so assigning a default VideoPlayerHooks to it disconnects
// the player.
VideoPlayerHooks& Video_PlayerHooks() { return video_builtins_detail::g_hooks; }
}  // namespace bw

void VideoBuiltins_Register() {
  using namespace bw::video_builtins_detail;
  Function_Add("video_open", F_Open, 1);
  Function_Add("video_close", F_Close, 0);
  Function_Add("video_draw", F_Draw, 0);
  Function_Add("video_set_volume", F_SetVolume, 1);
  Function_Add("video_pause", F_Pause, 0);
  Function_Add("video_resume", F_Resume, 0);
  Function_Add("video_enable_loop", F_EnableLoop, 1);
  Function_Add("video_seek_to", F_SeekTo, 1);
  Function_Add("video_get_duration", F_Duration, 0);
  Function_Add("video_get_position", F_Position, 0);
  Function_Add("video_get_status", F_Status, 0);
  Function_Add("video_get_format", F_Format, 0);
  Function_Add("video_is_looping", F_IsLooping, 0);
  Function_Add("video_get_volume", F_GetVolume, 0);
}

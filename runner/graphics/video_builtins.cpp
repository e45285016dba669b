#include "runner/graphics/video_builtins.h"

#include <vector>

#include "runner/graphics/surface_pixels.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/video_player.h"
#include "runner/io/file_sandbox.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"

namespace bw {
namespace {

constexpr int32_t kVideoRgba8 = 6;  // the video surface's format: frames come as RGBA words

// What video_draw keeps for the whole run: the surface the frame is drawn into, the frame's
// pixels and the size the two were made for (-1 when none).
struct DrawState {
  int32_t surface = -1;
  std::vector<uint32_t> frame;
  int32_t width = -1, height = -1;
};
DrawState g_draw;

// The player's state: 0 without a player, else 1 opening, 2 playing, 5 paused, 8 closing, 9 closed.
int32_t VideoState() {
  const VideoPlayer* p = Graphics_VideoPlayer();
  return p != nullptr ? p->state.load() : 0;
}
// Sets the state when the player is in `from` (any state when `from` is -1).
void MoveState(int32_t from, int32_t to) {
  VideoPlayer* p = Graphics_VideoPlayer();
  if (p == nullptr) return;
  int32_t expected = from;
  if (from < 0) p->state.store(to);
  else p->state.compare_exchange_strong(expected, to);
}

void F_Open(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  Value_AssignReal(&r, 0);
  const char* name = Arg_GetString(a, 0);
  char path[1024] = {};
  if (LoadSave_BundleFileExists(name) && LoadSave_ResolveBundlePath(path, sizeof path, name) > 0) name = path;
  VideoPlayer_Open(name);
}
void F_Close(RValue& r, CInstance*, CInstance*, int, RValue*) {
  Value_AssignReal(&r, 0);
  // The player's tick finishes the close (and posts its end).
  MoveState(-1, 8);
}
void F_Pause(RValue& r, CInstance*, CInstance*, int, RValue*) {
  Value_AssignReal(&r, 0);
  MoveState(2, 5);
}
void F_Resume(RValue& r, CInstance*, CInstance*, int, RValue*) {
  Value_AssignReal(&r, 0);
  MoveState(5, 2);
}
void F_EnableLoop(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  Value_AssignReal(&r, 0);
  Video_SetLooping(Arg_GetReal(a, 0));
}
void F_IsLooping(RValue& r, CInstance*, CInstance*, int, RValue*) { Value_AssignReal(&r, Video_IsLooping()); }
void F_SeekTo(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  Value_AssignReal(&r, 0);
  Video_Seek(Arg_GetReal(a, 0));
}
void F_SetVolume(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  Value_AssignReal(&r, 0);
  Video_SetVolume(Arg_GetReal(a, 0));
}
void F_GetVolume(RValue& r, CInstance*, CInstance*, int, RValue*) { Value_AssignReal(&r, Video_GetVolume()); }
void F_Duration(RValue& r, CInstance*, CInstance*, int, RValue*) { Value_AssignReal(&r, Video_GetDuration()); }
void F_Position(RValue& r, CInstance*, CInstance*, int, RValue*) { Value_AssignReal(&r, Video_GetPosition()); }
void F_Status(RValue& r, CInstance*, CInstance*, int, RValue*) { Value_AssignReal(&r, Video_GetStatus()); }
void F_Format(RValue& r, CInstance*, CInstance*, int, RValue*) { Value_AssignReal(&r, 0); }

// [status, the surface with the frame, no surface]: status 0 while a frame is shown, -1 without
// a player, once it closed, or before its first frame.
void VideoDrawn(RValue& r, double status, int32_t surface) {
  ScriptArray* array = ScriptArray_Create();
  Value_ScriptArrayResize(array, 3);
  RValue_InitReal(&array->elements[0], status);
  Value_InitRef(&array->elements[1], kHandleSurface, surface);
  Value_InitRef(&array->elements[2], kHandleSurface, -1);
  RValue_ReleaseIfRef(&r);
  r.arr = array;
  r.kind = KIND_ARRAY;
  r.flags = 0;
}

void ForgetSurface() {
  if (g_draw.surface >= 0 && Surface_Exists(g_draw.surface)) Surface_Free(g_draw.surface, true);
  g_draw = DrawState{};
}

// Made, or made again at the size `width` x `height` (with depth only when `withDepth`).
void MakeSurface(int32_t width, int32_t height, bool withDepth) {
  if (g_draw.surface >= 0 && Surface_Exists(g_draw.surface)) Surface_Free(g_draw.surface, true);
  bool& depth = Graphics_SurfaceDepthEnabled();
  const bool was = depth;
  depth = depth && withDepth;
  g_draw.surface = Surface_Create(width, height, -1, kVideoRgba8);
  depth = was;
  g_draw.width = width;
  g_draw.height = height;
  g_draw.frame.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
}

void F_Draw(RValue& r, CInstance*, CInstance*, int, RValue*) {
  Value_AssignReal(&r, 0);
  // While paused the last frame stays, without asking the player for one.
  if (VideoState() == 5) return VideoDrawn(r, 0, Surface_Exists(g_draw.surface) ? g_draw.surface : -1);
  const VideoPlayer* p = Graphics_VideoPlayer();
  if (p == nullptr || p->state == 9) {
    ForgetSurface();
    return VideoDrawn(r, -1, -1);
  }
  if (!Surface_Exists(g_draw.surface)) MakeSurface(1, 1, true);
  if (p->frameWidth != 0 && p->frameHeight != 0 && (p->frameWidth != g_draw.width || p->frameHeight != g_draw.height))
    MakeSurface(p->frameWidth, p->frameHeight, false);
  const int32_t got = Video_ReadFrame(g_draw.frame.data(), g_draw.width, g_draw.height);
  if (got == 1 && g_draw.surface >= 0) {
    Graphics_SurfaceWritePixels(g_draw.surface, false, reinterpret_cast<const uint8_t*>(g_draw.frame.data()),
                        static_cast<int32_t>(g_draw.frame.size() * 4));
  }
  if ((got == 1 || got == 2) && g_draw.surface >= 0) return VideoDrawn(r, 0, g_draw.surface);
  VideoDrawn(r, -1, -1);
}

}  // namespace
void Graphics_VideoBuiltinsReset() { ForgetSurface(); }
}  // namespace bw

void bw::Graphics_VideoBuiltinsRegister() {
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

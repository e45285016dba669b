// The global built-in variables: runner state that ignores the instance they are read through.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>

#include "runner/debug/overlay/frame_markers.h"
#include "runner/builtins/date_builtins.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/base/launch.h"
#include "runner/instance/builtin_variable_lists.h"
#include "runner/main/builtin_variable_list_global.h"
#include "runner/input/input_state.h"
#include "runner/input/os_info.h"
#include "runner/io/temp_directory.h"
#include "runner/io/file_sandbox.h"
#include "runner/io/folder_paths.h"
#include "runner/io/platform_support.h"
#include "runner/net/wallpaper_link.h"
#include "runner/instance/event_dispatch.h"
#include "runner/base/game_clock.h"
#include "runner/room/room_commands.h"
#include "runner/rollback/rollback_builtins.h"
#include "runner/room/rooms.h"
#include "runner/value/memory/runtime_hooks.h"
#include "platform/monotonic_clock.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/gc.h"
#include "runner/value/objects/value_text.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/vx_object.h"
#include "runner/base/room.h"
#include "runner/base/instance.h"
#include "runner/value/objects/array_access.h"
#include "runner/base/frame_timing.h"

namespace bw {
namespace {


// Like the helpers after it, this overwrites the slot without releasing what it held, so a getter
// must be given an output that owns nothing. The constant true lets a getter return the helper's
// result directly as its own success.
inline bool Real(RValue* out, double v) {
  out->real = v;
  out->flags = 0;
  out->kind = KIND_REAL;
  return true;
}
// The kind code fills the upper 32 bits and the index the lower 32. The index goes through
// uint32_t first, since a negative one would otherwise sign-extend over the code: code 1 with
// index -1 gives 0x00000001FFFFFFFF.
inline bool Ref(RValue* out, uint32_t code, int32_t index) {
  out->i64 = int64_t((uint64_t(code) << 32) | uint32_t(index));
  out->flags = 0;
  out->kind = KIND_REF;
  return true;
}
// Reading an undefined value still counts as success; a getter that wants to signal an error has
// to return false itself.
inline bool Undefined(RValue* out) {
  out->i64 = 0;
  out->flags = 0;
  out->kind = KIND_UNDEFINED;
  return true;
}
inline bool Text(RValue* out, const std::string& text) {
  // The slot may hold leftover bits, so it is marked as holding nothing before the string
  // assignment looks at it. The text is passed as a C string and therefore ends at its first zero
  // byte.
  out->kind = KIND_UNDEFINED;
  RValue_AssignString(out, text.c_str());
  return true;
}
// Reals are read straight from the value; any other kind goes through the general conversion.
inline double Num(const RValue* v) { return v->Kind() == KIND_REAL ? v->real : RValue_ToReal(v); }
// In the default floating-point mode halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and
// 2.5 gives 2. The setters that store whole numbers inherit this.
inline double Round(double v) { return std::nearbyint(v); }
// Truth test for the boolean setters. The number is rounded before the comparison, so 0.6 counts
// as true while 0.5 rounds to 0 and counts as false, as does any negative number.
inline bool T2(const RValue* v) { return Round(Num(v)) >= 1.0; }
// Reads g_currentRoom without a null test, so callers check for a room first. The unsigned
// comparison catches negative indices as well as those above 7, and both kinds fall back to view
// 0: index 8 and index -1 reach the same view as index 0.
inline RoomView* View(int32_t n) {
  return &g_currentRoom->views[uint32_t(n) < 8u ? n : 0];
}

// Arguments.
bool GetArgumentRelative(CInstance*, int32_t, RValue* o) { return Real(o, RelativeArgumentFlag ? 1 : 0); }
bool GetArgument(CInstance*, int32_t n, RValue* o) {
  // Here n is the argument number itself. One that was not supplied is an error, unlike argument0
  // to argument15, which read as undefined in that case.
  if (n < 0 || n >= InterpreterArguments.count) {
    Runtime_ReportError("illegal access of argument, argument is not provided to script");
    return false;
  }
  const RValue& a = InterpreterArguments.args[n];
  o->kind = a.kind;
  o->flags = a.flags;
  o->i64 = a.i64;
  RValue_CopyFromArgument(o, &a);
  return true;
}
// Writes beyond the arguments given are refused: the argument array holds only that many.
bool StoreArgument(int32_t n, RValue* v, int32_t arrayIndex, const char* name) {
  // Only the upper bound needs testing, because SetArgument passes 0 to 15 and the numbered
  // setters pass their template number. With two arguments given, a write to number 2 is refused.
  if (n >= InterpreterArguments.count) {
    Runtime_ReportError("%s: argument %d is not provided to script", name, n);
    return false;
  }
  // The write lands in the interpreter's current argument array, so later reads through either
  // form of the variable see it.
  RValue_SetIndexed(&InterpreterArguments.args[n], v, nullptr, arrayIndex);
  return true;
}
bool SetArgument(CInstance*, int32_t n, RValue* v) {
  // A number outside 0 to 15 selects argument 0, and the unsigned cast covers negatives too. The
  // number has already been used to pick the argument, so INT32_MIN is passed where the numbered
  // setters pass an element index.
  return StoreArgument(uint32_t(n) < 16u ? n : 0, v, INT32_MIN, "argument");
}
// The argument number is fixed by the template and the runtime index is an element index instead:
// reading argument3 with index 2 asks for element 2 of the fourth argument.
template <int N>
bool GetArgumentN(CInstance*, int32_t index, RValue* o) {
  // N counts from 0, so with three arguments given, argument2 is the last that holds a value and
  // argument3 reads as undefined without an error.
  if (N >= InterpreterArguments.count) return Undefined(o);
  return RValue_GetIndexed(o, &InterpreterArguments.args[N], nullptr, index, false, false);
}
template <int N>
bool SetArgumentN(CInstance*, int32_t index, RValue* v) {
  // The names serve only the error message of StoreArgument. N picks the entry, so an
  // instantiation above 15 would read past the table.
  static const char* const kNames[16] = {
      "argument0", "argument1", "argument2",  "argument3",  "argument4",  "argument5",
      "argument6", "argument7", "argument8",  "argument9",  "argument10", "argument11",
      "argument12", "argument13", "argument14", "argument15"};
  return StoreArgument(N, v, index, kNames[N]);
}
bool GetArgumentCount(CInstance*, int32_t, RValue* o) { return Real(o, InterpreterArguments.count); }

// Constants.
bool GetDebugMode(CInstance*, int32_t, RValue* o) { return Real(o, (g_gameVars.headerFlags & 1) ? 0 : 1); }
// The invalid pointer has all 64 bits set, which keeps it distinct from the null pointer below.
bool GetPointerInvalid(CInstance*, int32_t, RValue* o) {
  o->i64 = -1;
  o->flags = 0;
  o->kind = KIND_PTR;
  return true;
}
bool GetPointerNull(CInstance*, int32_t, RValue* o) {
  o->i64 = 0;
  o->flags = 0;
  o->kind = KIND_PTR;
  return true;
}
bool GetUndefined(CInstance*, int32_t, RValue* o) { return Undefined(o); }
bool GetNaN(CInstance*, int32_t, RValue* o) {
  // Writes the bits of a quiet NaN through the integer member, which shares its storage with the
  // real. The result is thus the same bit pattern on each read.
  o->i64 = 0x7FF8000000000000ll;
  o->flags = 0;
  o->kind = KIND_REAL;
  return true;
}
bool GetInfinity(CInstance*, int32_t, RValue* o) { return Real(o, std::numeric_limits<double>::infinity()); }

// Rooms, score and game.
bool GetRoom(CInstance*, int32_t, RValue* o) { return Ref(o, bw::kHandleRoom, g_currentRoomIndex); }
// Assigning asks Room_Goto for the change and does not touch g_currentRoomIndex here, which is
// what the getter reads.
bool SetRoom(CInstance*, int32_t, RValue* v) {
  Room_Goto(Arg_GetInt32(v, 0));
  return true;
}
bool GetRoomFirst(CInstance*, int32_t, RValue* o) { return Ref(o, bw::kHandleRoom, Room_First()); }
bool GetRoomLast(CInstance*, int32_t, RValue* o) { return Ref(o, bw::kHandleRoom, Room_Last()); }
bool GetTransitionKind(CInstance*, int32_t, RValue* o) { return Real(o, g_gameVars.transitionKind); }
bool SetTransitionKind(CInstance*, int32_t, RValue* v) {
  // The stored number does not last: after the message the kind is put back to 0, so a script
  // reads 0 whatever it assigned.
  g_gameVars.transitionKind = Value_TruncateToInt32(Round(Num(v)));
  Console_DebugPrintf(
      "BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn "
      "SV_TransitionKind() .\n");
  g_gameVars.transitionKind = 0;
  return true;
}
bool GetTransitionSteps(CInstance*, int32_t, RValue* o) { return Real(o, 0); }
// Accepts and drops the value, so an assignment raises no error and the getter goes on returning
// 0.
bool SetTransitionSteps(CInstance*, int32_t, RValue*) { return true; }
bool GetScore(CInstance*, int32_t, RValue* o) { return Real(o, g_gameVars.score); }
// The comma expression stores the score and then yields true as the setter's result. Scores are
// rounded, so assigning 10.6 asks for 11.
bool SetScore(CInstance*, int32_t, RValue* v) { return g_gameVars.score = Round(Num(v)), true; }
bool GetLives(CInstance*, int32_t, RValue* o) { return Real(o, g_gameVars.lives); }
bool SetLives(CInstance*, int32_t, RValue* v) {
  const int32_t old = g_gameVars.lives;
  g_gameVars.lives = Value_TruncateToInt32(Round(Num(v)));
  // The event fires only on the step from above 0 to below 1. Going from 1 to 0 fires it, and
  // going on from 0 to -1 does not. The new count is stored beforehand, so handlers read it, and
  // one that sets lives back to 3 does not fire the event again because the old count is then 0.
  if (old > 0 && g_gameVars.lives < 1) Instance_PerformEventAll(7, 6);
  return true;
}
bool GetHealth(CInstance*, int32_t, RValue* o) { return Real(o, g_gameVars.health); }
bool SetHealth(CInstance*, int32_t, RValue* v) {
  const double old = g_gameVars.health;
  // Health is not rounded, unlike score and lives, so dropping from 100 to 0.4 leaves it above 0
  // and fires nothing. As with lives, the value is stored before the event, and a further drop
  // from 0 stays silent.
  g_gameVars.health = Num(v);
  if (old > 0 && g_gameVars.health <= 0) Instance_PerformEventAll(7, 9);
  return true;
}
bool GetGameId(CInstance*, int32_t, RValue* o) { return Real(o, g_gameVars.gameId); }
bool GetGameDisplayName(CInstance*, int32_t, RValue* o) { return Text(o, g_gameVars.displayName); }
bool GetGameProjectName(CInstance*, int32_t, RValue* o) { return Text(o, g_gameVars.projectName); }
bool GetGameSaveId(CInstance*, int32_t, RValue* o) {
  // The folder the file built-ins resolve save names into, where the player finds the files.
  RValue_AssignDirectoryText(o, Io_FileSandboxSaveFolder().c_str());
  return true;
}
bool GetWorkingDirectory(CInstance*, int32_t, RValue* o) {
  RValue_AssignDirectoryText(o, g_gameVars.workingDirectory.c_str());
  return true;
}
bool GetTempDirectory(CInstance*, int32_t, RValue* o) {
  const char* folder = TempDirectory_Get();
  // A missing folder reads as undefined rather than as an empty string, so scripts can tell the
  // two apart. The cache directory follows the same rule.
  if (folder == nullptr) return Undefined(o);
  return Text(o, folder);
}
bool GetCacheDirectory(CInstance*, int32_t, RValue* o) {
  const char* folder = CacheDirectory_Get();
  if (folder == nullptr) return Undefined(o);
  return Text(o, folder);
}
bool GetProgramDirectory(CInstance*, int32_t, RValue* o) {
  RValue_AssignDirectoryText(o, g_gameVars.programDirectory.c_str());
  return true;
}

// Instances and room properties.
bool GetInstanceCount(CInstance*, int32_t, RValue* o) {
  // Without a current room the count is -1, which differs from the 0 of an empty room. The room
  // properties below use the same marker when read.
  return Real(o, g_currentRoom ? g_currentRoom->instanceCount : -1);
}
// Finds the instance by walking the room's active list from its head, so index 0 is the first
// active instance and the cost grows with n. A script that loops over all the indices repeats the
// walk each time.
bool GetInstanceId(CInstance*, int32_t n, RValue* o) {
  if (g_currentRoom == nullptr || n < 0 || n >= g_currentRoom->instanceCount) return Real(o, -4);
  CInstance* inst = g_currentRoom->firstActive;
  // The null test guards against a list that ends before instanceCount is reached; the result is
  // then -4, the same as for an index out of range or a missing room.
  for (int32_t k = 0; k < n && inst != nullptr; ++k) inst = inst->roomNext;
  return Real(o, inst ? inst->id : -4);
}
bool GetRoomWidth(CInstance*, int32_t, RValue* o) { return Real(o, g_currentRoom ? g_currentRoom->width : -1); }
// Without a room the assignment is dropped and still reported as successful, as in the other room
// and view setters. Rounding comes first, so the truncation only changes the type: 640.7 becomes
// 641.
bool SetRoomWidth(CInstance*, int32_t, RValue* v) {
  if (g_currentRoom) g_currentRoom->width = Value_TruncateToInt32(Round(Num(v)));
  return true;
}
bool GetRoomHeight(CInstance*, int32_t, RValue* o) { return Real(o, g_currentRoom ? g_currentRoom->height : -1); }
bool SetRoomHeight(CInstance*, int32_t, RValue* v) {
  if (g_currentRoom) g_currentRoom->height = Value_TruncateToInt32(Round(Num(v)));
  return true;
}
bool GetRoomCaption(CInstance*, int32_t, RValue* o) {
  // Both a missing room and a room with no caption read as an empty string, never as undefined.
  return Text(o, g_currentRoom && g_currentRoom->caption ? g_currentRoom->caption : "");
}
bool SetRoomCaption(CInstance*, int32_t, RValue* v) {
  if (g_currentRoom == nullptr) return true;
  MemoryManager::Free(g_currentRoom->caption);
  // Cleared at once because the branch below may not run: a value that is not a string leaves the
  // room with no caption, and the freed pointer must not stay behind for the next read or free.
  g_currentRoom->caption = nullptr;
  // The room gets its own duplicate of the text, independent of the script's string. It is this
  // copy that the next assignment frees.
  if (v->Kind() == KIND_STRING && v->str != nullptr)
    g_currentRoom->caption = String_Duplicate(v->str->text);
  return true;
}
bool GetRoomSpeed(CInstance*, int32_t, RValue* o) { return Real(o, bw::Base_FrameTime().rate); }
bool SetRoomSpeed(CInstance*, int32_t, RValue* v) {
  const double n = Num(v);
  // The test uses the rounded number but the speed is set from the unrounded one. So 0.5 rounds to
  // 0 and is refused, while 0.6 passes and is handed on as 0.6.
  if (Round(n) <= 0) {
    Runtime_ReportError("Trying to set the room speed to a value <= 0.");
    return false;
  }
  Base_FrameSetSpeed(n);
  return true;
}
bool GetRoomPersistent(CInstance*, int32_t, RValue* o) {
  // The result has three values: 1 or 0 for the flag, and -1 when there is no room to ask. A
  // script that tests only for nonzero takes the last for persistent or not by its own number
  // rule.
  return Real(o, g_currentRoom ? (g_currentRoom->persistent ? 1 : 0) : -1);
}
bool SetRoomPersistent(CInstance*, int32_t, RValue* v) {
  if (g_currentRoom) g_currentRoom->persistent = T2(v);
  return true;
}

// Views.
bool GetViewEnabled(CInstance*, int32_t, RValue* o) {
  return Real(o, g_currentRoom ? (g_currentRoom->viewsEnabled ? 1 : 0) : -1);
}
bool SetViewEnabled(CInstance*, int32_t, RValue* v) {
  if (g_currentRoom) g_currentRoom->viewsEnabled = T2(v);
  return true;
}
bool GetViewCurrent(CInstance*, int32_t, RValue* o) { return Real(o, g_gameVars.viewCurrent); }
bool GetViewVisible(CInstance*, int32_t n, RValue* o) {
  return Real(o, g_currentRoom ? (View(n)->visible ? 1 : 0) : -1);
}
bool SetViewVisible(CInstance*, int32_t n, RValue* v) {
  if (g_currentRoom) View(n)->visible = T2(v);
  return true;
}
// Builds a getter and setter pair for a view field held as a float. Values are narrowed on the way
// in, so an assigned 0.1 reads back as roughly 0.1000000015. Setting one marks the view's ports
// dirty even if the number is unchanged, so code that follows the flag learns of the write.
#define BW_VIEW_FLOAT(name, field)                                             \
  bool Get_##name(CInstance*, int32_t n, RValue* o) {                          \
    return Real(o, g_currentRoom ? double(View(n)->field) : -1);               \
  }                                                                            \
  bool Set_##name(CInstance*, int32_t n, RValue* v) {                          \
    if (g_currentRoom) {                                                       \
      View(n)->field = float(Num(v));                                          \
      View(n)->portsDirty = true;                                              \
    }                                                                          \
    return true;                                                               \
  }
// These five keep fractions. The integer fields after them are rounded instead, and their third
// macro argument decides whether a write marks the ports dirty: the four port fields do, while the
// borders, speeds and followed object do not.
BW_VIEW_FLOAT(view_xview, xview)
BW_VIEW_FLOAT(view_yview, yview)
BW_VIEW_FLOAT(view_wview, wview)
BW_VIEW_FLOAT(view_hview, hview)
BW_VIEW_FLOAT(view_angle, angle)
#undef BW_VIEW_FLOAT
#define BW_VIEW_INT(name, field, refresh)                                      \
  bool Get_##name(CInstance*, int32_t n, RValue* o) {                          \
    return Real(o, g_currentRoom ? double(View(n)->field) : -1);               \
  }                                                                            \
  bool Set_##name(CInstance*, int32_t n, RValue* v) {                          \
    if (g_currentRoom) {                                                       \
      View(n)->field = Value_TruncateToInt32(Round(Num(v)));                                 \
      if (refresh) View(n)->portsDirty = true;                                 \
    }                                                                          \
    return true;                                                               \
  }
BW_VIEW_INT(view_xport, xport, true)
BW_VIEW_INT(view_yport, yport, true)
BW_VIEW_INT(view_wport, wport, true)
BW_VIEW_INT(view_hport, hport, true)
BW_VIEW_INT(view_hborder, hborder, false)
BW_VIEW_INT(view_vborder, vborder, false)
BW_VIEW_INT(view_hspeed, hspeed, false)
BW_VIEW_INT(view_vspeed, vspeed, false)
BW_VIEW_INT(view_object, object, false)
#undef BW_VIEW_INT
// Without a room there is no view surface: the reference's index is -1, as for a view that has
// none.
bool GetViewSurfaceId(CInstance*, int32_t n, RValue* o) {
  // A view index out of range still gives a reference, to the surface of view 0.
  return Ref(o, bw::kHandleSurface, g_currentRoom ? View(n)->surfaceId : -1);
}
bool SetViewSurfaceId(CInstance*, int32_t n, RValue* v) {
  // The handle is checked before the room is looked at, so a wrong argument is examined even when
  // there is nowhere to store the result.
  const int32_t surface = Arg_GetHandleChecked(v, 0, bw::kHandleSurface, nullptr, true, false);
  if (g_currentRoom) View(n)->surfaceId = surface;
  return true;
}
bool GetViewCamera(CInstance*, int32_t n, RValue* o) {
  // Without a room this reads 0, not the -1 of the other view variables, and the camera is given
  // as a plain number rather than as a typed reference.
  return Real(o, g_currentRoom ? View(n)->cameraId : 0);
}
bool SetViewCamera(CInstance*, int32_t n, RValue* v) {
  if (g_currentRoom) View(n)->cameraId = Value_TruncateToInt32(Round(Num(v)));
  return true;
}

// Input.
bool GetMouseX(CInstance*, int32_t, RValue* o) { return Real(o, std::trunc(g_inputVars.mouseRoomX)); }
bool GetMouseY(CInstance*, int32_t, RValue* o) { return Real(o, std::trunc(g_inputVars.mouseRoomY)); }
bool GetMouseButton(CInstance*, int32_t, RValue* o) { return Real(o, IO_GetMouseButton(0)); }
bool SetMouseButton(CInstance*, int32_t, RValue* v) {
  const double b = Round(Num(v));
  // The range is tested on the rounded double, before it is narrowed to an integer, so very large
  // numbers and NaN are dropped here. 5.4 rounds to 5 and is accepted; 5.5 rounds to 6 and is
  // ignored without an error.
  if (b >= 1 && b <= 5) IO_SetMouseButton(0, Value_TruncateToInt32(b));
  return true;
}
bool GetMouseLastButton(CInstance*, int32_t, RValue* o) { return Real(o, IO_GetMouseLastButton(0)); }
bool SetMouseLastButton(CInstance*, int32_t, RValue* v) {
  const double b = Round(Num(v));
  if (b >= 1 && b <= 5) IO_SetMouseLastButton(0, Value_TruncateToInt32(b));
  return true;
}
bool GetKeyboardKey(CInstance*, int32_t, RValue* o) { return Real(o, IO_GetKey()); }
bool SetKeyboardKey(CInstance*, int32_t, RValue* v) {
  const double k = Round(Num(v));
  // Key codes from 0 to 255 are accepted after rounding; anything else leaves the current key as
  // it was.
  if (k >= 0 && k < 256) IO_SetKey(Value_TruncateToInt32(k));
  return true;
}
bool GetKeyboardLastKey(CInstance*, int32_t, RValue* o) { return Real(o, IO_GetLastKey()); }
bool SetKeyboardLastKey(CInstance*, int32_t, RValue* v) {
  return IO_SetLastKey(Value_TruncateToInt32(Round(Num(v)))), true;
}
// The last character reads as a one-character string; a stored byte above 127 reads back as
// its own code.
bool GetKeyboardLastChar(CInstance*, int32_t, RValue* o) {
  const int32_t c = IO_GetLastChar();
  // A negative number is a byte that was sign-extended, so only its low eight bits are kept: -23
  // becomes 233. Positive codes pass unchanged.
  const uint32_t code = c < 0 ? uint32_t(c) & 0xFFu : uint32_t(c);
  std::string s;
  if (code < 0x80) {
    // A code of 0 gives a string holding just a zero byte, which Text cuts to an empty string.
    s += char(code);
  } else if (code < 0x800) {
    // Two-byte UTF-8 for codes up to 0x7FF. Code 233 is 0xE9: its upper bits give 0xC3 and its
    // lower six give 0xA9.
    s += char(0xC0 | (code >> 6));
    s += char(0x80 | (code & 0x3F));
  } else {
    // Three-byte UTF-8 for the rest, carrying 16 bits of the code: 0x20AC becomes 0xE2, 0x82,
    // 0xAC.
    s += char(0xE0 | ((code >> 12) & 0x0F));
    s += char(0x80 | ((code >> 6) & 0x3F));
    s += char(0x80 | (code & 0x3F));
  }
  return Text(o, s);
}
bool SetKeyboardLastChar(CInstance*, int32_t, RValue* v) {
  // Values that are not strings are ignored, whereas the same assignment to keyboard_string
  // empties it.
  if (v->Kind() != KIND_STRING) return true;
  const char* t = v->str ? v->str->text : "";
  // Only the first byte is stored. An empty string stores 0, its terminator, and a text starting
  // with a multi-byte character stores its lead byte. The cast keeps bytes above 127 positive
  // where char is signed.
  IO_SetLastChar(static_cast<unsigned char>(t[0]));
  return true;
}
bool GetKeyboardString(CInstance*, int32_t, RValue* o) { return Text(o, IO_GetKeyboardString()); }
bool SetKeyboardString(CInstance*, int32_t, RValue* v) {
  // Anything but a string, or a string value without a record, sets the typed text to empty.
  IO_SetKeyboardString(v->Kind() == KIND_STRING && v->str ? v->str->text : "");
  return true;
}
bool GetCursorSprite(CInstance*, int32_t, RValue* o) { return Real(o, g_gameVars.cursorSprite); }
bool SetCursorSprite(CInstance*, int32_t, RValue* v) {
  return g_gameVars.cursorSprite = Value_TruncateToInt32(Round(Num(v))), true;
}

// Score display and captions.
bool GetShowScore(CInstance*, int32_t, RValue* o) { return Real(o, g_gameVars.showScore ? 1 : 0); }
bool SetShowScore(CInstance*, int32_t, RValue* v) {
  g_gameVars.showScore = T2(v);
  // Records that a script has made its own choice, even when that choice is false. Lives and
  // health keep no such mark.
  g_gameVars.showScoreWasSet = true;
  return true;
}
bool GetShowLives(CInstance*, int32_t, RValue* o) { return Real(o, g_gameVars.showLives ? 1 : 0); }
bool SetShowLives(CInstance*, int32_t, RValue* v) { return g_gameVars.showLives = T2(v), true; }
bool GetShowHealth(CInstance*, int32_t, RValue* o) { return Real(o, g_gameVars.showHealth ? 1 : 0); }
bool SetShowHealth(CInstance*, int32_t, RValue* v) { return g_gameVars.showHealth = T2(v), true; }

// Hands out the shared record rather than a fresh copy of its characters. The slot is marked as
// holding nothing first, for the same reason as in Text.
bool GetSharedText(SharedString* record, RValue* o) {
  o->kind = KIND_UNDEFINED;
  RValue_AssignSharedString(o, record);
  return true;
}
// A value that is not a string stores its text form, so the caption is always a text.
bool StoreSharedText(SharedString** record, RValue* v) {
  // The new string is built in a local value first, so the caption keeps its old record until the
  // new one is ready.
  RValue holder;
  holder.flags = 0;
  holder.kind = KIND_UNDEFINED;
  if (v->Kind() == KIND_STRING) {
    // A string value shares its record with the caption, so no characters are copied.
    RValue_AssignSharedString(&holder, v->str);
  } else {
    StringBuilder text{nullptr, 0, 0};
    StringBuilder_AppendValue(&text, v);
    // The builder may end with no buffer at all, which becomes an empty text. It is freed only
    // after the assignment has read from it.
    RValue_AssignString(&holder, text.text != nullptr ? text.text : "");
    StringBuilder_Free(&text);
  }
  // The record's old reference is wrapped in a temporary value so that the normal release can drop
  // it. This comes after the holder has taken the new one, which matters when a caption is
  // assigned its own record. The holder is not released at the end: its reference passes to
  // *record.
  RValue old;
  old.flags = 0;
  old.str = *record;
  old.kind = KIND_STRING;
  RValue_ReleaseIfRef(&old);
  *record = holder.str;
  return true;
}
bool GetCaptionScore(CInstance*, int32_t, RValue* o) { return GetSharedText(g_gameVars.captionScore, o); }
bool SetCaptionScore(CInstance*, int32_t, RValue* v) { return StoreSharedText(&g_gameVars.captionScore, v); }
bool GetCaptionLives(CInstance*, int32_t, RValue* o) { return GetSharedText(g_gameVars.captionLives, o); }
bool SetCaptionLives(CInstance*, int32_t, RValue* v) { return StoreSharedText(&g_gameVars.captionLives, v); }
bool GetCaptionHealth(CInstance*, int32_t, RValue* o) { return GetSharedText(g_gameVars.captionHealth, o); }
bool SetCaptionHealth(CInstance*, int32_t, RValue* v) { return StoreSharedText(&g_gameVars.captionHealth, v); }

// Time, events and errors.
bool GetFps(CInstance*, int32_t, RValue* o) { return Real(o, Base_FrameTiming().fps); }
bool GetFpsReal(CInstance*, int32_t, RValue* o) { return Real(o, Debug_FrameFiguresGet().fpsReal); }
bool GetCurrentTime(CInstance*, int32_t, RValue* o) { return Real(o, double(Base_GameClockNow() / 1000)); }
// In local time or UTC, as the date built-ins' time-zone setting says.
std::tm CurrentTm() { return Date_GetCurrentTm(); }
// The C calendar counts years from 1900 and months from 0, hence the additions here and in the
// month: 124 and 0 stand for January 2024. Each of these variables takes the time afresh, so
// values read one after another can straddle a boundary: at 10:59:59 a script may read hour 10 and
// then minute 0.
bool GetCurrentYear(CInstance*, int32_t, RValue* o) { return Real(o, CurrentTm().tm_year + 1900); }
bool GetCurrentMonth(CInstance*, int32_t, RValue* o) { return Real(o, CurrentTm().tm_mon + 1); }
bool GetCurrentDay(CInstance*, int32_t, RValue* o) { return Real(o, CurrentTm().tm_mday); }
// Days of the week run from 0 for Sunday to 6 for Saturday.
bool GetCurrentWeekday(CInstance*, int32_t, RValue* o) { return Real(o, CurrentTm().tm_wday); }
bool GetCurrentHour(CInstance*, int32_t, RValue* o) { return Real(o, CurrentTm().tm_hour); }
bool GetCurrentMinute(CInstance*, int32_t, RValue* o) { return Real(o, CurrentTm().tm_min); }
bool GetCurrentSecond(CInstance*, int32_t, RValue* o) { return Real(o, CurrentTm().tm_sec); }
bool GetEventType(CInstance*, int32_t, RValue* o) { return Real(o, g_gameVars.eventType); }
bool GetEventNumber(CInstance*, int32_t, RValue* o) { return Real(o, g_gameVars.eventNumber); }
bool GetEventObject(CInstance*, int32_t, RValue* o) { return Ref(o, bw::kHandleObject, g_gameVars.eventObject); }
bool GetEventAction(CInstance*, int32_t, RValue* o) { return Real(o, g_gameVars.eventAction); }
bool GetErrorOccurred(CInstance*, int32_t, RValue* o) { return Real(o, g_gameVars.errorOccurred ? 1 : 0); }
// Reals and bools count by their number; other kinds by their numeric conversion.
bool SetErrorOccurred(CInstance*, int32_t, RValue* v) {
  const uint32_t k = v->Kind();
  // A bool keeps its number in the real member, so both kinds can be read without conversion. The
  // result is compared unrounded, so 0.5 sets the flag here, although T2 would take it for false.
  const double n = (k == KIND_REAL || k == KIND_BOOL) ? v->real : RValue_ToReal(v);
  g_gameVars.errorOccurred = n >= 0.5;
  return true;
}
bool GetErrorLast(CInstance*, int32_t, RValue* o) { return GetSharedText(g_gameVars.errorLast, o); }
bool SetErrorLast(CInstance*, int32_t, RValue* v) { return StoreSharedText(&g_gameVars.errorLast, v); }
bool GetApplicationSurface(CInstance*, int32_t, RValue* o) {
  return Ref(o, bw::kHandleSurface, g_gameVars.applicationSurface);
}
// Returned as a 64-bit integer value, where most numeric variables here are reals.
bool GetFontTexturePageSize(CInstance*, int32_t, RValue* o) {
  o->i64 = g_gameVars.fontTexturePageSize;
  o->flags = 0;
  o->kind = KIND_INT64;
  return true;
}
bool SetFontTexturePageSize(CInstance*, int32_t, RValue* v) {
  return g_gameVars.fontTexturePageSize = Arg_GetInt32(v, 0), true;
}
bool GetAudioBusMain(CInstance*, int32_t, RValue* o) {
  // While there is no main bus the variable reads as undefined. Otherwise the script gets the bus
  // object itself, so changes made through it affect the one held in g_gameVars.
  if (g_gameVars.audioBusMain == nullptr) return Undefined(o);
  o->obj = g_gameVars.audioBusMain;
  o->flags = 0;
  o->kind = KIND_OBJECT;
  return true;
}

}  // namespace
}  // namespace bw

// Adds the global variables to the table that the instance variables are already in. A variable
// with no setter in this list passes null in its place.
void bw::BuiltinVariables_RegisterGlobal() {
  // Must come before the first Variable_Add: it records how many entries belong to instances, so
  // that everything added afterwards lies beyond that mark. Taken later, it would count global
  // variables as instance ones.
  InstanceBuiltinCount = BuiltinVariableCount;
  bw::Variable_Add("argument_relative", bw::GetArgumentRelative, nullptr);
  bw::Variable_Add("argument", bw::GetArgument, bw::SetArgument);
  // The numbered forms each need their own template instance, because the index a getter receives
  // is taken up by the array element.
  bw::Variable_Add("argument0", bw::GetArgumentN<0>, bw::SetArgumentN<0>);
  bw::Variable_Add("argument1", bw::GetArgumentN<1>, bw::SetArgumentN<1>);
  bw::Variable_Add("argument2", bw::GetArgumentN<2>, bw::SetArgumentN<2>);
  bw::Variable_Add("argument3", bw::GetArgumentN<3>, bw::SetArgumentN<3>);
  bw::Variable_Add("argument4", bw::GetArgumentN<4>, bw::SetArgumentN<4>);
  bw::Variable_Add("argument5", bw::GetArgumentN<5>, bw::SetArgumentN<5>);
  bw::Variable_Add("argument6", bw::GetArgumentN<6>, bw::SetArgumentN<6>);
  bw::Variable_Add("argument7", bw::GetArgumentN<7>, bw::SetArgumentN<7>);
  bw::Variable_Add("argument8", bw::GetArgumentN<8>, bw::SetArgumentN<8>);
  bw::Variable_Add("argument9", bw::GetArgumentN<9>, bw::SetArgumentN<9>);
  bw::Variable_Add("argument10", bw::GetArgumentN<10>, bw::SetArgumentN<10>);
  bw::Variable_Add("argument11", bw::GetArgumentN<11>, bw::SetArgumentN<11>);
  bw::Variable_Add("argument12", bw::GetArgumentN<12>, bw::SetArgumentN<12>);
  bw::Variable_Add("argument13", bw::GetArgumentN<13>, bw::SetArgumentN<13>);
  bw::Variable_Add("argument14", bw::GetArgumentN<14>, bw::SetArgumentN<14>);
  bw::Variable_Add("argument15", bw::GetArgumentN<15>, bw::SetArgumentN<15>);
  bw::Variable_Add("argument_count", bw::GetArgumentCount, nullptr, true);
  bw::Variable_Add("debug_mode", bw::GetDebugMode, nullptr);
  bw::Variable_Add("pointer_invalid", bw::GetPointerInvalid, nullptr);
  bw::Variable_Add("pointer_null", bw::GetPointerNull, nullptr);
  bw::Variable_Add("undefined", bw::GetUndefined, nullptr);
  bw::Variable_Add("NaN", bw::GetNaN, nullptr);
  bw::Variable_Add("infinity", bw::GetInfinity, nullptr);
  bw::Variable_Add("room", bw::GetRoom, bw::SetRoom);
  bw::Variable_Add("room_first", bw::GetRoomFirst, nullptr);
  bw::Variable_Add("room_last", bw::GetRoomLast, nullptr);
  bw::Variable_Add("transition_kind", bw::GetTransitionKind, bw::SetTransitionKind);
  bw::Variable_Add("transition_steps", bw::GetTransitionSteps, bw::SetTransitionSteps);
  bw::Variable_Add("score", bw::GetScore, bw::SetScore);
  bw::Variable_Add("lives", bw::GetLives, bw::SetLives);
  bw::Variable_Add("health", bw::GetHealth, bw::SetHealth);
  bw::Variable_Add("game_id", bw::GetGameId, nullptr);
  bw::Variable_Add("game_display_name", bw::GetGameDisplayName, nullptr);
  bw::Variable_Add("game_project_name", bw::GetGameProjectName, nullptr);
  bw::Variable_Add("game_save_id", bw::GetGameSaveId, nullptr);
  bw::Variable_Add("working_directory", bw::GetWorkingDirectory, nullptr);
  bw::Variable_Add("temp_directory", bw::GetTempDirectory, nullptr);
  bw::Variable_Add("cache_directory", bw::GetCacheDirectory, nullptr);
  bw::Variable_Add("program_directory", bw::GetProgramDirectory, nullptr);
  bw::Variable_Add("instance_count", bw::GetInstanceCount, nullptr);
  bw::Variable_Add("instance_id", bw::GetInstanceId, nullptr);
  bw::Variable_Add("room_width", bw::GetRoomWidth, bw::SetRoomWidth, false);
  bw::Variable_Add("room_height", bw::GetRoomHeight, bw::SetRoomHeight);
  bw::Variable_Add("room_caption", bw::GetRoomCaption, bw::SetRoomCaption);
  bw::Variable_Add("room_speed", bw::GetRoomSpeed, bw::SetRoomSpeed);
  bw::Variable_Add("room_persistent", bw::GetRoomPersistent, bw::SetRoomPersistent);
  bw::Variable_Add("view_enabled", bw::GetViewEnabled, bw::SetViewEnabled);
  bw::Variable_Add("view_current", bw::GetViewCurrent, nullptr);
  bw::Variable_Add("view_visible", bw::GetViewVisible, bw::SetViewVisible);
  bw::Variable_Add("view_xview", bw::Get_view_xview, bw::Set_view_xview);
  bw::Variable_Add("view_yview", bw::Get_view_yview, bw::Set_view_yview);
  bw::Variable_Add("view_wview", bw::Get_view_wview, bw::Set_view_wview);
  bw::Variable_Add("view_hview", bw::Get_view_hview, bw::Set_view_hview);
  bw::Variable_Add("view_xport", bw::Get_view_xport, bw::Set_view_xport);
  bw::Variable_Add("view_yport", bw::Get_view_yport, bw::Set_view_yport);
  bw::Variable_Add("view_wport", bw::Get_view_wport, bw::Set_view_wport);
  bw::Variable_Add("view_hport", bw::Get_view_hport, bw::Set_view_hport);
  bw::Variable_Add("view_angle", bw::Get_view_angle, bw::Set_view_angle);
  bw::Variable_Add("view_hborder", bw::Get_view_hborder, bw::Set_view_hborder);
  bw::Variable_Add("view_vborder", bw::Get_view_vborder, bw::Set_view_vborder);
  bw::Variable_Add("view_hspeed", bw::Get_view_hspeed, bw::Set_view_hspeed);
  bw::Variable_Add("view_vspeed", bw::Get_view_vspeed, bw::Set_view_vspeed);
  bw::Variable_Add("view_object", bw::Get_view_object, bw::Set_view_object);
  bw::Variable_Add("view_surface_id", bw::GetViewSurfaceId, bw::SetViewSurfaceId);
  bw::Variable_Add("view_camera", bw::GetViewCamera, bw::SetViewCamera);
  bw::Variable_Add("mouse_x", bw::GetMouseX, nullptr);
  bw::Variable_Add("mouse_y", bw::GetMouseY, nullptr);
  bw::Variable_Add("mouse_button", bw::GetMouseButton, bw::SetMouseButton);
  bw::Variable_Add("mouse_lastbutton", bw::GetMouseLastButton, bw::SetMouseLastButton);
  bw::Variable_Add("keyboard_key", bw::GetKeyboardKey, bw::SetKeyboardKey);
  bw::Variable_Add("keyboard_lastkey", bw::GetKeyboardLastKey, bw::SetKeyboardLastKey);
  bw::Variable_Add("keyboard_lastchar", bw::GetKeyboardLastChar, bw::SetKeyboardLastChar);
  bw::Variable_Add("keyboard_string", bw::GetKeyboardString, bw::SetKeyboardString);
  bw::Variable_Add("cursor_sprite", bw::GetCursorSprite, bw::SetCursorSprite);
  bw::Variable_Add("show_score", bw::GetShowScore, bw::SetShowScore);
  bw::Variable_Add("show_lives", bw::GetShowLives, bw::SetShowLives);
  bw::Variable_Add("show_health", bw::GetShowHealth, bw::SetShowHealth);
  bw::Variable_Add("caption_score", bw::GetCaptionScore, bw::SetCaptionScore);
  bw::Variable_Add("caption_lives", bw::GetCaptionLives, bw::SetCaptionLives);
  bw::Variable_Add("caption_health", bw::GetCaptionHealth, bw::SetCaptionHealth);
  bw::Variable_Add("fps", bw::GetFps, nullptr);
  bw::Variable_Add("fps_real", bw::GetFpsReal, nullptr);
  bw::Variable_Add("current_time", bw::GetCurrentTime, nullptr);
  bw::Variable_Add("current_year", bw::GetCurrentYear, nullptr);
  bw::Variable_Add("current_month", bw::GetCurrentMonth, nullptr);
  bw::Variable_Add("current_day", bw::GetCurrentDay, nullptr);
  bw::Variable_Add("current_weekday", bw::GetCurrentWeekday, nullptr);
  bw::Variable_Add("current_hour", bw::GetCurrentHour, nullptr);
  bw::Variable_Add("current_minute", bw::GetCurrentMinute, nullptr);
  bw::Variable_Add("current_second", bw::GetCurrentSecond, nullptr);
  bw::Variable_Add("event_type", bw::GetEventType, nullptr);
  bw::Variable_Add("event_number", bw::GetEventNumber, nullptr);
  bw::Variable_Add("event_object", bw::GetEventObject, nullptr);
  bw::Variable_Add("event_action", bw::GetEventAction, nullptr);
  bw::Variable_Add("error_occurred", bw::GetErrorOccurred, bw::SetErrorOccurred);
  bw::Variable_Add("error_last", bw::GetErrorLast, bw::SetErrorLast);
  bw::Variable_Add("application_surface", bw::GetApplicationSurface, nullptr);
  bw::Variable_Add("font_texture_page_size", bw::GetFontTexturePageSize, bw::SetFontTexturePageSize);
  bw::Variable_Add("audio_bus_main", bw::GetAudioBusMain, nullptr);
  // These add variables of their own to the same table. Since the instance count was taken at the
  // start, they fall on the global side too.
  bw::OS_RegisterVariables();
  bw::Rollback_VariablesRegister();
  bw::Wallpaper_RegisterVariables();
}

namespace bw {
// The order is fixed: the table is prepared first, then the instance variables go in, then the
// global ones. Swapping the last two would make BuiltinVariables_RegisterGlobal take its count
// before any instance variable had been added.
void Main_RunnerRegisterVariables() {
  VariableTable_Init();
  BuiltinVariables_RegisterInstance();
  BuiltinVariables_RegisterGlobal();
}
}  // namespace bw

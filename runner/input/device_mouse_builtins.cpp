/*
 * Gives scripts access to pointer devices, on-screen virtual keys and input playback. Registration
 * ties each script name to a small handler that reads its arguments by position and writes any
 * result into r. The device handlers forward to the shared mouse and pointer functions, the
 * virtual key handlers edit records of the virtual key table directly, and the playback handlers
 * drive the one input recorder. Scripts know a virtual key by a handle that is its table index
 * plus 1.
 */
#include "runner/input/device_mouse_builtins.h"

#include <cmath>

#include "runner/input/input_check_builtins.h"
#include "runner/input/input_recorder.h"
#include "runner/input/input_state.h"
#include "runner/input/virtual_keys.h"
#include "runner/graphics/window_to_gui.h"
#include "runner/input/room_coords.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

// Scripts pass the device first and the button second, while the shared check takes the button
// before the device, so the two are swapped here and in the two handlers below.
void F_CheckButton(RValue& r, CInstance* s, CInstance* o, int, RValue* args) {
  const int32_t device = Arg_GetInt32(args, 0);
  MouseButton_Check(r, s, o, Arg_GetInt32(args, 1), device);
}
void F_CheckButtonPressed(RValue& r, CInstance* s, CInstance* o, int, RValue* args) {
  const int32_t device = Arg_GetInt32(args, 0);
  MouseButton_CheckPressed(r, s, o, Arg_GetInt32(args, 1), device);
}
void F_CheckButtonReleased(RValue& r, CInstance* s, CInstance* o, int, RValue* args) {
  const int32_t device = Arg_GetInt32(args, 0);
  MouseButton_CheckReleased(r, s, o, Arg_GetInt32(args, 1), device);
}
void F_X(RValue& r, CInstance*, CInstance*, int, RValue* args) { Value_AssignReal(&r, Mouse_GetRoomX(Arg_GetInt32(args, 0))); }
void F_Y(RValue& r, CInstance*, CInstance*, int, RValue* args) { Value_AssignReal(&r, Mouse_GetRoomY(Arg_GetInt32(args, 0))); }
void F_RawX(RValue& r, CInstance*, CInstance*, int, RValue* args) { Value_AssignReal(&r, Input_PointerX(Arg_GetInt32(args, 0))); }
void F_RawY(RValue& r, CInstance*, CInstance*, int, RValue* args) { Value_AssignReal(&r, Input_PointerY(Arg_GetInt32(args, 0))); }

// Outside devices 0..9 the result is left undefined.
void ToGui(RValue& r, RValue* args, bool y) {
  const int32_t device = Arg_GetInt32(args, 0);
  if (device < 0 || device > 9) return;
  float gx = 0, gy = 0;
  Graphics_GuiWindowToGui(static_cast<float>(Input_PointerX(device)), static_cast<float>(Input_PointerY(device)), &gx, &gy);
  // Rounds down, not toward zero: -0.5 becomes -1, so points left of or above the GUI origin never
  // land on pixel 0.
  Value_AssignReal(&r, std::floor(static_cast<double>(y ? gy : gx)));
}
void F_XToGui(RValue& r, CInstance*, CInstance*, int, RValue* args) { ToGui(r, args, false); }
void F_YToGui(RValue& r, CInstance*, CInstance*, int, RValue* args) { ToGui(r, args, true); }

void F_VirtualKeyAdd(RValue& r, CInstance*, CInstance*, int, RValue* args) {
  // Set before the search, so a full table returns -1 with nothing else to do.
  Value_AssignReal(&r, -1);
  VirtualKey* v = VirtualKey_FindFree();
  if (v == nullptr) return;
  v->x = Arg_GetInt32(args, 0);
  v->y = Arg_GetInt32(args, 1);
  v->width = Arg_GetInt32(args, 2);
  v->height = Arg_GetInt32(args, 3);
  v->key = Arg_GetInt32(args, 4);
  // The far edges are stored with the key, so they must be worked out after position and size are
  // read: x 10 and width 20 give right 30.
  v->right = v->x + v->width;
  v->bottom = v->y + v->height;
  // Marks the record as taken but not shown; virtual_key_show adds bit 2.
  v->flags = 1;
  v->reserved[0] = v->reserved[1] = 0;
  v->button = 0;
  Value_AssignReal(&r, v->index + 1);
}

// Turns a handle back into its record: handle 1 is index 0, so 0 and anything above the table size
// are reported and give null. Only the range and the table are checked, not the record's flags.
VirtualKey* KeyOfHandle(RValue* args) {
  const int32_t index = Arg_GetInt32(args, 0) - 1;
  if (index < 0 || index >= Input_VirtualKeyCount() || Input_VirtualKeyTable() == nullptr) {
    Runtime_ReportError("Illegal virtual key handle");
    return nullptr;
  }
  return &Input_VirtualKeyTable()[index];
}
void F_VirtualKeyDelete(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // Zero flags make the record free for a later virtual_key_add.
  if (VirtualKey* v = KeyOfHandle(args)) v->flags = 0;
}
void F_VirtualKeyShow(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (VirtualKey* v = KeyOfHandle(args)) v->flags |= 2;
}
void F_VirtualKeyHide(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // Clears the shown bit alone: flags 3 become 1, so the key stays taken.
  if (VirtualKey* v = KeyOfHandle(args)) v->flags &= static_cast<uint16_t>(~2u);
}

void F_InputPlayback(RValue&, CInstance*, CInstance*, int, RValue* args) {
  InputRecorder& rec = Input_RecorderGet();
  // The recording has to be loaded before playback is started.
  rec.LoadPlayback(Arg_GetString(args, 0));
  rec.StartPlayback();
}
void F_RecordInputPlayback(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Input_RecorderGet().StartRecording(Arg_GetInt32(args, 0));
}
void F_SaveInputPlayback(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Input_RecorderGet().Save(Arg_GetString(args, 0));
}

}  // namespace
}  // namespace bw

// The last argument is the number of script arguments. The handlers ignore the count they are
// passed and index args directly, so it must cover the highest index read: 5 for virtual_key_add,
// which reads 0 to 4.
void bw::Input_DeviceMouseBuiltinsRegister() {
  Function_Add("device_mouse_check_button", F_CheckButton, 2);
  Function_Add("device_mouse_check_button_pressed", F_CheckButtonPressed, 2);
  Function_Add("device_mouse_check_button_released", F_CheckButtonReleased, 2);
  Function_Add("device_mouse_x", F_X, 1);
  Function_Add("device_mouse_y", F_Y, 1);
  Function_Add("device_mouse_raw_x", F_RawX, 1);
  Function_Add("device_mouse_raw_y", F_RawY, 1);
  Function_Add("device_mouse_x_to_gui", F_XToGui, 1);
  Function_Add("device_mouse_y_to_gui", F_YToGui, 1);
  Function_Add("virtual_key_add", F_VirtualKeyAdd, 5);
  Function_Add("virtual_key_delete", F_VirtualKeyDelete, 1);
  Function_Add("virtual_key_show", F_VirtualKeyShow, 1);
  Function_Add("virtual_key_hide", F_VirtualKeyHide, 1);
  Function_Add("qlx_input_playback", F_InputPlayback, 1);
  Function_Add("qlx_record_input_playback", F_RecordInputPlayback, 1);
  Function_Add("qlx_save_input_playback", F_SaveInputPlayback, 1);
}

// The camera built-ins. Each stores its default result first; a camera argument is an id, and an
// id that names no camera is passed over silently (only camera_copy_transforms reports it).

#include "runner/room/camera_builtins.h"

#include "runner/graphics/camera_registry.h"
#include "runner/graphics/view_camera.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/array_results.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/result_setters.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"

namespace bw {
namespace {

// Turns an argument into a camera, or null for an id that names none. Callers use the pointer
// within the one call and do not keep it, because a script may destroy the camera later; what
// scripts hold is the id.
ViewCamera* CameraArg(const RValue* args, int index) {
  return CameraRegistry::GetCamera(Arg_GetInt32(args, index));
}

// The count test every built-in but four makes: false after the report.
bool CountIs(int argc, int wanted, const char* name) {
  if (argc == wanted) return true;
  Runtime_ReportError("%s() - wrong number of arguments", name);
  return false;
}

// Replaces the preset result with a new array of 16 reals in the order of Matrix4::m. ReadMatrix
// takes its elements in the same order, so an array from here fits the matrix setters.
void ReturnMatrix(RValue& result, const Matrix4& m) {
  ScriptArray* a = Value_ResultSetNewArray(result, 16);
  for (int i = 0; i < 16; ++i) RValue_InitReal(&a->elements[i], m.m[i]);
}

// The array of 16 numbers a matrix setter takes; false (reported) for anything else.
bool ReadMatrix(const RValue& value, const char* name, Matrix4* out) {
  // The kind is tested before the array pointer is read, since the pointer means nothing in a
  // value of another kind. A plain number such as 3 therefore ends in the "array invalid" report.
  const ScriptArray* a = value.Kind() == KIND_ARRAY ? value.arr : nullptr;
  if (a == nullptr) {
    Runtime_ReportError("%s() - array invalid (has it been created properly?)", name);
    return false;
  }
  // The length must be exactly 16: 15 entries would make the loop read past the end, and 17 are
  // refused too. All tests come before the loop, so on false the output matrix has not been
  // touched.
  if (a->length != 16 || a->elements == nullptr) {
    Runtime_ReportError("%s() - must be 16 entries in array", name);
    return false;
  }
  // Entries are converted one by one, so they need not be stored as reals. Doubles are narrowed to
  // float here and lose precision accordingly.
  for (int i = 0; i < 16; ++i) out->m[i] = static_cast<float>(RValue_ToReal(&a->elements[i]));
  return true;
}

// The matrix setters rebuild a dirty camera first, so that the matrix not given is current.
void SetMatrix(RValue& result, int argc, RValue* args, const char* name,
               bool (ViewCamera::*set)(const Matrix4&)) {
  Value_ResultSetReal(result, -1);
  if (!CountIs(argc, 2, name)) return;
  ViewCamera* c = CameraArg(args, 0);
  // An unknown id ends the call before the array is looked at, so a bad array given with a bad id
  // is not reported.
  if (c == nullptr) return;
  Matrix4 m;
  // The array is read before the camera is changed, so a rejected one leaves the camera exactly as
  // it was, still dirty if it was dirty.
  if (!ReadMatrix(args[1], name, &m)) return;
  // Rebuilding also clears the dirty mark. Were the mark left standing, the next matrix getter or
  // apply would rebuild from the rectangle and overwrite the matrix set here.
  if (c->dirty) c->RebuildFromRect();
  (c->*set)(m);
}

// One body for the three script setters, told apart by the member pointer. The value is handed on
// whatever its kind; judging it is left to the camera's own setter.
void SetScript(RValue& result, int argc, RValue* args, const char* name,
               void (ViewCamera::*set)(const RValue&)) {
  Value_ResultSetReal(result, -1);
  if (!CountIs(argc, 2, name)) return;
  if (ViewCamera* c = CameraArg(args, 0)) (c->*set)(args[1]);
}

// The stored value is assigned over the preset -1, so the result has the kind that was stored: a
// number, a script reference or a method.
void GetScript(RValue& result, int argc, RValue* args, const char* name, RValue ViewCamera::*field) {
  Value_ResultSetReal(result, -1);
  if (!CountIs(argc, 1, name)) return;
  if (const ViewCamera* c = CameraArg(args, 0)) RValue_Assign(&result, &(c->*field));
}

}  // namespace

// ---- field getters and setters ----

#define BW_CAMERA_GETTER(name, field)                                                   \
  void F_##name(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {       \
    Value_ResultSetReal(result, -1);                                                         \
    if (!CountIs(argc, 1, #name)) return;                                          \
    if (const ViewCamera* c = CameraArg(args, 0)) Value_ResultSetReal(result, c->field); \
  }
// A result of -1 can mean an unknown camera or a real value, as with the speeds that
// camera_create_view sets to -1 by default. In the setters further down, two assignments are
// joined by a comma inside parentheses so that they pass as one macro argument.
BW_CAMERA_GETTER(camera_get_view_x, viewX)
BW_CAMERA_GETTER(camera_get_view_y, viewY)
BW_CAMERA_GETTER(camera_get_view_width, viewW)
BW_CAMERA_GETTER(camera_get_view_height, viewH)
BW_CAMERA_GETTER(camera_get_view_angle, angle)
BW_CAMERA_GETTER(camera_get_view_speed_x, speedX)
BW_CAMERA_GETTER(camera_get_view_speed_y, speedY)
BW_CAMERA_GETTER(camera_get_view_border_x, borderX)
BW_CAMERA_GETTER(camera_get_view_border_y, borderY)
#undef BW_CAMERA_GETTER

// The rectangle and angle mark the camera dirty: its matrices follow at the next use.
#define BW_CAMERA_SETTER(name, count, marksDirty, assign)                          \
  void F_##name(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {  \
    Value_ResultSetReal(result, -1);                                                    \
    if (!CountIs(argc, count, #name)) return;                                 \
    ViewCamera* c = CameraArg(args, 0);                                       \
    if (c == nullptr) return;                                                      \
    assign;                                                                        \
    if (marksDirty) c->dirty = true;                                               \
  }
BW_CAMERA_SETTER(camera_set_view_pos, 3, true,
                 (c->viewX = Arg_GetFloat(args, 1), c->viewY = Arg_GetFloat(args, 2)))
BW_CAMERA_SETTER(camera_set_view_size, 3, true,
                 (c->viewW = Arg_GetFloat(args, 1), c->viewH = Arg_GetFloat(args, 2)))
BW_CAMERA_SETTER(camera_set_view_angle, 2, true, c->angle = Arg_GetFloat(args, 1))
BW_CAMERA_SETTER(camera_set_view_speed, 3, false,
                 (c->speedX = Arg_GetFloat(args, 1), c->speedY = Arg_GetFloat(args, 2)))
BW_CAMERA_SETTER(camera_set_view_border, 3, false,
                 (c->borderX = Arg_GetFloat(args, 1), c->borderY = Arg_GetFloat(args, 2)))
BW_CAMERA_SETTER(camera_set_view_target, 2, false, c->target = Arg_GetInt32(args, 1))
#undef BW_CAMERA_SETTER

// A target of an object index reads back as an instance reference too.
void F_camera_get_view_target(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  Value_ResultSetReal(result, -1);
  if (!CountIs(argc, 1, "camera_get_view_target")) return;
  const ViewCamera* c = CameraArg(args, 0);
  if (c == nullptr) return;
  // Negative targets come back as plain numbers, so a script can compare with -1 directly. Zero
  // and above become instance references: 100042 reads back as a reference with index 100042.
  if (c->target < 0)
    Value_ResultSetReal(result, c->target);
  else
    Value_ResultSetRef(result, kHandleInstance, c->target);
}

// ---- cameras ----

void F_camera_create(RValue& result, CInstance*, CInstance*, int argc, RValue*) {
  Value_ResultSetReal(result, -1);
  if (argc != 0) {
    Runtime_ReportError("camera_create() - doesn't take any arguments");
    return;
  }
  Value_ResultSetReal(result, CameraRegistry::CreateCamera()->id);
}

// x, y, width, height, then optionally angle, object, speed x and y, border x and y.
void F_camera_create_view(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  Value_ResultSetReal(result, -1);
  // Only the lower bound is tested. Up to ten arguments are used and further ones are ignored.
  if (argc < 4) {
    Runtime_ReportError("camera_create_view() - must have at least 4 arguments");
    return;
  }
  ViewCamera* c = CameraRegistry::CreateCamera();
  Value_ResultSetReal(result, c->id);
  c->viewX = Arg_GetFloat(args, 0);
  c->viewY = Arg_GetFloat(args, 1);
  c->viewW = Arg_GetFloat(args, 2);
  c->viewH = Arg_GetFloat(args, 3);
  // Each optional argument has its own count test, so nothing past the end of args is read. With
  // six arguments the angle and target come from the script, both speeds are -1 and both borders
  // are 0.
  c->angle = argc > 4 ? Arg_GetFloat(args, 4) : 0;
  c->target = argc > 5 ? Arg_GetInt32(args, 5) : -1;
  c->speedX = argc > 6 ? Arg_GetFloat(args, 6) : -1;
  c->speedY = argc > 7 ? Arg_GetFloat(args, 7) : -1;
  c->borderX = argc > 8 ? Arg_GetFloat(args, 8) : 0;
  c->borderY = argc > 9 ? Arg_GetFloat(args, 9) : 0;
  // The matrices are built at once, so the new camera does not start out dirty.
  c->RebuildFromRect();
}

void F_camera_destroy(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  Value_ResultSetReal(result, -1);
  if (!CountIs(argc, 1, "camera_destroy")) return;
  if (const ViewCamera* c = CameraArg(args, 0)) CameraRegistry::DestroyCamera(c->id);
}

void F_camera_apply(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  Value_ResultSetReal(result, -1);
  if (!CountIs(argc, 1, "camera_apply")) return;
  // Applying a dirty camera brings its matrices up to date first, which is why the pointer is not
  // const. It does not make the camera the active one.
  if (ViewCamera* c = CameraArg(args, 0)) c->Apply();
}

void F_camera_copy_transforms(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  Value_ResultSetReal(result, -1);
  if (!CountIs(argc, 2, "camera_copy_transforms")) return;
  ViewCamera* to = CameraArg(args, 0);
  const ViewCamera* from = CameraArg(args, 1);
  if (to == nullptr) {
    Runtime_ReportError("camera_copy_transforms() - camera to copy to doesn't exist");
    return;
  }
  if (from == nullptr) {
    Runtime_ReportError("camera_copy_transforms() - camera to copy from doesn't exist");
    return;
  }
  // The pointers are compared only after both are known to exist, so two equal but unknown ids are
  // reported as a missing camera and not as the same one.
  if (to == from) {
    Runtime_ReportError("camera_copy_transforms() - source and destination cameras are the same");
    return;
  }
  to->CopyViewFrom(*from);
}

void F_camera_get_active(RValue& result, CInstance*, CInstance*, int, RValue*) {
  // The count is not tested and the arguments are not read. Without an active camera the result is
  // -1.
  const ViewCamera* c = CameraRegistry::GetActiveCamera();
  Value_ResultSetReal(result, c != nullptr ? c->id : -1);
}

void F_camera_get_default(RValue& result, CInstance*, CInstance*, int, RValue*) {
  // The stored id is looked up instead of returned directly, so a default camera that has since
  // been destroyed gives -1 and not a dead id.
  const ViewCamera* c = CameraRegistry::GetCamera(DefaultCameraId);
  Value_ResultSetReal(result, c != nullptr ? c->id : -1);
}

// Takes no count test, but a call without the argument reads nothing.
void F_camera_set_default(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 1) return;
  // An id that names no camera leaves the previous default in place. The result is not written on
  // any path.
  if (const ViewCamera* c = CameraArg(args, 0)) DefaultCameraId = c->id;
}

// ---- matrices ----

void F_camera_set_view_mat(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  // The name is passed by hand and appears in the error texts, so it must be kept equal to the
  // registered one.
  SetMatrix(result, argc, args, "camera_set_view_mat", &ViewCamera::SetViewMat);
}

void F_camera_set_proj_mat(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  SetMatrix(result, argc, args, "camera_set_proj_mat", &ViewCamera::SetProjMat);
}

void F_camera_get_view_mat(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  Value_ResultSetReal(result, -1);
  if (!CountIs(argc, 1, "camera_get_view_mat")) return;
  ViewCamera* c = CameraArg(args, 0);
  if (c == nullptr) return;
  // After a change of position, size or angle the view matrix is stale until this rebuild, so it
  // must come before the read.
  if (c->dirty) c->RebuildFromRect();
  ReturnMatrix(result, c->view);
}

// The projection as it is applied, y flipped.
void F_camera_get_proj_mat(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  Value_ResultSetReal(result, -1);
  if (!CountIs(argc, 1, "camera_get_proj_mat")) return;
  ViewCamera* c = CameraArg(args, 0);
  if (c == nullptr) return;
  if (c->dirty) c->RebuildFromRect();
  Matrix4 applied;
  // The flipped matrix is written to a local and copied into the array. For a view of 320 by 240
  // without rotation, element 0 is 2/320 = 0.00625 and element 5 is -2/240.
  c->GetAppliedProjection(&applied);
  ReturnMatrix(result, applied);
}

// ---- scripts ----

void F_camera_set_update_script(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  // The three setters and three getters differ just in the name they report and the member they
  // point at, so a new script slot needs one pair here and an entry in the header's list.
  SetScript(result, argc, args, "camera_set_update_script", &ViewCamera::SetUpdateScript);
}
void F_camera_set_begin_script(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  SetScript(result, argc, args, "camera_set_begin_script", &ViewCamera::SetBeginScript);
}
void F_camera_set_end_script(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  SetScript(result, argc, args, "camera_set_end_script", &ViewCamera::SetEndScript);
}
void F_camera_get_update_script(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  GetScript(result, argc, args, "camera_get_update_script", &ViewCamera::updateScript);
}
void F_camera_get_begin_script(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  GetScript(result, argc, args, "camera_get_begin_script", &ViewCamera::beginScript);
}
void F_camera_get_end_script(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  GetScript(result, argc, args, "camera_get_end_script", &ViewCamera::endScript);
}

}  // namespace bw

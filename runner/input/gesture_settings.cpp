/*
 * Keeps one shared set of gesture thresholds and lets scripts read and change it through named
 * built-ins. Two macros generate the built-ins: a setter stores its first argument and a getter
 * returns the field as a real. Times are seconds on the script side and whole microseconds in the
 * settings, so they pass through Micros and Seconds. Scripts can call the functions only after
 * Gesture_RegisterBuiltins has added them.
 */
#include "runner/input/gesture_settings.h"

#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {

// The object is made with its defaults on the first call. Callers get a reference, so writing
// through it changes the thresholds for everyone.
GestureSettings& Input_GestureSettings() {
  static GestureSettings settings;
  return settings;
}

}  // namespace bw

namespace bw {
namespace {

// Seconds become whole microseconds, cut towards zero.
int64_t Micros(const RValue* args) { return static_cast<int64_t>(Arg_GetReal(args, 0) * 1000000.0); }
// Undoes Micros apart from the fraction cut off there: 0.16 is stored as 160000 and reads back as
// 0.16.
double Seconds(int64_t micros) { return static_cast<double>(micros) / 1000000.0; }

GestureSettings& S() { return Input_GestureSettings(); }

// The statement is pasted into a function whose parameter is called args, which is why the lines
// below can use that name. The result value is left untouched.
#define BW_GESTURE_SETTER(fn, stmt) \
  void fn(RValue&, CInstance*, CInstance*, int, RValue* args) { stmt; }
// Leaves the argument parameter unnamed, so an expression that used args would not compile.
#define BW_GESTURE_GETTER(fn, expr) \
  void fn(RValue& r, CInstance*, CInstance*, int, RValue*) { Value_AssignReal(&r, expr); }

// Values are stored without a range check, so a negative time or distance is kept as given.
BW_GESTURE_SETTER(F_DragTime, S().dragTime = Micros(args))
BW_GESTURE_SETTER(F_DragDistance, S().dragDistance = Arg_GetFloat(args, 0))
BW_GESTURE_SETTER(F_FlickSpeed, S().flickSpeed = Arg_GetFloat(args, 0))
BW_GESTURE_SETTER(F_DoubleTapTime, S().doubleTapTime = Micros(args))
BW_GESTURE_SETTER(F_DoubleTapDistance, S().doubleTapDistance = Arg_GetFloat(args, 0))
BW_GESTURE_SETTER(F_PinchDistance, S().pinchDistance = Arg_GetFloat(args, 0))
BW_GESTURE_SETTER(F_PinchAngleTowards, S().pinchAngleTowards = Arg_GetFloat(args, 0))
BW_GESTURE_SETTER(F_PinchAngleAway, S().pinchAngleAway = Arg_GetFloat(args, 0))
BW_GESTURE_SETTER(F_RotateTime, S().rotateTime = Micros(args))
BW_GESTURE_SETTER(F_RotateAngle, S().rotateAngle = Arg_GetFloat(args, 0))
BW_GESTURE_SETTER(F_TapCount, S().tapCount = Arg_GetBool(args, 0))

BW_GESTURE_GETTER(F_GetDragTime, Seconds(S().dragTime))
BW_GESTURE_GETTER(F_GetDoubleTapTime, Seconds(S().doubleTapTime))
BW_GESTURE_GETTER(F_GetRotateTime, Seconds(S().rotateTime))
BW_GESTURE_GETTER(F_GetDragDistance, S().dragDistance)
BW_GESTURE_GETTER(F_GetFlickSpeed, S().flickSpeed)
BW_GESTURE_GETTER(F_GetDoubleTapDistance, S().doubleTapDistance)
BW_GESTURE_GETTER(F_GetPinchDistance, S().pinchDistance)
BW_GESTURE_GETTER(F_GetPinchAngleTowards, S().pinchAngleTowards)
BW_GESTURE_GETTER(F_GetPinchAngleAway, S().pinchAngleAway)
BW_GESTURE_GETTER(F_GetRotateAngle, S().rotateAngle)
BW_GESTURE_GETTER(F_GetTapCount, S().tapCount ? 1.0 : 0.0)

#undef BW_GESTURE_SETTER
#undef BW_GESTURE_GETTER

}  // namespace
}  // namespace bw

// The last number is the argument count: 1 for a setter, 0 for a getter. A new threshold needs a
// setter, a getter and a line here for both.
void bw::Gesture_RegisterBuiltins() {
  Function_Add("gesture_drag_time", bw::F_DragTime, 1);
  Function_Add("gesture_drag_distance", bw::F_DragDistance, 1);
  Function_Add("gesture_flick_speed", bw::F_FlickSpeed, 1);
  Function_Add("gesture_double_tap_time", bw::F_DoubleTapTime, 1);
  Function_Add("gesture_double_tap_distance", bw::F_DoubleTapDistance, 1);
  Function_Add("gesture_pinch_distance", bw::F_PinchDistance, 1);
  Function_Add("gesture_pinch_angle_towards", bw::F_PinchAngleTowards, 1);
  Function_Add("gesture_pinch_angle_away", bw::F_PinchAngleAway, 1);
  Function_Add("gesture_rotate_time", bw::F_RotateTime, 1);
  Function_Add("gesture_rotate_angle", bw::F_RotateAngle, 1);
  Function_Add("gesture_tap_count", bw::F_TapCount, 1);
  Function_Add("gesture_get_drag_time", bw::F_GetDragTime, 0);
  Function_Add("gesture_get_drag_distance", bw::F_GetDragDistance, 0);
  Function_Add("gesture_get_flick_speed", bw::F_GetFlickSpeed, 0);
  Function_Add("gesture_get_double_tap_time", bw::F_GetDoubleTapTime, 0);
  Function_Add("gesture_get_double_tap_distance", bw::F_GetDoubleTapDistance, 0);
  Function_Add("gesture_get_pinch_distance", bw::F_GetPinchDistance, 0);
  Function_Add("gesture_get_pinch_angle_towards", bw::F_GetPinchAngleTowards, 0);
  Function_Add("gesture_get_pinch_angle_away", bw::F_GetPinchAngleAway, 0);
  Function_Add("gesture_get_rotate_time", bw::F_GetRotateTime, 0);
  Function_Add("gesture_get_rotate_angle", bw::F_GetRotateAngle, 0);
  Function_Add("gesture_get_tap_count", bw::F_GetTapCount, 0);
}

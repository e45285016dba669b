// A gamepad's motion reader: acceleration and angular velocity on three axes, refreshed at most
// once a library step from Steam Input and handed out in one reading struct the whole class
// shares. Discovery makes one only while the library supports motion, which it never does here.

#include <limits>

#include "game/core/routine.h"

namespace bw::game::gamepad_motion {

// Holds one pad's motion values in its own fields and copies them into a struct shared by the
// readers when a reading is asked for. Tick is the way in: it chooses between resting values, the
// values already read this frame and a new Steam reading, and normally ends in get-data. The next
// get-data call on any reader overwrites the shared struct, so a caller that needs the values
// later must copy them.
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_class_gamepad_motion);
BW_FUNCTION(__input_gamepad_motion_tick);
BW_FUNCTION(__input_gamepad_motion_clear);
BW_FUNCTION(__input_gamepad_motion_get_data);
BW_FUNCTION(steam_input_get_motion_data);
BW_FUNCTION(is_numeric);
BW_FUNCTION(is_struct);
BW_FUNCTION(method);
BW_FUNCTION_AS(this_struct, "@@This@@");

BW_VAR(__global);
BW_VAR(__motion_data);
BW_VAR(__index);
BW_VAR(__motion_frame);
BW_VAR(__accel_x);
BW_VAR(__accel_y);
BW_VAR(__accel_z);
BW_VAR(__gyro_x);
BW_VAR(__gyro_y);
BW_VAR(__gyro_z);
BW_VAR(__tick);
BW_VAR(__clear);
BW_VAR(__get_data);
BW_VAR(__cleared);
BW_VAR(__game_input_allowed);
BW_VAR(__frame);
BW_VAR(__gamepads);
BW_VAR(__steam_handle);
BW_VAR(__simple_type);
BW_VAR(acceleration_x);
BW_VAR(acceleration_y);
BW_VAR(acceleration_z);
BW_VAR(angular_velocity_x);
BW_VAR(angular_velocity_y);
BW_VAR(angular_velocity_z);
BW_VAR(pos_accel_x);
BW_VAR(pos_accel_y);
BW_VAR(pos_accel_z);
BW_VAR(rot_vel_x);
BW_VAR(rot_vel_y);
BW_VAR(rot_vel_z);

// Constructor: the gamepad slot.
BW_SCRIPT(__input_class_gamepad_motion) {
  const Value statics = StaticsOf(__input_class_gamepad_motion);
  // Only the first construction fills the statics; later readers find the same global and the same
  // reading struct.
  if (statics.Raw()->obj->FindMapSlot(__global.Id()) == nullptr) {
    Member(statics, __global) = Call(__input_global);
    Member(statics, __motion_data) = NewStruct();
  }
  const Value me = Call(this_struct);
  Self(__global) = Member(statics, __global).Get();
  // Binding to this struct makes the scripts' Self the reader, whoever calls them through the
  // field.
  Self(__tick) = Call(method, me, FunctionValue(__input_gamepad_motion_tick));
  Self(__clear) = Call(method, me, FunctionValue(__input_gamepad_motion_clear));
  Self(__get_data) = Call(method, me, FunctionValue(__input_gamepad_motion_get_data));
  // Any frame number is greater than this, so the first tick that is not cleared gets past the
  // once-per-frame test.
  Self(__motion_frame) = -std::numeric_limits<double>::infinity();
  Self(__index) = Arg(0);
  Call(__input_gamepad_motion_clear);
}

BW_SCRIPT(__input_gamepad_motion_clear) {
  Self(__accel_x) = 0;
  // The resting value matches tick's conversion, where a raw 16384 on this axis becomes 0 - 16384
  // / 16384 = -1.
  Self(__accel_y) = -1;
  Self(__accel_z) = 0;
  Self(__gyro_x) = 0;
  Self(__gyro_y) = 0;
  Self(__gyro_z) = 0;
}

BW_SCRIPT(__input_gamepad_motion_get_data) {
  const Value data = Member(StaticsOf(__input_class_gamepad_motion), __motion_data);
  Member(data, acceleration_x) = Self(__accel_x).Get();
  Member(data, acceleration_y) = Self(__accel_y).Get();
  Member(data, acceleration_z) = Self(__accel_z).Get();
  Member(data, angular_velocity_x) = Self(__gyro_x).Get();
  Member(data, angular_velocity_y) = Self(__gyro_y).Get();
  Member(data, angular_velocity_z) = Self(__gyro_z).Get();
  Return(data);
}

BW_SCRIPT(__input_gamepad_motion_tick) {
  const Value g = Self(__global);
  // Tested ahead of the frame check, so that clearing also takes effect in a frame that was
  // already read.
  const bool clear = Member(g, __cleared).Truthy() || !Member(g, __game_input_allowed).Truthy();
  if (!clear && !(Member(g, __frame).Get() > Self(__motion_frame).Get())) {
    Return(Call(__input_gamepad_motion_get_data));
    return;
  }
  // Without this reset, a pad that has no numeric Steam handle would go on reporting its previous
  // reading.
  Call(__input_gamepad_motion_clear);
  if (clear) {
    Return(Call(__input_gamepad_motion_get_data));
    return;
  }
  Self(__motion_frame) = Member(g, __frame).Get();
  const Value pad = Member(g, __gamepads).Get()[Self(__index).Get().Int()];
  const Value handle = Member(pad, __steam_handle);
  if (Call(is_numeric, handle).Truthy()) {
    const Value data = Call(steam_input_get_motion_data, handle);
    // A failed read returns undefined instead of the shared struct, and the fields stay at rest.
    if (!Call(is_struct, data).Truthy()) {
      Return(Value());
      return;
    }
    // A raw 16384 is one unit, so 8192 gives 0.5.
    Self(__accel_x) = Member(data, pos_accel_x) / Value(16384);
    Self(__accel_y) = Value(0) - Member(data, pos_accel_y) / Value(16384);
    Self(__accel_z) = Value(0) - Member(data, pos_accel_z) / Value(16384);
    Value scale = 2949.12;
    const Value simple = Member(pad, __simple_type);
    // These types get twice the divisor, 5898.24: a raw 5898.24 is 1 for them and 2 for the
    // others.
    if (simple == Value("switch") || simple == Value("xbox 360") || simple == Value("ps4")) scale = scale * Value(2);
    Self(__gyro_x) = Member(data, rot_vel_x) / scale;
    Self(__gyro_y) = Value(0) - Member(data, rot_vel_z) / scale;
    Self(__gyro_z) = Value(0) - Member(data, rot_vel_y) / scale;
  }
  Return(Call(__input_gamepad_motion_get_data));
}

}  // namespace bw::game::gamepad_motion

#pragma once
// The camera built-ins: creating and destroying cameras, their view rectangles, angles, borders,
// speeds, targets, matrices and scripts, applying a camera and choosing the default one.

#include "runner/value/heap/rvalue.h"

class CInstance;

#define BW_CAMERA_BUILTINS(X)       \
  X(camera_create, 0)               \
  X(camera_create_view, 4)          \
  X(camera_destroy, 1)              \
  X(camera_apply, 1)                \
  X(camera_copy_transforms, 2)      \
  X(camera_get_active, 0)           \
  X(camera_get_default, 0)          \
  X(camera_set_default, 1)          \
  X(camera_set_view_mat, 2)         \
  X(camera_set_proj_mat, 2)         \
  X(camera_set_update_script, 2)    \
  X(camera_set_begin_script, 2)     \
  X(camera_set_end_script, 2)       \
  X(camera_set_view_pos, 3)         \
  X(camera_set_view_size, 3)        \
  X(camera_set_view_speed, 3)       \
  X(camera_set_view_border, 3)      \
  X(camera_set_view_angle, 2)       \
  X(camera_set_view_target, 2)      \
  X(camera_get_view_mat, 1)         \
  X(camera_get_proj_mat, 1)         \
  X(camera_get_update_script, 1)    \
  X(camera_get_begin_script, 1)     \
  X(camera_get_end_script, 1)       \
  X(camera_get_view_x, 1)           \
  X(camera_get_view_y, 1)           \
  X(camera_get_view_width, 1)       \
  X(camera_get_view_height, 1)      \
  X(camera_get_view_speed_x, 1)     \
  X(camera_get_view_speed_y, 1)     \
  X(camera_get_view_border_x, 1)    \
  X(camera_get_view_border_y, 1)    \
  X(camera_get_view_angle, 1)       \
  X(camera_get_view_target, 1)

namespace bw {
#define BW_DECLARE_CAMERA_BUILTIN(name, count) \
  void F_##name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
BW_CAMERA_BUILTINS(BW_DECLARE_CAMERA_BUILTIN)
#undef BW_DECLARE_CAMERA_BUILTIN

// Registers the camera built-ins in the order above, then the view built-ins.
void Camera_RegisterBuiltins();
}  // namespace bw

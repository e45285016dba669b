#pragma once
// The view built-ins: a view's camera, visibility, port and target surface in the current room,
// by view index (an index outside 0..7 means view 0). BW_VIEW_BUILTINS(X) calls X(name, count)
// in the order they are registered.

#include "runner/value/heap/rvalue.h"

class CInstance;

#define BW_VIEW_BUILTINS(X) \
  X(view_get_camera, 1)     \
  X(view_get_visible, 1)    \
  X(view_get_xport, 1)      \
  X(view_get_yport, 1)      \
  X(view_get_wport, 1)      \
  X(view_get_hport, 1)      \
  X(view_get_surface_id, 1) \
  X(view_set_camera, 2)     \
  X(view_set_visible, 2)    \
  X(view_set_xport, 2)      \
  X(view_set_yport, 2)      \
  X(view_set_wport, 2)      \
  X(view_set_hport, 2)      \
  X(view_set_surface_id, 2)

namespace bw {
#define BW_DECLARE_VIEW_BUILTIN(name, count) \
  void F_##name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
BW_VIEW_BUILTINS(BW_DECLARE_VIEW_BUILTIN)
#undef BW_DECLARE_VIEW_BUILTIN
// Registered by the camera registrar after the camera built-ins.
void Room_ViewsRegisterBuiltins();
}  // namespace bw

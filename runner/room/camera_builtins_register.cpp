// Registers the camera built-ins with their argument counts, then the view built-ins.

#include "runner/room/camera_builtins.h"
#include "runner/room/view_builtins.h"
#include "runner/value/objects/function_registry.h"

void bw::Camera_RegisterBuiltins() {
#define BW_REGISTER_CAMERA_BUILTIN(name, count) Function_Add(#name, &bw::F_##name, count);
  BW_CAMERA_BUILTINS(BW_REGISTER_CAMERA_BUILTIN)
#undef BW_REGISTER_CAMERA_BUILTIN
  Room_ViewsRegisterBuiltins();
}

// Registers the physics built-ins in their fixed order.

#include "runner/instance/physics_builtins.h"

#include "runner/value/objects/function_registry.h"

void bw::Instance_PhysicsBuiltinsRegister() {
#define BW_PHYSICS_REGISTER(name, argc) Function_Add(#name, &bw::F_##name, argc);
  BW_PHYSICS_BUILTINS(BW_PHYSICS_REGISTER)
#undef BW_PHYSICS_REGISTER
}

/*
 * Declares free functions that share one parameter list, so a single function pointer type can
 * hold any of them. Each returns void, which leaves the result reference as the direct way to hand
 * a value back to the caller.
 */
#pragma once
// The room built-ins of the "Resource.." registration group, which
// runner/main/resource_builtins_register.cpp registers in the order that fixes their indices.
#include "runner/value/heap/rvalue.h"

// Declared outside bw on purpose: inside the namespace this would introduce a separate type,
// bw::CInstance, and the signatures below would no longer match the global one. The incomplete
// type is enough because only pointers to it appear here.
class CInstance;

namespace bw {
// A definition must repeat this parameter list inside bw; with a different one it compiles as an
// overload, and uses of the declared function fail at link time.
void F_room_exists(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_room_get_name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_room_get_info(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_room_set_width(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_room_set_height(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_room_set_persistent(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_room_set_background_colour(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_room_set_viewport(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_room_get_viewport(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_room_set_view_enabled(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_room_add(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_room_duplicate(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_room_assign(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_room_instance_add(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_room_instance_clear(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_room_get_camera(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_room_set_camera(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw

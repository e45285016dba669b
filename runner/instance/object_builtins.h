/*
 * Declares the script routines that read and change object types, which they find by handle in the
 * shared object table. The F_ routines have one signature: arguments come in through args, a
 * getter writes its answer to result, and a setter leaves result alone. Getters give 0 or -1 for
 * an empty slot instead of failing. One lookup, the parent, also has a direct form that takes its
 * argument by pointer and may decline.
 */
#pragma once
// The object built-ins of the "Resource.." registration group, which
// runner/main/resource_builtins_register.cpp registers in the order that fixes their indices.
#include "runner/value/heap/rvalue.h"

class CInstance;

namespace bw {
void F_object_exists(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_object_get_name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_object_get_sprite(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_object_get_solid(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_object_get_visible(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_object_get_persistent(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_object_get_mask(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_object_get_parent(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Result is written only when this returns true; after false, call F_object_get_parent with the
// same argument.
bool Instance_ObjectGetParentDirect(RValue& result, const RValue* object, const RValue*, const RValue*, const RValue*);
void F_object_get_physics(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_object_is_ancestor(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_object_set_sprite(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_object_set_solid(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_object_set_visible(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_object_set_persistent(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_object_set_mask(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw

#pragma once
// The instance lifecycle and lookup built-ins (create, copy, change, destroy, exists, number,
// find, nearest, furthest, id by position in the room, change and destroy at a point), the
// destruction loop they share with layers and rollback, and the entry points compiled scripts
// call directly.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

class CInstance;

namespace bw {
// Registers the family in its fixed order (the "Game.." group).
void Instance_BuiltinsRegister();

// Destroys every instance the target selects (deactivated ones excluded), in iteration order:
// with its destroy event or with its clean-up event alone; a rollback-managed instance is only
// marked while the rollback frame defers destructions, unless noDeferral is set.
void Instance_DestroyTarget(CInstance* self, CInstance* other, int32_t target,
                            bool runDestroyEvent, bool noDeferral);
void Direct_instance_destroy(CInstance* self, CInstance* other, int argc, RValue** args);
int32_t Direct_instance_number(CInstance* self, CInstance* other, int32_t target);

void F_instance_create_depth(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_instance_create_layer(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_instance_copy(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_instance_change(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_instance_destroy(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_instance_exists(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Its direct form (function_registry.h).
bool Instance_ExistsDirect(RValue& result, const RValue* target, const RValue*, const RValue*, const RValue*);
void F_instance_number(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_instance_find(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_instance_nearest(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_instance_furthest(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_instance_id_get(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_position_change(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_position_destroy(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw

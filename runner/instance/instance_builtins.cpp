/*
 * Script routines read their arguments, put a failure value in the result, and then hand the work
 * to the instance commands or walk the instances that a target number selects. The result is
 * overwritten only on success, so an early return leaves the failure value standing. Both destroy
 * entry points end in the same loop, which sees rollback deferral and the destroyed flag, and the
 * lookups skip instances that are not live. Some calls also have a direct form that bypasses the
 * script argument readers; it has to give the same answer as its routine or decline. Shared state
 * is the last instance id, the current room, the rollback globals and the destroy counters.
 */
#include "runner/instance/instance_builtins.h"

#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/instance_iterator.h"
#include "runner/instance/instance_lifecycle.h"
#include "runner/instance/object_types.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/instance/event_dispatch.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/base/frame_context.h"
#include "runner/base/room.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/instance/instance_ties.h"

namespace bw {
namespace {

// Some failures return this as a plain real and others as an instance reference holding the same
// id, so the kind of a result matters as well as its value.
constexpr int32_t kNoone = -4;
constexpr int32_t kCreateEvent = 0, kCleanUpEvent = 12, kPreCreateEvent = 14;

// The managed flag tested here belongs to the object asset. Deferral in the destroy loop tests a
// different flag, held by the instance itself.
bool ManagedLocked(const CInstance* inst) {
  return inst->object != nullptr && (inst->object->flags & OBJECT_MANAGED) != 0 &&
         RollbackReadOnlyCount > 0;
}

void SetInstanceRef(RValue& result, int32_t id) { Value_ResultSetRef(result, kHandleInstance, id); }
// A hit becomes an instance reference, a miss the real -4.
void SetInstanceOrNoone(RValue& result, const CInstance* inst) {
  if (inst != nullptr)
    SetInstanceRef(result, inst->id);
  else
    Value_ResultSetReal(result, kNoone);
}

// The optional fifth argument of the creators: a struct, or nothing (reported).
VxObjectBase* OptionalStruct(int argc, const RValue* args) {
  // Four arguments is the ordinary call, so a missing fifth is not reported.
  if (argc < 5) return nullptr;
  // The kind is checked before obj is read, so a number is never taken for a pointer.
  if ((args[4].kind & KIND_MASK) != KIND_OBJECT || args[4].obj == nullptr) {
    Runtime_ReportError("argument 5 needs to be a struct");
    return nullptr;
  }
  return args[4].obj;
}

// Gives 1 or 0, because self and other each name at most one instance; a null one counts as 0.
int32_t CountSelfOrOther(const CInstance* inst) {
  return bw::Value_IsInstanceObject(inst) && Instance_IsLive(inst) ? 1 : 0;
}

}  // namespace
}  // namespace bw

void bw::Instance_DestroyTarget(CInstance* self, CInstance* other, int32_t target,
                                bool runDestroyEvent, bool noDeferral) {
  // Instances made by the events run here join the lists being walked; they are not part of
  // what the target selected, and destroying them would let such events go on forever.
  const int32_t lastIdAtStart = Instance_LastId;
  InstanceIterator it;
  it.Begin(target, self, other, false);
  for (CInstance* inst = it.Current(); inst != nullptr; it.Next(), inst = it.Current()) {
    if (!bw::Value_IsInstanceObject(inst)) {
      bw::Runtime_ReportError("not an instance");
      continue;
    }
    // If the last id was 100004 when the walk began, an instance 100005 made by a destroy event is
    // passed over here.
    if (inst->id > lastIdAtStart) continue;
    if (bw::ManagedLocked(inst)) {
      bw::Runtime_ReportError(
          "Unable to destroy managed object during draw or destroy event and before the "
          "rollback start event.");
    }
    // Makes a repeated destroy harmless: no event runs twice and the destroyed count rises once
    // per instance.
    if (inst->HasFlag(bw::INSTANCE_DESTROYED | bw::INSTANCE_DEACTIVATED)) continue;
    if (!noDeferral && inst->HasFlag(bw::INSTANCE_MANAGED) && bw::Base_RollbackGetDeferDestroys()) {
      // The first request wins. A later one leaves the recorded frame and event choice alone, and
      // the instance is counted once.
      if (!inst->HasFlag(bw::INSTANCE_DESTROY_DEFERRED)) {
        inst->instanceFlags |= bw::INSTANCE_DESTROY_DEFERRED;
        ++bw::g_deferredDestroyCount;
        inst->deferredDestroyFrame = bw::Rollback_GetFrame();
        // Keeps the caller's choice of events with the instance, since no event runs now.
        inst->SetFlag(bw::INSTANCE_DEFERRED_RUNS_DESTROY, runDestroyEvent);
      }
      continue;
    }
    if (runDestroyEvent) {
      // This call marks and counts the instance itself, so the loop must not do so again.
      Instance_RunDestroyEvents(inst);
    } else {
      // Clean-up runs before the flag is set, so its code still sees an instance that is not
      // marked destroyed.
      Instance_PerformEventCatching(inst, inst, bw::kCleanUpEvent, 0);
      inst->instanceFlags |= bw::INSTANCE_DESTROYED;
      ++bw::g_destroyedInstanceCount;
    }
  }
}

// Missing and undefined arguments differ: with no second argument the destroy event runs, while an
// undefined one converts to false and leaves only clean-up.
void bw::Direct_instance_destroy(CInstance* self, CInstance* other, int argc, RValue** args) {
  const int32_t target = argc >= 1 ? bw::RValue_ToInt32(args[0]) : -1;
  const bool events = argc >= 2 ? bw::RValue_ToBool(args[1]) : true;
  Instance_DestroyTarget(self, other, target, events, false);
}

int32_t bw::Direct_instance_number(CInstance* self, CInstance* other, int32_t target) {
  // Self and other are settled here because Instance_CountTarget receives the target alone and
  // cannot know who is calling.
  if (target == -1) return bw::CountSelfOrOther(self);
  if (target == -2) return bw::CountSelfOrOther(other);
  return Instance_CountTarget(target);
}

namespace bw {

void F_instance_create_depth(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  // A failed creation returns a reference with id -1, unlike the layer form below, which returns
  // one with id -4.
  SetInstanceRef(result, -1);
  const float x = Arg_GetFloat(args, 0);
  const float y = Arg_GetFloat(args, 1);
  const int32_t depth = Arg_GetInt32(args, 2);
  const int32_t object = Arg_GetInt32(args, 3);
  VxObjectBase* from = OptionalStruct(argc, args);
  if (CInstance* inst = Instance_CreateAtDepth(object, x, y, depth, nullptr, from))
    SetInstanceRef(result, inst->id);
}

void F_instance_create_layer(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  SetInstanceRef(result, kNoone);
  const float x = Arg_GetFloat(args, 0);
  const float y = Arg_GetFloat(args, 1);
  // The kind of the third argument picks the lookup: a string is a layer name, anything else is
  // read as a layer id. The unused one of the pair holds a filler value.
  const bool byName = (args[2].kind & KIND_MASK) == KIND_STRING;
  const char* name = byName ? Arg_GetString(args, 2) : nullptr;
  const int32_t layerId = byName ? -1 : Arg_GetInt32(args, 2);
  const int32_t object = Arg_GetInt32(args, 3);
  VxObjectBase* from = OptionalStruct(argc, args);
  CInstance* inst = byName ? Instance_CreateOnLayerName(object, x, y, name, nullptr, from)
                           : Instance_CreateOnLayerId(object, x, y, layerId, nullptr, from);
  if (inst != nullptr) SetInstanceRef(result, inst->id);
}

void F_instance_copy(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, -1);
  const bool events = Arg_GetBool(args, 0);
  // Without a room there is nowhere to file a copy, so the call ends quietly with -1; a bad source
  // is reported instead.
  if (g_currentRoom == nullptr) return;
  if (!bw::Value_IsInstanceObject(self)) {
    Runtime_ReportError("instance_copy : source is not an instance");
    return;
  }
  const int32_t id = ++Instance_LastId;
  auto* copy = new CInstance(self->x, self->y, id, self->objectIndex, true);
  Instance_CopyFrom(copy, self, true);
  // Set again after the copying, so the new instance ends up with its own id whatever happened to
  // the field.
  copy->id = id;
  // The source's layer and collision-tree entries are its own: the copy gets its own when the
  // room files it.
  copy->instanceFlags &= ~(INSTANCE_ON_LAYER | INSTANCE_IN_COLLISION_TREE);
  // Done with or without events, and before them, so event code finds the copy already in the
  // room.
  Instance_RoomAdoptInstance(g_currentRoom, copy);
  if (events) {
    Instance_PerformEventCatching(copy, copy, kPreCreateEvent, 0);
    // The created flag goes up between the two events: pre-create runs without this line having
    // set it, create runs with it.
    copy->instanceFlags |= INSTANCE_CREATED;
    Instance_PerformEventCatching(copy, copy, kCreateEvent, 0);
  }
  SetInstanceRef(result, copy->id);
}

void F_instance_change(RValue&, CInstance* self, CInstance*, int, RValue* args) {
  const int32_t object = Arg_GetInt32(args, 0);
  const bool events = Arg_GetBool(args, 1);
  // The instance test comes first because ManagedLocked reads through the pointer.
  if (bw::Value_IsInstanceObject(self) && ManagedLocked(self))
    Runtime_ReportError("Unable to change managed object: %s",
                             RollbackReasonText != nullptr ? RollbackReasonText : "No error");
  Instance_Change(self, object, events);
}

// With no arguments the caller destroys itself, destroy event included. Deferral is never bypassed
// from here.
void F_instance_destroy(RValue&, CInstance* self, CInstance* other, int argc, RValue* args) {
  int32_t target = -1;
  bool events = true;
  if (argc >= 1) target = Arg_GetInt32(args, 0);
  if (argc >= 2) events = Arg_GetBool(args, 1);
  Instance_DestroyTarget(self, other, target, events, false);
}

void F_instance_exists(RValue& result, CInstance* self, CInstance* other, int, RValue* args) {
  Value_ResultSetReal(result, 0);
  const uint32_t kind = args[0].kind & KIND_MASK;
  // These kinds mean "no such instance" and are answered before Arg_GetInt32 gets to read them.
  if (kind == KIND_UNDEFINED || kind == KIND_ARRAY) return;
  if (kind == KIND_REF) {
    // The handle type sits in the upper 32 bits. Without this test a sprite reference with id 1
    // would be looked up as object 1.
    const uint32_t type = static_cast<uint32_t>(static_cast<uint64_t>(args[0].i64) >> 32);
    if (type != kHandleInstance && type != kHandleObject) return;
  }
  InstanceIterator it;
  it.Begin(Arg_GetInt32(args, 0), self, other, false);
  for (CInstance* inst = it.Current(); inst != nullptr; it.Next(), inst = it.Current()) {
    if (bw::Value_IsInstanceObject(inst) && Instance_IsLive(inst)) {
      Value_ResultSetReal(result, 1);
      return;
    }
  }
}

// Steps ask instance_exists of held instance ids, most of them noone, every frame, and of the
// hero's object before they read him: a number that is noone or an instance id is answered here,
// and an object whose first instance in its list is live (the first the built-in's walk meets, so
// its answer too). Self, other, all, any other object and references take the built-in.
bool Instance_ExistsDirect(RValue& result, const RValue* target, const RValue*, const RValue*, const RValue*) {
  // Written as negated comparisons so that NaN fails them and is declined. The bounds admit just
  // the values whose truncation fits an int32_t, which keeps the cast below defined.
  if ((target->kind & KIND_MASK) != KIND_REAL || !(target->real > -2147483649.0) || !(target->real < 2147483648.0))
    return false;
  const int32_t id = static_cast<int32_t>(target->real);
  if (id >= 0 && id < 100000) {
    const ObjectAsset* object = ObjectTable_Find(id);
    const InstanceListNode* first = object != nullptr ? object->instancesWithChildren.Head() : nullptr;
    // A first instance that is not live proves nothing about the rest of the list, so the answer
    // is left to the full walk rather than given as 0.
    if (first == nullptr || first->instance == nullptr || !bw::Value_IsInstanceObject(first->instance) ||
        !Instance_IsLive(first->instance))
      return false;
    Value_ResultSetReal(result, 1);
    return true;
  }
  // Lets through noone and ids from 100000 up; -1, -3 or -5, for example, are declined.
  if (id != kNoone && id < 100000) return false;
  const CInstance* inst = id >= 100000 ? Instance_FindById(id) : nullptr;
  // An id that is unknown, destroyed or deactivated is a real answer of 0, not a reason to
  // decline.
  Value_ResultSetReal(result, inst != nullptr && bw::Value_IsInstanceObject(inst) && Instance_IsLive(inst) ? 1 : 0);
  return true;
}

void F_instance_number(RValue& result, CInstance* self, CInstance* other, int, RValue* args) {
  Value_ResultSetReal(result, 0);
  Value_ResultSetReal(result, Direct_instance_number(self, other, Arg_GetInt32(args, 0)));
}

void F_instance_find(RValue& result, CInstance* self, CInstance* other, int, RValue* args) {
  Value_ResultSetReal(result, kNoone);
  const int32_t target = Arg_GetInt32(args, 0);
  const int32_t n = Arg_GetInt32(args, 1);
  // The counter below starts its matches at 0, so a negative index could never be met.
  if (n < 0) return;
  int32_t counter = -1;
  InstanceIterator it;
  it.Begin(target, self, other, false);
  for (CInstance* inst = it.Current(); inst != nullptr; it.Next(), inst = it.Current()) {
    if (!bw::Value_IsInstanceObject(inst) || !Instance_IsLive(inst)) continue;
    // Only live instances advance the counter. With 100001 destroyed and 100002 live, index 0
    // gives 100002 and index 1 finds nothing.
    if (++counter == n) {
      SetInstanceRef(result, inst->id);
      return;
    }
  }
}

void F_instance_nearest(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, kNoone);
  const float x = Arg_GetFloat(args, 0);
  const float y = Arg_GetFloat(args, 1);
  SetInstanceOrNoone(result, Instance_Nearest(x, y, Arg_GetInt32(args, 2)));
}

void F_instance_furthest(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, kNoone);
  const float x = Arg_GetFloat(args, 0);
  const float y = Arg_GetFloat(args, 1);
  SetInstanceOrNoone(result, Instance_Furthest(x, y, Arg_GetInt32(args, 2)));
}

// Follows the room's active list link by link, so the cost grows with n. Entries are not checked
// for being live, so positions here need not match those of instance_find.
void F_instance_id_get(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, kNoone);
  const int32_t n = Arg_GetInt32(args, 0);
  if (g_currentRoom == nullptr || n < 0) return;
  int32_t i = 0;
  for (CInstance* inst = g_currentRoom->firstActive; inst != nullptr; inst = inst->roomNext, ++i) {
    if (i == n) {
      // A plain number, where instance_find returns a reference.
      Value_ResultSetReal(result, inst->id);
      return;
    }
  }
}

void F_position_change(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const float x = Arg_GetFloat(args, 0);
  const float y = Arg_GetFloat(args, 1);
  const int32_t object = Arg_GetInt32(args, 2);
  const bool events = Arg_GetBool(args, 3);
  Instance_ChangeAtPosition(x, y, object, events);
}

void F_position_destroy(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const float x = Arg_GetFloat(args, 0);
  const float y = Arg_GetFloat(args, 1);
  Instance_DestroyAtPosition(x, y);
}

}  // namespace bw

// The order of these calls sets the index each routine gets in the registry, so a new entry in the
// middle shifts those after it.
void bw::Instance_BuiltinsRegister() {
  using namespace bw;
  Function_Add("instance_create_depth", F_instance_create_depth, 4);
  Function_Add("instance_create_layer", F_instance_create_layer, 4);
  Function_Add("instance_copy", F_instance_copy, 1);
  Function_Add("instance_change", F_instance_change, 2);
  // The count of -1 goes with a routine that reads argc itself and accepts zero, one or two
  // arguments.
  Function_Add("instance_destroy", F_instance_destroy, -1);
  Function_Add("instance_exists", F_instance_exists, 1);
  // Attached under the routine's own name, so a call the direct form declines can still be
  // answered by the routine.
  Value_FunctionSetDirectForm("instance_exists", 1, &Instance_ExistsDirect);
  Function_Add("instance_number", F_instance_number, 1);
  Function_Add("instance_find", F_instance_find, 2);
  Function_Add("instance_nearest", F_instance_nearest, 3);
  Function_Add("instance_furthest", F_instance_furthest, 3);
  Function_Add("instance_id_get", F_instance_id_get, 1);
  Function_Add("position_change", F_position_change, 4);
  Function_Add("position_destroy", F_position_destroy, 2);
}

/*
 * Runs the life of an instance from creation through object change to destruction, firing events
 * at fixed points between the state updates. The three create functions differ in how they place
 * the instance, then share RunCreation for the events and struct variables. Change and destroy
 * work on one instance, and their position variants apply them to each active instance covering a
 * point. Destruction here only sets flags, counts and marks lists dirty; it frees nothing.
 */
#include "runner/instance/instance_lifecycle.h"

#include "runner/base/instance.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/object_types.h"
#include "runner/instance/event_dispatch.h"
#include "runner/base/frame_state.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/gc.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/objects/variable_access.h"
#include "runner/instance/instance_ties.h"

namespace bw {
int32_t g_destroyedInstanceCount = 0;
int32_t g_deferredDestroyCount = 0;

namespace {

constexpr int32_t kCreate = 0, kDestroy = 1, kCleanUp = 12, kPreCreate = 14;

// Reports the error when the object is not an instance.
bool CheckIsInstance(const CInstance* inst) {
  if (bw::Value_IsInstanceObject(inst)) return true;
  Runtime_ReportError("not an instance");
  return false;
}

// Pre-create, the struct's variables, then create: the struct's variables are seen by the
// create event, not by the pre-create event.
CInstance* RunCreation(CInstance* inst, VxObjectBase* sequenceInstance, VxObjectBase* fromStruct) {
  if (inst == nullptr) return nullptr;
  // The sequence link and its flags are set before any event, so the pre-create event already sees
  // them.
  if (sequenceInstance != nullptr) {
    inst->instanceFlags |= INSTANCE_SEQUENCE_CREATED | INSTANCE_SEQUENCE_OWNED |
                           INSTANCE_SEQUENCE_FLAG;
    inst->sequenceInstance = sequenceInstance;
    GC_WriteBarrier(inst, sequenceInstance);
  }
  Instance_PerformEventCatching(inst, inst, kPreCreate, 0);
  Instance_CopyStructVariables(inst, fromStruct);
  // The flag goes up before the create event, so code in that event finds the instance marked as
  // created.
  inst->instanceFlags |= INSTANCE_CREATED;
  Instance_PerformEventCatching(inst, inst, kCreate, 0);
  return inst;
}

// The next instance is taken before acting: the action may not remove any, but it may add.
template <class Act>
void ForEachAtPoint(float x, float y, Act act) {
  if (g_currentRoom == nullptr) return;
  for (CInstance* inst = g_currentRoom->firstActive; inst != nullptr;) {
    CInstance* next = inst->roomNext;
    if (Instance_CollidesWithPoint(inst, x, y, true)) act(inst);
    inst = next;
  }
}

// A copy of a method value's object bound to another self.
void RebindMethod(RValue* slot, VxObjectBase* self) {
  auto* from = static_cast<CScriptRef*>(slot->obj);
  RValue copy;
  // The new method object is filled field by field and then handed to the slot. Each object
  // reference stored in it gets a write barrier, so the collector learns of the new link.
  RValue_InitNewMethod(&copy);
  auto* to = static_cast<CScriptRef*>(copy.obj);
  to->script = from->script;
  to->builtin = from->builtin;
  to->compiled = from->compiled;
  to->statics = from->statics;
  to->hasInstance = from->hasInstance;
  to->construct = from->construct;
  to->name = from->name;
  to->flags = from->flags;
  to->boundSelf.obj = self;
  to->boundSelf.flags = 0;
  to->boundSelf.kind = KIND_OBJECT;
  GC_WriteBarrier(to, self);
  if (to->statics != nullptr) GC_WriteBarrier(to, to->statics);
  slot->obj = to;  // the slot held the struct's method, which the struct still holds
  GC_WriteBarrier(self, to);
}

}  // namespace
}  // namespace bw

CInstance* bw::Instance_CreateAtDepth(int32_t objectIndex, float x, float y, int32_t depth,
                                      VxObjectBase* sequenceInstance, VxObjectBase* fromStruct) {
  // Without a room this returns null silently, even for an unknown object, because the room is
  // tested first.
  if (bw::g_currentRoom == nullptr) return nullptr;
  if (!ObjectTable_Exists(objectIndex)) {
    bw::Runtime_ReportError("Creating instance for non-existing object: %d", objectIndex);
    return nullptr;
  }
  CInstance* inst = bw::Instance_RoomCreateInstanceAtDepth(bw::g_currentRoom, x, y, depth, objectIndex);
  return bw::RunCreation(inst, sequenceInstance, fromStruct);
}

CInstance* bw::Instance_CreateOnLayerId(int32_t objectIndex, float x, float y, int32_t layerId,
                                        VxObjectBase* sequenceInstance, VxObjectBase* fromStruct) {
  // The object is checked before the room and layer, so a bad object index is reported even when
  // there is no room.
  if (!ObjectTable_Exists(objectIndex)) {
    bw::Runtime_ReportError("Creating instance for non-existing object: %d", objectIndex);
    return nullptr;
  }
  RoomLayer* layer = bw::g_currentRoom != nullptr
                         ? bw::RoomLayers_FindLayerById(bw::g_currentRoom, layerId)
                         : nullptr;
  // No room and an unknown id are handled alike: a console message and null, where the lookup by
  // name reports a runtime error instead.
  if (layer == nullptr) {
    bw::Value_MainConsolePrintf("Specified layer does not exist\n");
    return nullptr;
  }
  CInstance* inst = bw::Instance_RoomCreateInstanceOnLayer(bw::g_currentRoom, x, y, layer, objectIndex);
  return bw::RunCreation(inst, sequenceInstance, fromStruct);
}

CInstance* bw::Instance_CreateOnLayerName(int32_t objectIndex, float x, float y, const char* layerName,
                                          VxObjectBase* sequenceInstance, VxObjectBase* fromStruct) {
  if (!ObjectTable_Exists(objectIndex)) {
    bw::Runtime_ReportError("Creating instance for non-existing object: %d", objectIndex);
    return nullptr;
  }
  // A null name skips the lookup and is treated as a missing layer; the message below then prints
  // an empty name, since null must not reach %s.
  RoomLayer* layer = bw::g_currentRoom != nullptr && layerName != nullptr
                         ? bw::RoomLayers_FindLayerByName(bw::g_currentRoom, layerName)
                         : nullptr;
  if (layer == nullptr) {
    bw::Runtime_ReportError("instance_create_layer :: specified layer \"%s\" does not exist",
                                 layerName != nullptr ? layerName : "");
    return nullptr;
  }
  CInstance* inst = bw::Instance_RoomCreateInstanceOnLayer(bw::g_currentRoom, x, y, layer, objectIndex);
  return bw::RunCreation(inst, sequenceInstance, fromStruct);
}

void bw::Instance_CopyStructVariables(CInstance* inst, VxObjectBase* fromStruct) {
  if (inst == nullptr || fromStruct == nullptr || fromStruct->map == nullptr) return;
  const PropertyMap* map = fromStruct->map;
  // Walks the raw table by capacity, so unused entries turn up too; a hash of zero or less marks
  // them.
  for (int32_t i = 0; i < map->capacity; ++i) {
    const PropertyMapEntry& e = map->entries[i];
    if (e.hash <= 0) continue;
    RValue value = *e.slot;
    // A variable the instance refuses is skipped and the copy goes on with the rest.
    if (!bw::Variable_SetOnObject(inst, e.key, ARRAY_INDEX_NONE, &value)) continue;
    // A method of the struct bound to it becomes a method of the instance, in both places.
    RValue* slot = inst->map != nullptr ? inst->GetOwnSlot(e.key) : nullptr;
    if (slot == nullptr || !bw::Value_IsMethodValue(slot)) continue;
    auto* method = static_cast<CScriptRef*>(slot->obj);
    // Only methods bound to this very struct are rebound. A method that is unbound or bound to
    // another object keeps its binding.
    if ((method->boundSelf.kind & KIND_MASK) != KIND_OBJECT || method->boundSelf.obj != fromStruct)
      continue;
    // RebindMethod puts a fresh method object in the instance's slot, while the local pointer
    // still refers to the struct's own one. That one is then pointed at the instance as well, so
    // calling the method through either holder runs with the instance as self.
    bw::RebindMethod(slot, inst);
    method->boundSelf.obj = inst;
    bw::GC_WriteBarrier(method, inst);
  }
}

void bw::Instance_Change(CInstance* inst, int32_t objectIndex, bool performEvents) {
  if (!ObjectTable_Exists(objectIndex)) {
    bw::Runtime_ReportError("Asking to change into non-existing object: %d", objectIndex);
    return;
  }
  // Changing into the present object does nothing, even with performEvents set. A null or
  // non-instance argument falls through to the check below, which reports the error.
  if (inst != nullptr && inst->objectKind == OBJECT_KIND_INSTANCE &&
      inst->objectIndex == objectIndex)
    return;
  if (!bw::CheckIsInstance(inst)) return;
  // An instance whose destroy and clean-up events have already run does not get them again. The
  // flag is not set here, so a later destruction still runs the new object's events.
  if (performEvents && !inst->HasFlag(bw::INSTANCE_CLEANED_UP)) {
    Instance_PerformEventCatching(inst, inst, bw::kDestroy, 0);
    Instance_PerformEventCatching(inst, inst, bw::kCleanUp, 0);
  }
  // The switch sits between the two event pairs so that destroy and clean-up run as the old
  // object, and pre-create and create as the new one.
  bw::Instance_ChangeObject(inst, objectIndex);
  if (performEvents) {
    Instance_PerformEventCatching(inst, inst, bw::kPreCreate, 0);
    Instance_PerformEventCatching(inst, inst, bw::kCreate, 0);
  }
}

void bw::Instance_ChangeAtPosition(float x, float y, int32_t objectIndex, bool performEvents) {
  // Checking once up front gives a single error however many instances cover the point, and also
  // when none does.
  if (!ObjectTable_Exists(objectIndex)) {
    bw::Runtime_ReportError("Asking to change into non-existing object: %d", objectIndex);
    return;
  }
  bw::ForEachAtPoint(x, y, [&](CInstance* inst) { Instance_Change(inst, objectIndex, performEvents); });
}

void bw::Instance_RunDestroyEvents(CInstance* inst) {
  if (!bw::CheckIsInstance(inst)) return;
  if (inst->HasFlag(bw::INSTANCE_CLEANED_UP)) return;
  // Set before the events run, so a destroy event that destroys its own instance returns at the
  // test above instead of recursing.
  inst->instanceFlags |= bw::INSTANCE_CLEANED_UP;
  Instance_PerformEventCatching(inst, inst, bw::kDestroy, 0);
  Instance_PerformEventCatching(inst, inst, bw::kCleanUp, 0);
  // The destroyed flag follows the events, so while they run the instance is not yet marked
  // destroyed and live counts can still include it.
  inst->instanceFlags |= bw::INSTANCE_DESTROYED;
  ++bw::g_destroyedInstanceCount;
  // Entry 1 stands for deactivated instances and entry 0 for the others. The flag is read after
  // the events, so a handler that changes it decides which entry is marked.
  bw::g_pendingLists.roomListsDirty[inst->HasFlag(bw::INSTANCE_DEACTIVATED) ? 1 : 0] = true;
}

// Instances at the point that were already cleaned up are passed over without events or a second
// count.
void bw::Instance_DestroyAtPosition(float x, float y) {
  bw::ForEachAtPoint(x, y, [](CInstance* inst) { Instance_RunDestroyEvents(inst); });
}

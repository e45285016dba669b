// Starting and ending rooms: the frame's room hooks. A room is entered from its asset (a copy
// that creates the stored instances), or, for a persistent room entered before, from the room
// it kept; its instances get their create events and creation code, then the room's own
// creation code runs, then the room start events.

#include <cstdio>
#include <memory>
#include <vector>

#include "runner/room/layer_room_data.h"
#include "runner/draw/effects.h"
#include "runner/draw/particles/effects/effect_presets.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/base/room_change.h"
#include "runner/room/room_commands.h"
#include "runner/instance/event_dispatch.h"
#include "runner/room/safe_point.h"
#include "runner/input/input_state.h"
#include "runner/base/frame_state.h"
#include "runner/instance/object_types.h"
#include "runner/room/rooms.h"
#include "runner/graphics/camera_registry.h"
#include "runner/room/camera_room_start.h"
#include "runner/room/room_views.h"
#include "runner/graphics/view_camera.h"
#include "runner/instance/collision_trees.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/room.h"
#include "runner/base/layers.h"
#include "runner/room/room_record.h"
#include "runner/layers/layer_instances.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/room/room_frame_phases.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/heap/gc.h"
#include "runner/base/instance.h"
#include "runner/instance/instance_release.h"
#include "runner/value/memory/invariant.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {
namespace {

// Carried instances join the room entered, at the head of its active list, marked so that
// their create events do not run again.
void PlaceCarried(CRoom* room) {
  std::vector<CInstance*>& carried = Room_CarriedInstances();
  for (auto it = carried.rbegin(); it != carried.rend(); ++it) {
    CInstance* inst = *it;
    // Only a persistent instance outlives its room, and it comes out of every list of the room
    // it left (and of its object's lists) before it joins the new room's.
    BW_ASSERT(inst->HasFlag(INSTANCE_PERSISTENT) && inst->roomNext == nullptr && inst->roomPrev == nullptr &&
                  inst->objectListings == 0,
              "a carried instance is persistent and in no room or object list");
    BW_ASSERT(Base_InstanceIdMapFind(inst->id) == nullptr || Base_InstanceIdMapFind(inst->id) == inst,
              "a carried instance comes back under an id no other instance holds");
    if (inst->object != nullptr) inst->object->AddInstance(inst);
    inst->SetFlag(INSTANCE_BBOX_DIRTY, true);
    Instance_QueueCollisionUpdate(inst);
    inst->roomPrev = nullptr;
    inst->roomNext = room->firstActive;
    if (room->firstActive != nullptr) room->firstActive->roomPrev = inst;
    if (room->lastActive == nullptr) room->lastActive = inst;
    room->firstActive = inst;
    ++room->instanceCount;
    InstanceIdMap::Insert(inst);
    RoomLayers_AddInstance(room, inst);
    inst->SetFlag(INSTANCE_SKIP_CREATE_ONCE, true);
  }
  carried.clear();
}

void RunCode(CInstance* self, CCode* code) {
  if (code == nullptr) return;
  RValue result;
  RValue_InitUnset(&result);
  Code_Execute(self, self, code, &result, 0);
  RValue_ReleaseIfRefNoThrow(&result);
}

void SafePoint(CRoom* room, bool ending) {
  Room_ProcessPendingLists();
  Instance_RoomPurgeDestroyedInstances(room, ending);
}

// Create events and creation code of the room's new instances, in creation order.
void RunCreation(CRoom* room) {
  for (int32_t id : room->creationOrder) {
    CInstance* inst = Base_InstanceIdMapFind(id);
    if (inst == nullptr) continue;
    if (inst->HasFlag(INSTANCE_SKIP_CREATE_ONCE)) {
      inst->SetFlag(INSTANCE_SKIP_CREATE_ONCE, false);
      continue;
    }
    if (inst->HasFlag(INSTANCE_DESTROYED)) continue;
    Instance_PerformEvent(inst, inst, inst->objectIndex, 14, 0);
    RunCode(inst, inst->preCreationCode);
    inst->SetFlag(INSTANCE_CREATED, true);
    Instance_PerformEvent(inst, inst, inst->objectIndex, 0, 0);
    RunCode(inst, inst->creationCode);
  }
  room->creationOrder.clear();
  room->creationOrder.shrink_to_fit();
}

// The room's creation code on a throw-away instance, as event type -2 ("Room Creation Code").
void RunRoomCreationCode(CRoom* room) {
  if (room->creationCode == nullptr) return;
  // Not pinned: the collector reclaims it once nothing the code made refers to it (a method
  // bound to it keeps it alive).
  auto* self = new CInstance(0, 0, 0, -1, false);
  EventContextScope context;
  Base_EventContextSet({-2, -1, -1});
  RunCode(self, room->creationCode);
}

}  // namespace

std::vector<CInstance*>& Room_CarriedInstances() {
  static std::vector<CInstance*> carried;
  return carried;
}

std::vector<CRoom*>& Room_Table() {
  static std::vector<CRoom*> table;
  return table;
}


void Room_Switch(int32_t index) {
  bw::Room_End(false);
  // The change is taken before the room starts, so one asked for during its start stays pending
  // for the next frame.
  bw::g_pendingRoomChange = bw::kRoomChangeNone;
  bw::Room_Start(index, false);
}


CRoom* Room_GetLive(int32_t index) {
  const auto& live = Room_Table();
  return index >= 0 && static_cast<size_t>(index) < live.size() ? live[index] : nullptr;
}

void Room_RoomsFreeLive() {
  for (CRoom*& room : Room_Table()) {
    if (room == g_currentRoom) g_currentRoom = nullptr;
    delete room;
    room = nullptr;
  }
  Room_Table().clear();
  PersistentInstances_Free();
}

void Room_Start(int32_t index, bool firstRoom) {
  g_pendingRoomChange = bw::kRoomChangeNone;
  if (firstRoom) IO_Clear();
  const CRoom* asset = Room_Get(index);
  if (index < 0 || asset == nullptr) {
    char line[96];
    std::snprintf(line, sizeof line, "Room_Start: there is no room %d to start\n",
                  static_cast<int>(index));
    Value_ErrorConsoleWrite(line);
    g_currentRoom = nullptr;
    return;
  }
  if (static_cast<size_t>(index) >= Room_Table().size()) Room_Table().resize(index + 1, nullptr);
  g_currentRoomIndex = index;
  CRoom*& slot = Room_Table()[index];
  const bool restored = slot != nullptr;
  if (restored) {
    // A persistent room entered again: its instances come back to their objects and the map.
    for (CInstance* inst = slot->firstActive; inst != nullptr; inst = inst->roomNext) {
      BW_ASSERT(Base_InstanceIdMapFind(inst->id) == nullptr || Base_InstanceIdMapFind(inst->id) == inst,
                "a kept room's instance comes back under an id no other instance holds");
      if (inst->object != nullptr) inst->object->AddInstance(inst);
      InstanceIdMap::Insert(inst);
      Instance_QueueCollisionUpdate(inst);
    }
    for (CInstance* inst = slot->firstDeactivated; inst != nullptr; inst = inst->roomNext)
      InstanceIdMap::Insert(inst);
  } else {
    auto room = std::make_unique<CRoom>();
    bw::Room_CopyFrom(room.get(), asset, false, true);
    slot = room.release();
  }
  CRoom* room = slot;
  Room_SetCurrent(room);
  CameraRegistry::RoomStart();
  // The effects of the room left behind end with it; persistent particle systems come back onto
  // the new room's layers before anything else places elements there.
  Effect_Clear();
  PartSystems_RoomStart();
  CollisionTrees_Rebuild(true);
  Room_FitWindowToViews(room);
  PlaceCarried(room);
  RoomLayers_InstantiateAll(room);
  if (!restored) RunCreation(room);
  SafePoint(room, false);
  if (firstRoom) {
    Instance_PerformEventAll(7, 2);
    SafePoint(room, false);
  }
  if (!restored) RunRoomCreationCode(room);
  Instance_PerformEventAll(7, 4);
  FX_BroadcastRoomEvent("room_start", room, false);
  SafePoint(room, false);
}

void Room_End(bool gameEnding) {
  CRoom* room = g_currentRoom;
  if (room != nullptr) {
    for (const RoomView& view : room->views) {
      if (ViewCamera* camera = CameraRegistry::GetCamera(view.cameraId))
        camera->persistentRoom = room->persistent;
    }
    CameraRegistry::RoomEnd();
    SafePoint(room, false);
    const int32_t saved = g_pendingRoomChange;
    g_pendingRoomChange = bw::kRoomChangeNone;
    FX_BroadcastRoomEvent("room_end", room, false);
    Instance_PerformEventAll(7, 5);
    SafePoint(room, true);
    if (gameEnding) {
      Instance_PerformEventAll(7, 3);
      Instance_RoomRunPersistentCleanUp(room);
      SafePoint(room, true);
    }
    PartSystems_RoomEnd();
    g_pendingRoomChange = saved;
    // Persistent instances go on to the next room; a game that ends takes none along (its
    // room's instances are freed with it).
    if (!gameEnding) {
      std::vector<CInstance*>& carried = Room_CarriedInstances();
      const size_t first = carried.size();
      for (CInstance* inst = room->firstActive; inst != nullptr; inst = inst->roomNext) {
        if (inst->HasFlag(INSTANCE_PERSISTENT) &&
            !inst->HasFlag(INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) {
          carried.push_back(inst);
        }
      }
      for (size_t i = first; i < carried.size(); ++i) Instance_RoomDetachInstance(room, carried[i], true);
    }
    SafePoint(room, true);
    RoomLayers_ReleaseAll(room);
    if (room->persistent && !gameEnding) {
      // The room keeps its instances; until it is entered again they leave their objects'
      // lists and the id map.
      for (CInstance* inst = room->firstActive; inst != nullptr; inst = inst->roomNext) {
        if (inst->object != nullptr) inst->object->RemoveInstance(inst);
        InstanceIdMap::Remove(inst);
      }
      for (CInstance* inst = room->firstDeactivated; inst != nullptr; inst = inst->roomNext)
        InstanceIdMap::Remove(inst);
    } else {
      for (CRoom*& live : Room_Table()) {
        if (live == room) live = nullptr;
      }
      delete room;
    }
    g_currentRoom = nullptr;
  }
  if (gameEnding) Room_RoomsFreeLive();
}


void PersistentInstances_Free() {
  std::vector<CInstance*>& carried = bw::Room_CarriedInstances();
  for (CInstance* inst : carried) bw::Instance_ReleaseToCollector(inst);
  carried.clear();
}
}  // namespace bw

// The rollback game's frame (rollback_frame.h): the hook the main loop calls instead of walking its
// phases itself, the game's work around each phase, the simulated frame (Rollback_RunFrame) that
// the back ends may run again, and the player objects.
//
// Invariants: the live random generator holds the simulation's state only inside a
// SimulationRandom scope, and holds the live state again when the scope ends; the managed lock
// (RollbackReadOnlyCount) is raised only for the scope of a ManagedLock; g_phases is non-null only
// while Rollback_FrameHook runs, so a Rollback_RunFrame from anywhere else simulates nothing.
#include "runner/rollback/rollback_frame.h"

#include <optional>
#include <string>
#include <vector>

#include "runner/base/instance.h"
#include "runner/instance/object_table.h"
#include "runner/io/platform_support.h"
#include "runner/io/random_gen.h"
#include "runner/instance/event_dispatch.h"
#include "runner/base/frame_context.h"
#include "runner/base/room_change.h"
#include "runner/rollback/rollback_input.h"
#include "runner/rollback/rollback_session.h"
#include "runner/rollback/rollback_state.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/room/rooms.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

// Event numbers of the game data: other event 77 is the rollback start; 14 the pre-create and 0
// the create event a player object gets.
constexpr int32_t kRollbackFrameOtherEvent = 7, kStartEvent = 77, kPreCreate = 14, kCreate = 0;

// The simulation's random state made live for the duration of a scope; the live state is set
// aside and put back. Rollback_InSimulation makes the random seed read-only to scripts meanwhile.
// Scopes do not nest: an inner one would save the outer's half-drawn state as the live one.
class SimulationRandom {
 public:
  SimulationRandom() {
    Io_RandomSave(live_);
    Io_RandomRestore(Rollback_State().simulationRandom);
    Rollback_InSimulation = true;
  }
  ~SimulationRandom() {
    Rollback_InSimulation = false;
    Io_RandomSave(Rollback_State().simulationRandom);
    Io_RandomRestore(live_);
  }
  SimulationRandom(const SimulationRandom&) = delete;
  SimulationRandom& operator=(const SimulationRandom&) = delete;

 private:
  RandomState live_{};
};

// Managed objects are read-only while the scope lasts: a write to one reports an error with the
// reason text. Scopes nest (a count, and the reason of the outer scope comes back).
class ManagedLock {
 public:
  explicit ManagedLock(const char* reason) : saved_(RollbackReasonText) {
    ++RollbackReadOnlyCount;
    RollbackReasonText = reason;
  }
  ~ManagedLock() {
    --RollbackReadOnlyCount;
    RollbackReasonText = saved_;
  }
  ManagedLock(const ManagedLock&) = delete;
  ManagedLock& operator=(const ManagedLock&) = delete;

 private:
  const char* saved_;
};

// The phases of the frame the hook is walking; the back end's frames simulated anew run its update.
const FramePhaseList* g_phases = nullptr;

// Points g_phases at a frame's list while the hook walks it.
class WalkingFrame {
 public:
  explicit WalkingFrame(const FramePhaseList& phases) : saved_(g_phases) { g_phases = &phases; }
  ~WalkingFrame() { g_phases = saved_; }
  WalkingFrame(const WalkingFrame&) = delete;
  WalkingFrame& operator=(const WalkingFrame&) = delete;

 private:
  const FramePhaseList* saved_;
};

bool RoomChangePending() { return g_pendingRoomChange != kRoomChangeNone; }

RoomLayer* PlayerLayer() {
  const RollbackState& s = Rollback_State();
  const char* name = s.playerLayer.empty() ? "Instances" : s.playerLayer.c_str();
  return g_currentRoom != nullptr ? RoomLayers_FindLayerByName(g_currentRoom, name) : nullptr;
}

}  // namespace
}  // namespace bw

void bw::Rollback_PostStartEvent(bool firstStart, bool lateJoin) {
  RollbackState& s = bw::Rollback_State();
  RValue v;
  v.flags = 0;
  bw::RValue_InitNewStruct(&v);
  v.obj->className = "___struct___";
  VxObjectBase* params = v.obj;
  params->SetReal("num_players", s.playerCount, 0);
  params->SetReal("player_id", s.localPlayerId, 0);
  params->SetBool("first_start", firstStart, 0);
  params->SetBool("late_join", lateJoin, 0);
  s.eventId = 0;
  Rollback_SetEventParameters(params);
  Instance_PerformEventAll(bw::kRollbackFrameOtherEvent, bw::kStartEvent);
}

namespace bw {
void Rollback_CheckRoomReferences() {
  const std::vector<CInstance*> live = bw::Rollback_StateSavedInstances();
  RollbackRefCheck check(live);
  for (CInstance* inst : live)
    if (inst->HasFlag(bw::INSTANCE_PERSISTENT)) check.CheckInstance(inst);
}

// Makes the player's instance of the defined player object on the layer, with its player_*
// variables set before its pre-create and create events run, so those events can read them.
// Nothing is made without a defined player object (the game makes its own then).
void Rollback_CreatePlayerObject(RoomLayer* layer, int32_t playerId) {
  RollbackState& s = bw::Rollback_State();
  bw::Rollback_Console("Creating player object for player %d.\n", playerId);
  if (s.playerObject == -1) {
    bw::Rollback_Console(
        "If player objects are created manually, make sure they are managed or multiplayer may not "
        "work correctly.\n");
    return;
  }
  if (!bw::ObjectTable_Exists(s.playerObject)) {
    bw::Rollback_Console("Could not find the provided player object: %d.\n", s.playerObject);
    return;
  }
  if (bw::g_currentRoom == nullptr) return;
  CInstance* inst = bw::Instance_RoomCreateInstanceOnLayer(bw::g_currentRoom, 0, 0, layer, s.playerObject);
  if (inst == nullptr) return;
  if (!inst->HasFlag(bw::INSTANCE_MANAGED))
    bw::Runtime_ReportError("Player objects must be managed when running multiplayer games.");
  s.playerObjects[playerId] = inst->id;
  auto info = s.players.find(playerId);
  if (info != s.players.end()) {
    inst->SetString("player_name", info->second.name.c_str(), 0);
  } else if (s.playerCount == 1 || s.gameKind == kRollbackSyncTest) {
    inst->SetString("player_name", ("local player " + std::to_string(playerId)).c_str(), 0);
  } else {
    bw::Runtime_ReportError("Failed to get user info for player_id %d.", playerId);
  }
  VxObjectBase::SetInt(inst, "player_id", playerId, 0);
  inst->SetBool("player_local", playerId == s.localPlayerId, 0);
  if (info != s.players.end()) {
    inst->SetString("player_avatar_url", info->second.avatarUrl.c_str(), 0);
    inst->SetReal("player_avatar_sprite", info->second.avatarSprite, 0);
    inst->SetString("player_type", info->second.guest ? "Guest" : "User", 0);
    inst->SetString("player_user_id", info->second.userId.c_str(), 0);
  }
  RValue prefs;
  bw::Value_InitUndefined(&prefs);
  prefs.flags = 0;
  auto pref = s.preferences.find(playerId);
  if (pref != s.preferences.end() && pref->second.set) pref->second.ToValue(&prefs);
  VxObjectBase::SetValue(inst, "player_prefs", &prefs, 0);
  RValue_ReleaseIfRef(&prefs);
  bw::Instance_PerformEventCatching(inst, inst, bw::kPreCreate, 0);
  inst->instanceFlags |= bw::INSTANCE_CREATED;
  bw::Instance_PerformEventCatching(inst, inst, bw::kCreate, 0);
}

void Rollback_CreatePlayerObjects() {
  RollbackState& s = bw::Rollback_State();
  bw::Rollback_Console("Creating %d player objects in room.\n", static_cast<int32_t>(s.playerObjects.size()));
  RoomLayer* layer = bw::PlayerLayer();
  if (layer == nullptr) {
    bw::Runtime_ReportError(
        "Could not get the layer to create players. You should pass layer name to the "
        "rollback_define_player function or create Instances layer.");
    return;
  }
  std::vector<int32_t> ids;
  for (const auto& [id, object] : s.playerObjects) ids.push_back(id);
  for (int32_t id : ids) Rollback_CreatePlayerObject(layer, id);
}

// The order is fixed by what a rollback needs: the inputs are synchronised before the update that
// reads them, the frame number moves only after the update, and a room change is made only once
// the back end agreed on the frame it happens on (SyncOnFrame), so every player changes room on
// the same frame. A refused room change is dropped and the frame counts as not run.
bool Rollback_RunFrame() {
  RollbackState& s = bw::Rollback_State();
  // A session that is ending (a state failed to load) simulates nothing more.
  if (!s.session || s.resetRequested) return false;
  const bw::FramePhaseList* phases = bw::g_phases;
  if (phases == nullptr) return false;
  MainLoop_FrameContext* context = MainLoop_GetFrameContext();
  std::vector<uint8_t>& input = bw::Rollback_SynchronisedInput();
  int32_t disconnected = 0;
  if (s.session->SynchronizeInput(input.data(), static_cast<int32_t>(input.size()), &disconnected) != RB_OK)
    return false;
  Rollback_ShiftInputs();
  phases->Run(bw::FramePhase::kUpdate, context);
  if (s.resetRequested || !s.session) return false;
  if (bw::RoomChangePending()) {
    if (s.session->SyncOnFrame(true) != RB_OK) {
      bw::Rollback_Console("Failed sync_on_frame: %ld, skip changing rooms to %d and rerun the frame.\n",
                       static_cast<long>(s.currentFrame), bw::g_pendingRoomChange);
      bw::g_pendingRoomChange = bw::kRoomChangeNone;
      return false;
    }
    bw::Rollback_Console("Success sync_on_frame: %ld, change room to %d.\n", static_cast<long>(s.currentFrame),
                     bw::g_pendingRoomChange);
  }
  ++s.currentFrame;
  Rollback_SetFrame(s.currentFrame);
  Rollback_SetConfirmedFrame(s.session->CurrentFrame());
  if (bw::RoomChangePending()) {
    if (phases->roomChange(context)) return false;
    Rollback_CheckRoomReferences();
    Rollback_CreatePlayerObjects();
    bw::Rollback_PostStartEvent(false, false);
  }
  if (s.session) s.session->AdvanceFrame();
  return true;
}

namespace {

// The update of a rollback game: before the game starts, under the managed lock; once it runs, the
// start event, the player objects, and the frame once every player's input is in.
void Update(MainLoop_FrameContext* context, const FramePhaseList& phases) {
  RollbackState& s = Rollback_State();
  if (!s.running) {
    ManagedLock lock(kRollbackLockBeforeStart);
    phases.Run(FramePhase::kUpdate, context);
    return;
  }
  if (!s.startEventPosted) {
    s.startEventPosted = true;
    Rollback_PostStartEvent(true, s.lateJoin);
    if (RoomChangePending()) return;
  }
  if (s.playerObjectsPending) {
    s.playerObjectsPending = false;
    Rollback_CheckRoomReferences();
    if (!s.lateJoin) Rollback_CreatePlayerObjects();
  }
  if (s.localPlayerId == -1) {
    Rollback_RunFrame();
  } else if (s.session) {
    const std::vector<uint8_t>& local = Rollback_CaptureLocalInput();
    if (s.session->AddLocalInput(s.localPlayerId, local.data(), static_cast<int32_t>(local.size())) == RB_OK)
      Rollback_RunFrame();
  }
}

// One phase of the frame with the game's own work around it; false skips the phases up to the
// closing collection (the session waits for the other players' time).
bool RunPhase(FramePhase phase, MainLoop_FrameContext* context, const FramePhaseList& phases) {
  RollbackState& s = Rollback_State();
  switch (phase) {
    case FramePhase::kStart: {
      std::optional<SimulationRandom> simulation;
      if (s.session) simulation.emplace();
      phases.Run(phase, context);
      if (s.session) s.session->Poll();
      if (s.timeSyncWait > 0) {
        if (Platform_TimeMicroseconds() < s.timeSyncWait) return false;
        s.timeSyncWait = 0;
      }
      return true;
    }
    case FramePhase::kInput: {
      std::optional<SimulationRandom> simulation;
      if (s.session) simulation.emplace();
      phases.Run(phase, context);
      return true;
    }
    case FramePhase::kPausedWhileInactive: return true;
    case FramePhase::kUpdate: {
      std::optional<SimulationRandom> simulation;
      if (s.session) simulation.emplace();
      Update(context, phases);
      return true;
    }
    case FramePhase::kDraw: {
      ManagedLock lock(kRollbackLockDrawing);
      phases.Run(phase, context);
      return true;
    }
    case FramePhase::kCollect: {
      SimulationRandom simulation;
      phases.Run(phase, context);
      return true;
    }
  }
  return true;
}

}  // namespace

// Called by the main loop once a frame while a rollback game exists (MainLoop_SetFrameCallback in
// rollback_create_game; Rollback_StateReset takes it out again).
void Rollback_FrameHook(MainLoop_FrameContext* context, const bw::FramePhaseList& phases) {
  RollbackState& s = bw::Rollback_State();
  if (s.resetRequested) {
    bw::Rollback_Console("Resetting the game state\n");
    bw::Rollback_StateReset();
    return;
  }
  const bw::WalkingFrame walking(phases);
  // The body's phases in the body's order; a session waiting for time skips to the collection.
  bool skipping = false;
  for (int32_t i = 0; i < bw::kFramePhaseCount; ++i) {
    const auto phase = static_cast<bw::FramePhase>(i);
    if (skipping && phase != bw::FramePhase::kCollect) continue;
    if (!bw::RunPhase(phase, context, phases)) skipping = true;
  }
}
}  // namespace bw

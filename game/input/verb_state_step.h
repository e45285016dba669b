#pragma once
// A verb state's two steps, the clear that begins a library step and the tick that follows the
// sources' reading, as the state's `__clear` and `__tick` methods run them. The player's step runs
// them for every verb of every player each frame; it calls them here, with a set of member sites
// kept for that state (record_sites.h), instead of through the methods, whose calls would cost
// more than the steps themselves.

#include "game/core/routine_frame.h"
#include "runner/value/heap/member_slots.h"
#include "runner/value/heap/property_map.h"

namespace bw::game::input_verb_state {

// The fields of a verb state that the steps and the sources' reading touch.
enum VerbStateField : int {
  kGlobal,
  kName,
  kType,
  kPlayer,
  kInactive,
  kGroupInactive,
  kConsumed,
  kPreviousValue,
  kPreviousRawAnalogue,
  kValue,
  kRaw,
  kMaxValue,
  kAnalogue,
  kRawAnalogue,
  kMinThreshold,
  kMaxThreshold,
  kForceValue,
  kForceAnalogue,
  kPreviousHeld,
  kPress,
  kHeld,
  kRelease,
  kPressTime,
  kHeldTime,
  kReleaseTime,
  kDoublePress,
  kDoubleHeld,
  kDoubleRelease,
  kDoublePressTime,
  kDoubleHeldTime,
  kDoubleReleaseTime,
  kLongPress,
  kLongHeld,
  kLongRelease,
  kLongPressTime,
  kLongHeldTime,
  kLongReleaseTime,
  kQuickPress,
  kQuickPressTime,
  kTogglePrevValue,
  kToggleValue,
  kToggleState,
  kRawHistoryArray,
  kVirtualValue,
  kVirtualRawValue,
  kVirtualAnalogue,
  kVerbStateFieldCount
};

// One member site per field, kept for one state; and the slots of all the fields, found together
// under one binding stamp of the state's map (0: not found yet), so that the steps test the map
// once for every field instead of once per field.
struct VerbStateSites {
  MemberSite site[kVerbStateFieldCount];
  MemberSite& operator[](VerbStateField f) { return site[f]; }
  uint64_t boundStamp = 0;
  RValue* slots[kVerbStateFieldCount] = {};
  bool shared = false;  // the sites serve many states: the slots are not found together
};

// The slots of all the state's fields (VerbStateSites::slots), found again when the state's map
// no longer shows their stamp; null when the state is no struct, lacks a field or the sites are
// shared. A caller that makes calls between accesses tests the stamp again before each.
RValue* const* VerbState_BoundSlots(const Value& state, VerbStateSites& sites);

// A state's slots found together, for one pass over the state: Slot answers a field's slot while
// the state's map still shows the stamp they were found under (tested on every access, since the
// pass may make calls that change the state), else null, and the caller takes the field's own
// site.
class BoundVerbState {
 public:
  BoundVerbState(const Value& state, VerbStateSites& sites) : sites_(sites), slots_(VerbState_BoundSlots(state, sites)) {
    if (slots_ != nullptr) {
      object_ = state.Raw()->obj;
      map_ = object_->map;
    }
  }
  RValue* Slot(VerbStateField f) const {
    return slots_ != nullptr && object_->map == map_ && map_->bindingStamp == sites_.boundStamp ? slots_[f] : nullptr;
  }

 private:
  const VerbStateSites& sites_;
  RValue* const* slots_;
  VxObjectBase* object_ = nullptr;
  const PropertyMap* map_ = nullptr;
};

// Begins a step: the previous values move back and the one-step flags drop.
void VerbState_Clear(const Value& state, VerbStateSites& sites);

// What every state of one pass reads alike from the library's global struct, read once by the
// first state of the pass; a state that names another global struct reads its own.
struct VerbStepShared {
  const void* global = nullptr;
  Value time;
  bool toggleMomentary = false;
  bool cooldown = false;
};

// Steps the state from the value its sources gave: edges, times, gestures, toggle, cooldown and
// inactivity. `f` makes the step's calls (they read nothing of its self); `active` is the player's
// active flag; `shared` (may be null) carries the global reads from one state to the next.
void VerbState_Tick(RoutineFrame& f, const Value& state, VerbStateSites& sites, bool active,
                    VerbStepShared* shared = nullptr);

}  // namespace bw::game::input_verb_state

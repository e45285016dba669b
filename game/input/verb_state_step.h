#pragma once
// A verb state's two steps, the clear that begins a library step and the tick that follows the
// sources' reading, as the state's `__clear` and `__tick` methods run them. The player's step runs
// them for every verb of every player each frame; it calls them here, with a set of member sites
// kept for that state (record_sites.h), instead of through the methods, whose calls would cost
// more than the steps themselves.

#include "game/core/routine_frame.h"
#include "runner/value/member_slots.h"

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

// One member site per field, kept for one state.
struct VerbStateSites {
  MemberSite site[kVerbStateFieldCount];
  MemberSite& operator[](VerbStateField f) { return site[f]; }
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

#pragma once
// Event object lists: for every event type and subtype, the indexes of the object types that
// have that event, in ascending order, so the per-step phases visit only objects that have it.
// Built once after the objects are loaded, freed at shutdown, never rebuilt during play.
//
// The same pass flags every object that takes part in collision events (flags bit 0x08) and, in
// games that need them, fills the set of object pairs with collision events between them.

#include <cstdint>

class CInstance;

constexpr int32_t EVENT_TYPE_COUNT = 15;
constexpr int32_t EVENT_SUBTYPE_COUNT = 256;
constexpr uint32_t OBJECT_FLAG_COLLISION_EVENTS = 0x08;

struct EventObjectList {
  int32_t capacity;
  int32_t* items;  // memory-manager block, grown 5 entries at a time
};

namespace bw {
extern EventObjectList g_eventObjectLists[EVENT_TYPE_COUNT][EVENT_SUBTYPE_COUNT];
extern int32_t g_eventObjectCounts[EVENT_TYPE_COUNT][EVENT_SUBTYPE_COUNT];

// The readers of the phases: count and items of list (type, subtype); no range checks.
inline int32_t Instance_EventListCount(int32_t type, int32_t subtype) {
  return g_eventObjectCounts[type][subtype];
}
inline const int32_t* Instance_EventListItems(int32_t type, int32_t subtype) {
  return g_eventObjectLists[type][subtype].items;
}

// Takes the phase counter's value as a phase stamp and advances the counter.
int64_t Instance_PhaseTakeStamp();
// True when a phase with this stamp passes the instance over: destroyed, deactivated, waiting
// for a deferred destroy, or created after the stamp was taken.
bool Instance_PhaseSkips(const CInstance* inst, int64_t stamp);

// Calls fn(inst, user) for every instance of every object listed for (type, number) that the
// stamp does not skip, in list order and oldest first per object.
void Instance_PhaseForEachListed(int32_t type, int32_t number, int64_t stamp,
                         void (*fn)(CInstance* inst, void* user), void* user);

// Lists, per event type and subtype, the objects that have the event (with code, or an alarm),
// in ascending object order; then pairs the collision events.
void EventLists_Build();
void EventLists_Free();
void Instance_CreateColPairs();

// The collision pair set: one key per collision event (object, other), the larger index in the
// high 32 bits.
bool Instance_CollisionPairSetContains(int32_t objectA, int32_t objectB);
int32_t Instance_CollisionPairSetSize();
// Every pair of the set in the set's order, as (lower object index, higher object index).
void Instance_CollisionPairSetForEach(void (*fn)(void* user, int32_t lower, int32_t higher), void* user);

inline uint64_t Instance_CollisionPairKey(int32_t a, int32_t b) {
  const uint32_t hi = static_cast<uint32_t>(a > b ? a : b);
  const uint32_t lo = static_cast<uint32_t>(a > b ? b : a);
  return static_cast<uint64_t>(hi) << 32 | lo;
}
}  // namespace bw

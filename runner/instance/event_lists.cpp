/*
 * Builds, for each event type and subtype, the list of objects that have such an event, and walks
 * those lists to run a phase on their instances. EventLists_Build scans the event map of each
 * object once, fills the lists and then has the collision events gathered into a set of object
 * pairs. A phase takes a stamp first and passes it to the walk, which leaves out instances created
 * after it. The lists and the pair set are global state, so they must be built before a walk and
 * must not be rebuilt or freed during one.
 */
#include "runner/instance/event_lists.h"

#include <cstring>
#include <unordered_set>

#include "runner/io/platform_support.h"
#include "runner/base/cevent.h"
#include "runner/base/game_data_state.h"
#include "runner/base/frame_state.h"
#include "runner/base/instance.h"
#include "runner/instance/object_types.h"
#include "runner/instance/object_table.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/member_prefetch.h"
#include "runner/value/memory/memory_manager.h"

namespace bw {
EventObjectList g_eventObjectLists[EVENT_TYPE_COUNT][EVENT_SUBTYPE_COUNT] = {};
// Counts are kept apart from the lists, so a rebuild can zero them and reuse the buffers already
// allocated.
int32_t g_eventObjectCounts[EVENT_TYPE_COUNT][EVENT_SUBTYPE_COUNT] = {};

namespace {

constexpr int32_t kGrowBy = 5;
constexpr int32_t kEventListsCollisionType = 4;
constexpr int32_t kAlarmType = 2;
constexpr uint32_t kObjectManaged = 0x80;
constexpr int kPairsFeatureBit = 57;

std::unordered_set<uint64_t> g_eventListsPairs;

// Type and subtype index the tables unchecked, so the caller must have tested their range. The
// buffer grows by five when full: capacity 0 becomes 5 at the first entry and 10 at the sixth.
void EventListsAppend(int32_t type, int32_t subtype, int32_t objectIndex) {
  EventObjectList& list = g_eventObjectLists[type][subtype];
  int32_t& count = g_eventObjectCounts[type][subtype];
  if (count >= list.capacity) {
    const int32_t capacity = count + kGrowBy;
    list.items = static_cast<int32_t*>(
        BW_REALLOC(list.items, static_cast<size_t>(capacity) * sizeof(int32_t)));
    list.capacity = capacity;
  }
  list.items[count++] = objectIndex;
}

// Collects the collision entries of one object's event map.
struct CollisionWalk {
  ObjectAsset* object;
  bool pairs;
  bool any = false;
};

// The high half of the key is the event type and the low half the subtype, which for a collision
// is the index of the other object. Key 0x0000000400000007 is a collision with object 7. Both
// objects are flagged, since the event may be defined on one side only.
void VisitEvent(void* user, int64_t key, CEvent*) {
  auto* walk = static_cast<CollisionWalk*>(user);
  if (static_cast<int32_t>(static_cast<uint64_t>(key) >> 32) != kEventListsCollisionType) return;
  const int32_t other = static_cast<int32_t>(key);
  walk->any = true;
  walk->object->flags |= OBJECT_FLAG_COLLISION_EVENTS;
  if (ObjectAsset* o = ObjectTable_Find(other)) o->flags |= OBJECT_FLAG_COLLISION_EVENTS;
  if (walk->pairs) g_eventListsPairs.insert(Instance_CollisionPairKey(walk->object->index, other));
}

}  // namespace
}  // namespace bw

void bw::EventLists_Build() {
  // The types listed and their highest subtype; the collision events are paired instead.
  struct Listed {
    int32_t type, highestSubtype;
  };
  static constexpr Listed kListed[] = {{0, 0},    {1, 0},    {2, 12},  {3, 16},   {5, 128}, {6, 128},
                                       {7, 128},  {8, 77},   {9, 128}, {10, 128}, {13, 128}, {14, 0}};
  int32_t highest[EVENT_TYPE_COUNT];
  // Types missing from the table keep -1, so every subtype of theirs is above the limit and gets
  // rejected. Collision events, type 4, are kept out of the lists this way.
  for (int32_t& h : highest) h = -1;
  for (const Listed& l : kListed) {
    std::memset(bw::g_eventObjectCounts[l.type], 0, sizeof bw::g_eventObjectCounts[l.type]);
    highest[l.type] = l.highestSubtype;
  }
  std::memset(bw::g_eventObjectCounts[bw::kEventListsCollisionType], 0,
              sizeof bw::g_eventObjectCounts[bw::kEventListsCollisionType]);
  // Each object's own events, objects in ascending order, so every list holds its objects in
  // that order as asking each object for each subtype would, without asking a thousand times.
  const int32_t objectCount = bw::Instance_ObjectTableSlotCount();
  for (int32_t i = 0; i < objectCount; ++i) {
    const ObjectAsset* object = ObjectTable_Find(i);
    if (object == nullptr) continue;
    for (int32_t k = 0; k < object->events.Capacity(); ++k) {
      const ObjectEventMap::Entry& e = object->events.At(k);
      // A hash of zero or less marks a slot of the map that holds no entry.
      if (e.hash <= 0 || e.value == nullptr) continue;
      const int32_t type = ObjectEventMap::KeyType(e.key), subtype = ObjectEventMap::KeySubtype(e.key);
      // The type must be tested first, because it indexes highest in the last condition.
      if (type < 0 || type >= EVENT_TYPE_COUNT || subtype < 0 || subtype > highest[type]) continue;
      // Alarms are listed even without code so that they still count down.
      if (e.value->code != nullptr || type == bw::kAlarmType) bw::EventListsAppend(type, subtype, i);
    }
  }
  Instance_CreateColPairs();
}

void bw::EventLists_Free() {
  for (auto& type : bw::g_eventObjectLists) {
    for (EventObjectList& list : type) {
      // A capacity above zero means the list owns a buffer. Resetting both fields lets a later
      // build start afresh and makes a second call do nothing.
      if (list.capacity > 0) {
        BW_FREE(list.items);
        list.items = nullptr;
        list.capacity = 0;
      }
    }
  }
  std::memset(bw::g_eventObjectCounts, 0, sizeof bw::g_eventObjectCounts);
  // Building only adds pairs to this set; here is where they are dropped.
  bw::g_eventListsPairs.clear();
}

void bw::Instance_CreateColPairs() {
  const int64_t start = Platform_TimeMicroseconds();
  const int32_t objectCount = bw::Instance_ObjectTableSlotCount();

  // Pairs are recorded for all objects or for none. This is settled in a pass of its own, because
  // one managed or physics object late in the table also requires the pairs of the objects before
  // it.
  bool pairs = ((g_GameData.featureFlags >> bw::kPairsFeatureBit) & 1u) != 0;
  for (int32_t i = 0; i < objectCount && !pairs; ++i) {
    const ObjectAsset* object = ObjectTable_Find(i);
    if (object != nullptr && ((object->flags & bw::kObjectManaged) != 0 || object->usesPhysics))
      pairs = true;
  }

  int32_t withCollisions = 0;
  for (int32_t i = 0; i < objectCount; ++i) {
    ObjectAsset* object = ObjectTable_Find(i);
    if (object == nullptr) continue;
    bw::CollisionWalk walk{object, pairs};
    for (int32_t k = 0; k < object->events.Capacity(); ++k) {
      const ObjectEventMap::Entry& e = object->events.At(k);
      // The collision flags are set whether or not pairs are recorded, so this pass is needed in
      // both cases.
      if (e.hash > 0) bw::VisitEvent(&walk, e.key, e.value);
    }
    if (walk.any) ++withCollisions;
  }

  const int64_t micros = Platform_TimeMicroseconds() - start;
  bw::Value_MainConsolePrintf(
      "CreateColPairs took %lfs %lld usecs for %d object types obj_col_numb=%d physobjcount=%d "
      "resizes %d final size %d\n",
      static_cast<double>(micros / 1000) / 1000.0, static_cast<long long>(micros), objectCount, 0,
      pairs ? withCollisions : 0, 0, static_cast<int>(bw::g_eventListsPairs.size()));
}

bool bw::Instance_CollisionPairSetContains(int32_t objectA, int32_t objectB) {
  return bw::g_eventListsPairs.count(bw::Instance_CollisionPairKey(objectA, objectB)) != 0;
}

int32_t bw::Instance_CollisionPairSetSize() {
  return static_cast<int32_t>(bw::g_eventListsPairs.size());
}

// The lower index sits in the low half of the key: 0x0000000700000003 is passed on as 3 and 7. The
// set is unordered, so callers can't count on any sequence, and the callback must not change the
// set.
void bw::Instance_CollisionPairSetForEach(void (*fn)(void* user, int32_t lower, int32_t higher), void* user) {
  for (uint64_t key : bw::g_eventListsPairs)
    fn(user, static_cast<int32_t>(key & 0xFFFFFFFF), static_cast<int32_t>(key >> 32));
}

namespace bw {

int64_t Instance_PhaseTakeStamp() { return g_phaseCounter++; }

// An instance whose creation stamp equals the phase's stamp still runs: with stamp 10, one created
// at 10 takes part and one at 11 waits.
bool Instance_PhaseSkips(const CInstance* inst, int64_t stamp) {
  constexpr uint32_t kSkipFlags = INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_DESTROY_DEFERRED;
  return (inst->instanceFlags & kSkipFlags) != 0 || inst->creationStamp > stamp;
}

void Instance_PhaseForEachListed(int32_t type, int32_t number, int64_t stamp,
                         void (*fn)(CInstance* inst, void* user), void* user) {
  if (type < 0 || type >= EVENT_TYPE_COUNT || number < 0 || number >= EVENT_SUBTYPE_COUNT) return;
  const int32_t count = Instance_EventListCount(type, number);
  const int32_t* items = Instance_EventListItems(type, number);
  for (int32_t k = 0; k < count; ++k) {
    ObjectAsset* object = ObjectTable_Find(items[k]);
    if (object == nullptr) continue;
    // The next node is taken before the event runs; nodes only leave the list at safe points.
    for (InstanceListNode* n = object->instances.Head(); n != nullptr;) {
      InstanceListNode* next = n->next;
      // The next instance reads the members this one does: ask for them while this one runs. Each
      // stage finds what the one before asked for an instance earlier: the record three ahead,
      // its map's header two ahead, its cells one ahead.
      if (next != nullptr) {
        if (InstanceListNode* second = next->next) {
          Value_MemberPrefetchMap(Value_AsObject(second->instance));
          if (InstanceListNode* third = second->next) {
            Value_MemberPrefetchRecord(Value_AsObject(third->instance));
            // The flags are fetched early because the skip test reads them for each instance, even
            // one whose event does not run.
            __builtin_prefetch(&third->instance->instanceFlags);
          }
        }
        Value_MemberPrefetch(Value_AsObject(next->instance));
      }
      // Tested right before the call and not up front, so an instance that an earlier event in
      // this walk destroyed or deactivated is passed over.
      if (!Instance_PhaseSkips(n->instance, stamp)) fn(n->instance, user);
      n = next;
    }
  }
}

}  // namespace bw

/*
 * Turns a target id into instances, either as a resumable walk or as one-shot counts and distance
 * searches. In the walk, Begin picks a starting phase, Current finds the instance at the present
 * position and moves on to later phases as lists run out, and Next only steps off that position.
 * Callers must therefore alternate Current and Next after Begin. Counts and searches skip
 * instances that are not live, while the walk leaves that test to its caller.
 */
#include "runner/instance/instance_iterator.h"

#include <cfloat>
#include <vector>

#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/instance_selection.h"
#include "runner/instance/object_types.h"
#include "runner/base/frame_state.h"
#include "runner/base/room.h"

namespace bw {
namespace {

constexpr uint32_t kNotLive = INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_DESTROY_DEFERRED;

bool Matches(const CInstance* inst, int32_t target) {
  return bw::Instance_IsOfObject(inst, target);
}

bool Activating(const CInstance* inst) {
  return inst->HasFlag(INSTANCE_DEACTIVATED_COMMITTED);
}

// The squared distance from (x, y) in single precision.
float Distance2(const CInstance* inst, float x, float y) {
  const float dx = inst->x - x;
  const float dy = inst->y - y;
  return dx * dx + dy * dy;
}

// Keeps the candidate that beats the best distance so far, with start as the first bar to beat.
// Instance ids and negative targets other than -3 reach neither loop and give null.
template <class Better>
CInstance* Extreme(float x, float y, int32_t target, float start, Better better) {
  if (g_currentRoom == nullptr) return nullptr;
  CInstance* best = nullptr;
  float bestDistance = start;
  auto consider = [&](CInstance* inst) {
    if ((inst->instanceFlags & kNotLive) != 0) return;
    const float d = Distance2(inst, x, y);
    // The comparisons passed in are strict, so a tie keeps the earlier instance: from (15, 0),
    // instances at x 10 and x 20 both score 25 and the first one met stays.
    if (better(d, bestDistance)) {
      bestDistance = d;
      best = inst;
    }
  };
  if (target == -3) {
    for (CInstance* inst = g_currentRoom->firstActive; inst != nullptr; inst = inst->roomNext)
      consider(inst);
  } else if (target >= 0 && target < 100000) {
    if (const ObjectAsset* o = ObjectTable_Find(target))
      for (CInstance* inst : o->instancesWithChildren) consider(inst);
  }
  return best;
}

}  // namespace
}  // namespace bw

void InstanceIterator::Begin(int32_t targetId, CInstance* self, CInstance* other,
                             bool withDeactivated) {
  node = nullptr;
  roomCursor = deactivatedCursor = nullptr;
  object = nullptr;
  single = nullptr;
  target = targetId;
  // Phase -1 with a null single is the empty walk. Target -5, target -3 without a room and an
  // unknown object index all end up in that state.
  phase = -1;
  index = 0;
  includeDeactivated = withDeactivated;
  switch (targetId) {
    case -1:
      single = self;
      return;
    case -2:
      single = other;
      return;
    case -3:
      if (bw::g_currentRoom != nullptr) {
        roomCursor = bw::g_currentRoom->firstActive;
        phase = -2;
      }
      return;
    case -5:
      return;
    default:
      break;
  }
  if (targetId >= 100000) {
    single = bw::Instance_FindById(targetId);
    return;
  }
  object = bw::ObjectTable_Find(targetId);
  if (object == nullptr) return;
  phase = 0;
  node = object->instancesWithChildren.Head();
  // A node without an instance ends the list just as a null node does, so phase 0 is kept only
  // while node->instance can be returned.
  if (node == nullptr || node->instance == nullptr) phase = 1;
}

CInstance* InstanceIterator::Current() {
  switch (phase) {
    case -1:
      return single;
    case -2:
      return roomCursor;
    case 0:
      return node->instance;
    default:
      break;
  }
  // These are separate tests rather than switch cases so that one call can pass through several
  // exhausted lists. With nothing pending and no deactivated instances wanted, a single call goes
  // from phase 1 to 4 and returns null.
  if (phase == 1) {
    const std::vector<CInstance*>& changed = bw::g_pendingLists.changed;
    // The position is an index and the size is read again on each pass, so the list may grow
    // between calls without leaving a dangling iterator.
    for (; index < static_cast<int32_t>(changed.size()); ++index)
      if (bw::Matches(changed[index], target)) return changed[index];
    phase = 2;
    index = 0;
  }
  if (phase == 2) {
    const std::vector<CInstance*>& activation = bw::g_pendingLists.activation;
    for (; index < static_cast<int32_t>(activation.size()); ++index) {
      CInstance* inst = activation[index];
      if (bw::Matches(inst, target) && bw::Activating(inst)) return inst;
    }
    phase = 3;
    index = 0;
    if (!includeDeactivated || bw::g_currentRoom == nullptr) {
      deactivatedCursor = nullptr;
      phase = 4;  // ended
      return nullptr;
    }
    deactivatedCursor = bw::g_currentRoom->firstDeactivated;
  }
  if (phase == 3) {
    for (; deactivatedCursor != nullptr; deactivatedCursor = deactivatedCursor->roomNext)
      if (bw::Matches(deactivatedCursor, target)) return deactivatedCursor;
  }
  return nullptr;
}

void InstanceIterator::Next() {
  switch (phase) {
    case -1:
      single = nullptr;
      return;
    case -2:
      if (roomCursor != nullptr) roomCursor = roomCursor->roomNext;
      return;
    case 0:
      node = node->next;
      if (node == nullptr || node->instance == nullptr) {
        phase = 1;
        index = 0;
      }
      return;
    // Index may now rest on an entry that does not match, or past the end; the next Current skips
    // forward or changes phase.
    case 1:
    case 2:
      ++index;
      return;
    case 3:
      if (deactivatedCursor != nullptr) deactivatedCursor = deactivatedCursor->roomNext;
      return;
    default:
      return;
  }
}

int32_t bw::Instance_CountTarget(int32_t target) {
  if (bw::g_currentRoom == nullptr) return 0;
  int32_t n = 0;
  if (target == -3) {
    for (CInstance* inst = bw::g_currentRoom->firstActive; inst != nullptr; inst = inst->roomNext)
      n += (inst->instanceFlags & bw::kNotLive) == 0;
    return n;
  }
  if (target >= 100000) {
    const CInstance* inst = bw::Instance_FindById(target);
    return inst != nullptr && (inst->instanceFlags & bw::kNotLive) == 0 ? 1 : 0;
  }
  // Self and other (-1 and -2) count as 0 here, as there is no instance to resolve them against.
  if (target < 0) return 0;
  const ObjectAsset* o = ObjectTable_Find(target);
  if (o == nullptr) return 0;
  // A changed instance is still filed under its old object, so it is skipped here and counted from
  // the changed list by its new one. After a change from object 3 to 2, it adds 0 to the count of
  // 3 and 1 to that of 2.
  for (CInstance* inst : o->instancesWithChildren)
    n += (inst->instanceFlags & (bw::kNotLive | bw::INSTANCE_OBJECT_CHANGED)) == 0;
  for (CInstance* inst : bw::g_pendingLists.changed)
    n += (inst->instanceFlags & bw::kNotLive) == 0 && bw::Matches(inst, target);
  for (CInstance* inst : bw::g_pendingLists.activation)
    n += (inst->instanceFlags & bw::kNotLive) == 0 && bw::Activating(inst) && bw::Matches(inst, target);
  return n;
}

CInstance* bw::Instance_Nearest(float x, float y, int32_t target) {
  return bw::Extreme(x, y, target, FLT_MAX,
                                               [](float d, float best) { return d < best; });
}

// Squared distances are never negative, so starting at -1 lets even an instance exactly at (x, y)
// be chosen.
CInstance* bw::Instance_Furthest(float x, float y, int32_t target) {
  return bw::Extreme(x, y, target, -1.0f,
                                               [](float d, float best) { return d > best; });
}

namespace bw {
bool Instance_IsLive(const CInstance* inst) {
  return (inst->instanceFlags & kNotLive) == 0;
}
}  // namespace bw

#pragma once
// Iteration over the instances a target id selects: -1 self, -2 other, -3 every instance of the
// current room's active list, an object index (its with-children list, then the step's
// changed-object and activation lists, then, when asked, the room's deactivated list) or an
// instance id. The iterator looks at no flags: callers skip destroyed, deactivated or
// deferred instances themselves. The global object (-5) is no instance, so it yields nothing
// here; variable access by target handles it.
//
// Instances destroyed during a walk stay in every list until the frame's purge, so walking on
// is safe; instances created during a walk join at the tails and may be met.

#include <cstdint>

class CInstance;
class ObjectAsset;
struct InstanceListNode;

struct InstanceIterator {
  InstanceListNode* node;
  CInstance* roomCursor;
  CInstance* deactivatedCursor;
  ObjectAsset* object;
  CInstance* single;
  int32_t target;
  int32_t phase;  // -1 single, -2 all, 0 with-children, 1 changed, 2 activation, 3 deactivated
  int32_t index;
  bool includeDeactivated;

  void Begin(int32_t targetId, CInstance* self, CInstance* other, bool withDeactivated);
  CInstance* Current();
  void Next();
};

namespace bw {
// Number of live instances (none of destroyed, deactivated, deferred destroy) the target selects.
int32_t Instance_CountTarget(int32_t target);
// The selected live instance nearest to / furthest from (x, y), first in list order on ties;
// null when none (or without a room). Only -3 and object indexes select here.
CInstance* Instance_Nearest(float x, float y, int32_t target);
CInstance* Instance_Furthest(float x, float y, int32_t target);

// Live: none of destroyed, deactivated or waiting for a deferred destroy.
bool Instance_IsLive(const CInstance* inst);
}  // namespace bw

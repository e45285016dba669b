#pragma once
// The `with` loops of compiled code and the first instance a target selects. Both walk the
// current room's active list from its head (never a copy), with the frame's pending lists for
// object targets.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

class CInstance;

// State of one `with` statement. Its instance list lives in one shared stack of slots that
// nested loops take in turn (a loop's list sits above its enclosing loop's and is given back at
// its end), so a loop allocates nothing once the stack has grown to the deepest nesting. The
// list's first slot is a null end marker; the cursor starts at the last slot and moves down.
// Positions are indexes, since a nested loop may grow (move) the stack.
struct WithIterator {
  CInstance* savedSelf;
  CInstance* savedOther;
  int32_t list;    // index of the end marker, -1 without a list
  int32_t cursor;  // index of the current slot
};

namespace bw {
int WithIterator_Begin(WithIterator* it, CInstance** selfVar, CInstance** otherVar,
                               const RValue* target);
bool WithIterator_Next(WithIterator* it, CInstance** selfVar);
void WithIterator_End(WithIterator* it, CInstance** selfVar, CInstance** otherVar);
// Unwind paths: gives back the loop's instance list (when it has one) without restoring self and
// other, and marks the iterator as holding none.
void WithIterator_Free(WithIterator* it);
int WithIterator_CollectObject(WithIterator* it, CInstance** selfVar, CInstance** otherVar,
                                       int objectIndex);

// Whether an instance takes part in `with` and target selection: active, and neither destroyed,
// marked for destruction nor deferred.
bool Instance_CountsForWith(const CInstance* inst);

// The first instance that takes part in `with` of all (-3), of an object index (its instances
// and its descendants'), or with an instance id (100000 and up); null when none. The value
// runtime's InstanceIterator_FirstOf asks it through its hook table for these targets.
CInstance* Instance_FirstOfTarget(int32_t target);

}  // namespace bw

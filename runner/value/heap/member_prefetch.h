#pragma once
// Value_MemberPrefetch: asks the caches for an object's member cells before its code runs.
//
// A loop that runs one event for every instance of an object (the step) meets a room's worth of
// instances, whose member cells are long out of the caches by the next frame; each member read
// then waits for memory. Instances of one object read the same members, and a map that keeps its
// layout (property_map.h) holds its cells in order in its blocks, so the loop can name the next instance's cells
// while the current one runs. A map without a layout is left alone: finding its cells would take
// the probes the prefetch is meant to spare.

#include <cstdint>

#include "runner/value/heap/property_map.h"
#include "runner/value/heap/vx_object.h"

namespace bw {

// Enough for the members an object's own events set; a map beyond it is a table, not an instance.
constexpr int32_t kMemberPrefetchLimit = 256;

// The last two objects named, newest first: the step phase names each instance while the one
// before it runs, so when that instance's event starts and asks again its cells are already on
// their way (the newest is the instance after it), and the repeat is left out.
inline const VxObjectBase* g_memberPrefetched[2] = {nullptr, nullptr};

inline void Value_MemberPrefetch(const VxObjectBase* object) {
  if (object == g_memberPrefetched[0] || object == g_memberPrefetched[1]) return;
  g_memberPrefetched[1] = g_memberPrefetched[0];
  g_memberPrefetched[0] = object;
  const PropertyMap* map = object->map;
  if (map == nullptr || map->layout == MemberLayout::None()) return;
  const int32_t n = map->count < kMemberPrefetchLimit ? map->count : kMemberPrefetchLimit;
  // The cells lie in the map's blocks in order, four to a cache line: one address per line, no
  // load between the map's header and the cells. Block by block, a full block's lines as one
  // straight run: every dispatch asks, so the asking must cost little beside the event.
  int32_t b = 0;
  int32_t left = n;
  for (; left >= PropertyMap::kBlockCells; left -= PropertyMap::kBlockCells, ++b) {
    const RValue* cells = map->blocks[b];
#pragma GCC unroll 8
    for (int32_t k = 0; k < PropertyMap::kBlockCells; k += 4) __builtin_prefetch(cells + k);
  }
  if (left > 0) {
    const RValue* cells = map->blocks[b];
    for (int32_t k = 0; k < left; k += 4) __builtin_prefetch(cells + k);
  }
}

// The earlier stages of a loop that names instances some steps ahead: the object's record (its
// map pointer and kind), then, once that has arrived, its map's header. Value_MemberPrefetch then finds
// both in the caches and names the cells at once.
inline void Value_MemberPrefetchRecord(const VxObjectBase* object) {
  __builtin_prefetch(object);
  __builtin_prefetch(&object->map);
}
inline void Value_MemberPrefetchMap(const VxObjectBase* object) {
  if (const PropertyMap* map = object->map) __builtin_prefetch(map);
}

}  // namespace bw

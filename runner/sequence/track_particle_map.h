#pragma once
// The integer map a sequence instance keeps per particle track, keyed by the track's id: the live
// particle system the track made, and the particle system asset that system was made from.

#include <cstdint>

#include "runner/value/heap/id_hash_map.h"

using TrackParticleMap = bw::RobinHoodIdMap<int32_t, bw::IdHashLow32>;

namespace bw {
// The value stored for the track, -1 when the map holds none.
inline int32_t Sequence_TrackParticleMapGet(const TrackParticleMap& map, int32_t trackId) {
  bool found = false;
  const int32_t value = map.Find(trackId, &found);
  return found ? value : -1;
}
}  // namespace bw

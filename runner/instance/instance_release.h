#pragma once
// Taking an instance out of the game without deleting it under the collector's feet.

class CInstance;

namespace bw {
// Takes an instance out of the game: the id map, the pinning container, its object's lists, the
// collision and pending lists. The collector frees it once nothing refers to it (it may sit in
// the collector's own tables or in a script's variables); with the collector switched off it is
// deleted here. The room list links are cleared; the caller unlinks it from its room first.
void Instance_ReleaseToCollector(CInstance* inst);
}  // namespace bw

#pragma once
// The game data's effect descriptions chunk ("FEDS"): a list of entries, each a type name and
// the JSON info text that describes it.

namespace bw {
class ChunkView;
}

namespace bw {
// Registers every entry's description under its name. Offsets and texts are checked against the
// file; damage ends the load with the loader's error.
void Effects_LoadChunk(const bw::ChunkView& c);
}  // namespace bw

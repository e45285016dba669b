#pragma once
// Stand-in until runner/sequence builds the sequences' preparation after loading (event scripts
// and moments bound to their functions), which has nothing to prepare yet. The events' own file
// replaces this one.

namespace bw {
// When the game is prepared; true when the sequences are ready.
bool Prepare_Sequences();
}  // namespace bw

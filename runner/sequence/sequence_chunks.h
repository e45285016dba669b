#pragma once
// The readers of the sequence subsystem's chunks of the game data file: the animation curves
// ("ACRV", anim_curve_reader.h) and the sequences ("SEQN").

#include "runner/sequence/anim_curve_reader.h"

namespace bw {
class ChunkView;

// Reads the SEQN chunk: one sequence per entry into the sequence table, marked as read from the
// file; an entry without a record gives an empty sequence in its slot.
void Sequence_LoadChunk(const ChunkView& chunk);
}  // namespace bw

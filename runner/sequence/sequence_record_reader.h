#pragma once
// The reader of one sequence record of the game data file, shared by the sequence chunk and by
// the sprite records that carry a sequence. The record lies inside the loaded file, which the
// loader context describes; every field is checked against the file before it is read.

#include <cstdint>

class CSequence;

namespace bw {
class ChunkView;
}

// Fills an already constructed sequence from the record at `record` (a position inside the
// context's image). Does nothing when any of the three is null. A record that runs past the end
// of the file ends the load with the context's damage report.
void Sequence_Read(CSequence* sequence, const uint8_t* record, const bw::ChunkView* context);

#pragma once
// The reader of one sequence record of the game data file, shared by the sequence chunk and by
// the sprite records that carry a sequence: the header, the broadcast-message keyframes, the
// tracks (nested, with tags, owned curves and typed keyframes), the event scripts and the moment
// keyframes. The record lies inside the loaded file, which the loader context describes; every
// field is checked against the file before it is read, and a record that runs past the file,
// names an unknown track kind, nests tracks too deep or links tracks in a cycle ends the load
// with the context's damage report.

#include <cstdint>

class CSequence;
class CSequenceBaseTrack;

namespace bw {
class ChunkView;
struct RecordCursor;

// One track record at the cursor, with its sub-tracks; the cursor is left after it.
CSequenceBaseTrack* SequenceTrack_Read(RecordCursor* cursor, int32_t depth);

// Fills an already constructed sequence from the record at `record` (a position inside the
// context's image). Does nothing when any of the three is null.
void Sequence_Read(CSequence* sequence, const uint8_t* record, const bw::ChunkView* context);
}  // namespace bw

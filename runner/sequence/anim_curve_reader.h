#pragma once
// The reader of the animation-curve records of the game data file: the curve assets of the ACRV
// chunk and the curve bodies embedded in the sequences' track data.

#include <cstdint>

class CAnimCurve;

namespace bw {
class ChunkView;
struct RecordCursor;

// Reads the ACRV chunk: one curve per entry into the curve table, an empty one for an entry
// without a record, so later curves keep their positions.
void AnimCurve_LoadChunk(const ChunkView& chunk);
// Reads one embedded curve body at the cursor and leaves the cursor after it. Registered curves
// take a slot of the curve table; the others are free-standing (index -1).
CAnimCurve* AnimCurve_ReadBody(RecordCursor* cursor, bool registerInTable);

}  // namespace bw

#include "runner/sequence/sequence_chunks.h"

#include "runner/base/game_data_view.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sequence/sequence_record_reader.h"

namespace bw {

void Sequence_LoadChunk(const ChunkView& chunk) {
  const int32_t n = chunk.BodyI32(4);
  if (n > 0) chunk.NeedInBody(8, uint64_t(n) * 4, "the sequence list");
  for (int32_t i = 0; i < n; ++i) {
    // In the table (and so owned) before its record is read.
    CSequence* sequence = Sequence_Create();
    const uint32_t at = chunk.BodyU32(8 + 4 * uint32_t(i));
    if (at != 0) {
      if (at >= chunk.ImageSize()) chunk.Fail("a sequence record lies outside the file");
      Sequence_Read(sequence, chunk.Image() + at, &chunk);
    }
    // The sequence keeps the slot it took as its index.
    sequence->fromDataFile = true;
  }
}

}  // namespace bw

#pragma once
// Stand-in until runner/graphics builds the draw batching: the draw of the pending vertex batch,
// which only counts the draws until the device exists.

#include <cstdint>

namespace Graphics {
// Draws and empties the pending vertex batch.
void FlushBatch();
}  // namespace Graphics

namespace bw {
// Pending-batch draws seen (test support).
int32_t& VertexBatch_FlushCount();
}  // namespace bw

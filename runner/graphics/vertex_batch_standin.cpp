// Stand-in until runner/graphics builds the draw batching (see vertex_batch_standin.h).
#include "runner/graphics/vertex_batch_standin.h"

namespace bw::vertex_batch_standin_detail {
int32_t g_batchFlushes = 0;
}

namespace Graphics {
void FlushBatch() { ++bw::vertex_batch_standin_detail::g_batchFlushes; }
}  // namespace Graphics

namespace bw {
int32_t& VertexBatch_FlushCount() { return vertex_batch_standin_detail::g_batchFlushes; }
}  // namespace bw

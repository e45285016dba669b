// The vertex batch's internal checks: giving back more vertices than were handed out would move
// the next request's vertices before the batch's storage; a checked build stops there.
#include <gtest/gtest.h>

#include "runner/graphics/vertex_batch.h"
#include "runner/value/memory/invariant.h"

namespace bw::vertex_batch_invariants_test {

TEST(VertexBatchInvariants, GivingBackMoreVerticesThanWereHandedOutStopsTheProgram) {
  if (!kInvariantsChecked) GTEST_SKIP() << "the internal checks are compiled out of this build type";
  Graphics::FlushBatch();
  ASSERT_NE(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 6), nullptr);
  EXPECT_DEATH(Graphics::UnallocVerts(7), "invariant broken: only vertices handed out are given back");
  EXPECT_DEATH(Graphics::UnallocVerts(-1), "invariant broken: only vertices handed out are given back");
  Graphics::UnallocVerts(6);  // all of them: the sound path
  int32_t pending = -1;
  Graphics_VertexBatchPending(&pending);
  EXPECT_EQ(pending, 0);
  Graphics::FlushBatch();
}

}  // namespace bw::vertex_batch_invariants_test

// The vertex batch's internal checks: giving back more vertices than were handed out would move
// the next request's vertices before the batch's storage, and a kept list drawn where the batch
// could not draw it would skip the states the batch sets; a checked build stops there.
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

TEST(VertexBatchInvariants, AKeptListDrawnWhereTheBatchCouldNotDrawItStopsTheProgram) {
  if (!kInvariantsChecked) GTEST_SKIP() << "the internal checks are compiled out of this build type";
  // This program opens no device, so no kept list may be drawn; the callers ask first.
  ASSERT_FALSE(Graphics_VertexBatchCanDrawKept());
  DeviceVertexBuffer record;
  record.buffer = 1;
  const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
  EXPECT_DEATH(Graphics_VertexBatchDrawKept(nullptr, Graphics::kFormatTextured, record, 4, indices, 6),
               "invariant broken: kept triangles are drawn only as the batch would draw them");
}

}  // namespace bw::vertex_batch_invariants_test

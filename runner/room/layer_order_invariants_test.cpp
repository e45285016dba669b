// The room's layers in depth order: a layer whose depth was changed without moving it (which only
// the depth change itself may do) is found when the next layer joins the list, before the drawing
// walks them out of order.
#include <gtest/gtest.h>

#include <vector>

#include "runner/layers/layer_instances.h"
#include "runner/layers/layer_records.h"
#include "runner/value/memory/invariant.h"
#include "tests/fixtures/runner/room/layer_test_support.h"

namespace bw::layer_order_invariants_test {

using LayerOrderInvariants = layer_test::LayerWorld;

TEST_F(LayerOrderInvariants, ALayerOutOfDepthOrderStopsTheNextOneJoining) {
  RoomLayer* back = RoomLayers_CreateLayer(Room(), 100, "back");
  RoomLayers_CreateLayer(Room(), 200, "further");
  back->depth = 300;  // set as no depth change does: it stays first
  EXPECT_DEATH(RoomLayers_CreateLayer(Room(), 150, "between"),
               "invariant broken: a room's layers are in depth order when one joins them");
  // The depth change moves the layer it changes: the list is in order for the next one.
  back->depth = 100;
  RoomLayers_SetLayerDepth(Room(), back, 300, false);
  RoomLayers_CreateLayer(Room(), 150, "between");
  EXPECT_EQ(Depths(), (std::vector<int32_t>{150, 200, 300}));
}

}  // namespace bw::layer_order_invariants_test

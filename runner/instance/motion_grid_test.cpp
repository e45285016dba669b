// The motion-planning grid table and its cells: slot reuse, column-major cells, sizes that give no
// cells.
#include "runner/instance/motion_grid.h"

#include <gtest/gtest.h>

namespace bw::motion_grid_test {

TEST(MotionGrids, TableReusesTheFirstEmptySlotAndIgnoresBadIndices) {
  MotionGrid_FreeAll();
  EXPECT_EQ(MotionGrid_Create(0, 0, 2, 2, 16, 16), 0);
  EXPECT_EQ(MotionGrid_Create(0, 0, 2, 2, 16, 16), 1);
  MotionGrid_Destroy(0);
  MotionGrid_Destroy(0);
  MotionGrid_Destroy(-1);
  MotionGrid_Destroy(7);
  EXPECT_EQ(MotionGrid_Get(0), nullptr);
  EXPECT_EQ(MotionGrid_Get(2), nullptr);
  EXPECT_EQ(MotionGrid_Create(0, 0, 3, 1, 8, 8), 0);
  EXPECT_EQ(MotionGrid_Create(0, 0, 3, 1, 8, 8), 2);
  MotionGrid_FreeAll();
  EXPECT_EQ(MotionGrid_Get(0), nullptr);
}

TEST(MotionGrids, CellsAreColumnMajorAndOutsideReadsBlocked) {
  MotionGrid_FreeAll();
  CGrid* g = MotionGrid_Get(MotionGrid_Create(10, 20, 3, 2, 16, 16));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->cellCount, 6);
  EXPECT_EQ(g->Get(2, 1), 0);
  g->Set(2, 0, -1);
  EXPECT_EQ(g->cells[0 + 2 * 2], -1);
  g->Set(3, 0, -1);
  g->Set(0, -1, -1);
  EXPECT_EQ(g->Get(3, 0), -1);
  EXPECT_EQ(g->Get(0, 2), -1);
  for (auto [columns, rows] : {std::pair{0, 5}, {5, -1}, {65536, 65536}}) {
    CGrid empty(0, 0, columns, rows, 1, 1);
    EXPECT_EQ(empty.cells, nullptr);
    EXPECT_EQ(empty.cellCount, 0);
    EXPECT_FALSE(empty.Contains(0, 0));
  }
  MotionGrid_FreeAll();
}

}  // namespace bw::motion_grid_test

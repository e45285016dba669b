// The motion-planning grid table and its cells: slot reuse, column-major cells, sizes that give no
// cells.
#include "runner/instance/motion_grid.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "runner/ds/ds_grid.h"
#include "runner/ds/ds_tables.h"
#include "tests/fixtures/runner/instance/collision_world_test_support.h"
#include "tests/fixtures/runner/instance/game_family_test_support.h"
#include "runner/base/path_asset.h"

namespace bw::motion_grid_test {

TEST(MotionGrids, TableReusesTheFirstEmptySlotAndIgnoresBadIndices) {
  MotionGrid_FreeAll();
  EXPECT_EQ(Instance_MotionGridCreate(0, 0, 2, 2, 16, 16), 0);
  EXPECT_EQ(Instance_MotionGridCreate(0, 0, 2, 2, 16, 16), 1);
  Instance_MotionGridDestroy(0);
  Instance_MotionGridDestroy(0);
  Instance_MotionGridDestroy(-1);
  Instance_MotionGridDestroy(7);
  EXPECT_EQ(Instance_MotionGridGet(0), nullptr);
  EXPECT_EQ(Instance_MotionGridGet(2), nullptr);
  EXPECT_EQ(Instance_MotionGridCreate(0, 0, 3, 1, 8, 8), 0);
  EXPECT_EQ(Instance_MotionGridCreate(0, 0, 3, 1, 8, 8), 2);
  int32_t count, highest, length;
  Instance_MotionGridDestroy(2);
  MotionGrid_Stats(&count, &highest, &length);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(highest, 1);
  EXPECT_EQ(length, 3);
  MotionGrid_FreeAll();
  EXPECT_EQ(Instance_MotionGridGet(0), nullptr);
  MotionGrid_Stats(&count, &highest, &length);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(highest, -1);
  EXPECT_EQ(length, 0);
}

TEST(MotionGrids, CellsAreColumnMajorAndOutsideReadsBlocked) {
  MotionGrid_FreeAll();
  CGrid* g = Instance_MotionGridGet(Instance_MotionGridCreate(10, 20, 3, 2, 16, 16));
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

// ---- the mp_grid built-ins and the search --------------------------------------------------

namespace bw::motion_grid_test {

using testing_game::Call;
using testing_game::CallAs;
using testing_game::Real;
using testing_io::Num;

class MpGrid : public instance_test::CollisionWorld {
 protected:
  void SetUp() override {
    CollisionWorld::SetUp();
    MotionGrid_FreeAll();
    path_ = Path_Add();
  }
  void TearDown() override {
    MotionGrid_FreeAll();
    CollisionWorld::TearDown();
  }
  // A grid of cols x rows cells of 10 x 10 pixels at (0, 0).
  static int32_t Grid(int32_t cols, int32_t rows, int32_t cell = 10) {
    return static_cast<int32_t>(Real("mp_grid_create", {Num(0), Num(0), Num(cols), Num(rows), Num(cell), Num(cell)}));
  }
  double FindPath(int32_t g, double xs, double ys, double xg, double yg, bool diagonal) {
    return Real("mp_grid_path", {Num(g), Num(path_), Num(xs), Num(ys), Num(xg), Num(yg), Num(diagonal ? 1 : 0)});
  }
  std::vector<std::pair<float, float>> Points() const {
    std::vector<std::pair<float, float>> out;
    for (const auto& p : PathAsset_Get(path_)->points) out.push_back({p.x, p.y});
    return out;
  }
  int32_t path_ = -1;
};

using Route = std::vector<std::pair<float, float>>;

TEST_F(MpGrid, RoutesRunFromTheExactStartThroughCellCentresToTheExactGoal) {
  const int32_t g = Grid(8, 8);
  // The walk back prefers column - 1, so the route runs down the start's column, then along
  // the goal's row.
  ASSERT_EQ(FindPath(g, 2, 3, 37, 38, false), 1);
  EXPECT_EQ(Points(), (Route{{2, 3}, {5, 15}, {5, 25}, {5, 35}, {15, 35}, {25, 35}, {37, 38}}));
  const PathAsset* p = PathAsset_Get(path_);
  EXPECT_EQ(p->GetKind(), 0);
  EXPECT_FALSE(p->IsClosed());
  EXPECT_EQ(p->GetPoint(3).speed, 100);

  ASSERT_EQ(FindPath(g, 1, 1, 8, 8, false), 1) << "start and goal in the same cell";
  EXPECT_EQ(Points(), (Route{{1, 1}, {8, 8}}));

  ASSERT_EQ(FindPath(g, 2, 3, 37, 38, true), 1);
  EXPECT_EQ(Points(), (Route{{2, 3}, {15, 15}, {25, 25}, {37, 38}})) << "diagonal steps";
  for (int32_t h = 0; h < 8; ++h)
    for (int32_t v = 0; v < 8; ++v) EXPECT_EQ(Real("mp_grid_get_cell", {Num(g), Num(h), Num(v)}), 0);
}

TEST_F(MpGrid, NoRouteLeavesThePathAlone) {
  const int32_t g = Grid(4, 4);
  PathAsset_Get(path_)->AddPoint(99, 99, 7);
  Call("mp_grid_add_cell", {Num(g), Num(3), Num(3)});
  struct Case {
    const char* what;
    double xs, ys, xg, yg;
  } cases[] = {{"blocked goal", 5, 5, 35, 35}, {"goal outside", 5, 5, 45, 5}, {"start outside", -11, 5, 5, 5},
               {"blocked start", 35, 35, 5, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(FindPath(g, c.xs, c.ys, c.xg, c.yg, true), 0) << c.what;
    EXPECT_EQ(Points(), (Route{{99, 99}})) << c.what;
  }
  // A wall across the grid: the flood runs dry.
  Call("mp_grid_add_rectangle", {Num(g), Num(20), Num(0), Num(20), Num(39)});
  EXPECT_EQ(FindPath(g, 5, 5, 35, 5, true), 0);
  EXPECT_EQ(Points(), (Route{{99, 99}}));
  for (int32_t h = 0; h < 4; ++h)
    for (int32_t v = 0; v < 4; ++v) {
      const double cell = Real("mp_grid_get_cell", {Num(g), Num(h), Num(v)});
      EXPECT_TRUE(cell == 0 || cell == -1) << h << "," << v << " holds " << cell;
    }
  // Missing grids and paths.
  EXPECT_EQ(Real("mp_grid_path", {Num(9), Num(path_), Num(5), Num(5), Num(15), Num(5), Num(0)}), 0);
  const auto missing = Call("mp_grid_path", {Num(g), Num(77), Num(5), Num(5), Num(15), Num(5), Num(0)});
  EXPECT_EQ(missing.error, "Trying to assign to a non-existing path.");
  EXPECT_EQ(missing.value.Kind(), KIND_UNDEFINED) << "the result stays unset";
  EXPECT_EQ(Real("mp_grid_get_cell", {Num(9), Num(0), Num(0)}), -1);
  EXPECT_EQ(Real("mp_grid_get_cell", {Num(g), Num(4), Num(0)}), -1);
}

// Around a wall with one gap: the route goes through the gap, and a diagonal step past a blocked
// orthogonal cell is never taken, neither in the search nor in the walk back.
TEST_F(MpGrid, RoutesGoAroundBlockedCellsWithoutCuttingCorners) {
  const int32_t g = Grid(5, 5);
  for (int32_t v = 0; v < 4; ++v) Call("mp_grid_add_cell", {Num(g), Num(2), Num(v)});  // gap at row 4
  ASSERT_EQ(FindPath(g, 5, 5, 45, 5, true), 1);
  const Route r = Points();
  EXPECT_EQ(r.front(), (std::pair<float, float>{5, 5}));
  EXPECT_EQ(r.back(), (std::pair<float, float>{45, 5}));
  bool throughGap = false;
  for (size_t i = 1; i + 1 < r.size(); ++i) {
    const int32_t h = static_cast<int32_t>(r[i].first) / 10, v = static_cast<int32_t>(r[i].second) / 10;
    EXPECT_NE(Real("mp_grid_get_cell", {Num(g), Num(h), Num(v)}), -1) << "through a blocked cell";
    throughGap |= h == 2 && v == 4;
    if (i > 1) {
      const int32_t ph = static_cast<int32_t>(r[i - 1].first) / 10, pv = static_cast<int32_t>(r[i - 1].second) / 10;
      if (ph != h && pv != v) {
        EXPECT_NE(Real("mp_grid_get_cell", {Num(g), Num(ph), Num(v)}), -1) << "corner cut at " << i;
        EXPECT_NE(Real("mp_grid_get_cell", {Num(g), Num(h), Num(pv)}), -1) << "corner cut at " << i;
      }
    }
  }
  EXPECT_TRUE(throughGap);
  // Ten steps from cell (0, 0) to cell (4, 0): nine cells between, diagonals only where neither
  // orthogonal neighbour is the wall.
  EXPECT_EQ(r.size(), 11u);

  // Two cells touching only at a corner let no route through.
  const int32_t corner = Grid(2, 2);
  Call("mp_grid_add_cell", {Num(corner), Num(1), Num(0)});
  Call("mp_grid_add_cell", {Num(corner), Num(0), Num(1)});
  EXPECT_EQ(FindPath(corner, 5, 5, 15, 15, true), 0);
}

TEST_F(MpGrid, RectanglesTruncateTowardZeroAndClip) {
  const int32_t g = static_cast<int32_t>(
      Real("mp_grid_create", {Num(100), Num(50), Num(4), Num(3), Num(10), Num(10)}));
  // Less than one cell left of the grid maps to column 0.
  Call("mp_grid_add_rectangle", {Num(g), Num(95), Num(50), Num(99), Num(50)});
  EXPECT_EQ(Real("mp_grid_get_cell", {Num(g), Num(0), Num(0)}), -1);
  EXPECT_EQ(Real("mp_grid_get_cell", {Num(g), Num(1), Num(0)}), 0);
  // Corners in any order; the far side clipped to the grid.
  Call("mp_grid_add_rectangle", {Num(g), Num(1000), Num(1000), Num(125), Num(65)});
  for (auto [h, v, want] : {std::tuple{2, 1, -1}, {3, 2, -1}, {1, 1, 0}, {2, 0, 0}})
    EXPECT_EQ(Real("mp_grid_get_cell", {Num(g), Num(h), Num(v)}), want) << h << "," << v;
  Call("mp_grid_clear_rectangle", {Num(g), Num(0), Num(0), Num(200), Num(60)});
  EXPECT_EQ(Real("mp_grid_get_cell", {Num(g), Num(3), Num(1)}), 0);
  EXPECT_EQ(Real("mp_grid_get_cell", {Num(g), Num(3), Num(2)}), -1);
  Call("mp_grid_clear_cell", {Num(g), Num(3), Num(2)});
  EXPECT_EQ(Real("mp_grid_get_cell", {Num(g), Num(3), Num(2)}), 0);
  Call("mp_grid_add_cell", {Num(g), Num(1), Num(1)});
  Call("mp_grid_clear_all", {Num(g)});
  EXPECT_EQ(Real("mp_grid_get_cell", {Num(g), Num(1), Num(1)}), 0);
  // Destroying grid 0 of two frees its slot for the next grid.
  Grid(2, 2);
  Call("mp_grid_destroy", {Num(g)});
  EXPECT_EQ(Grid(1, 1), g);
}

// A grid whose cells are 0 pixels wide maps no point to a cell: every operation by position does
// nothing instead of dividing by zero.
TEST_F(MpGrid, ZeroSizedCellsMapNoPoint) {
  const int32_t g = static_cast<int32_t>(Real("mp_grid_create", {Num(0), Num(0), Num(3), Num(3), Num(0), Num(10)}));
  Call("mp_grid_add_rectangle", {Num(g), Num(0), Num(0), Num(50), Num(50)});
  EXPECT_EQ(Real("mp_grid_get_cell", {Num(g), Num(0), Num(0)}), 0);
  EXPECT_EQ(FindPath(g, 0, 0, 0, 5, false), 0);
  Add(0, 0, 1);
  Obj(1);
  Call("mp_grid_add_instances", {Num(g), Num(-3), Num(0)});
  EXPECT_EQ(Real("mp_grid_get_cell", {Num(g), Num(0), Num(0)}), 0);
}

TEST_F(MpGrid, InstancesBlockTheCellsTheyCoverAndRoutesGoAroundThem) {
  Obj(1);
  Obj(2);
  const int32_t g = Grid(6, 6);
  // 10 x 10 boxes: one exactly on cell (1, 1), one straddling (3..4, 3..4).
  Add(10, 10, 1);
  Add(35, 35, 1);
  CInstance* other = Add(50, 0, 2);
  other->instanceFlags |= INSTANCE_DEACTIVATED;  // skipped
  Call("mp_grid_add_instances", {Num(g), Num(1), Num(0)});
  for (auto [h, v, want] : {std::tuple{1, 1, -1}, {0, 1, 0}, {1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {3, 3, -1},
                            {4, 4, -1}, {3, 4, -1}, {4, 3, -1}, {5, 0, 0}})
    EXPECT_EQ(Real("mp_grid_get_cell", {Num(g), Num(h), Num(v)}), want) << h << "," << v;
  Call("mp_grid_add_instances", {Num(g), Num(2), Num(0)});
  EXPECT_EQ(Real("mp_grid_get_cell", {Num(g), Num(5), Num(0)}), 0) << "deactivated instances block nothing";

  // A wall of instances down column 2 but for the last row: the route bends through the gap.
  Call("mp_grid_clear_all", {Num(g)});
  for (int32_t v = 0; v < 5; ++v) Add(20, v * 10.0f, 2)->instanceFlags &= ~INSTANCE_DEACTIVATED;
  other->instanceFlags &= ~INSTANCE_DEACTIVATED;
  Call("mp_grid_add_instances", {Num(g), Num(2), Num(1)});  // precise
  EXPECT_EQ(Real("mp_grid_get_cell", {Num(g), Num(2), Num(5)}), 0);
  ASSERT_EQ(FindPath(g, 5, 5, 35, 5, false), 1);
  bool viaGap = false;
  for (auto [x, y] : Points()) viaGap |= x == 25 && y == 55;
  EXPECT_TRUE(viaGap);
}

TEST_F(MpGrid, CopiesIntoAndFromDsGrids) {
  const int32_t g = Grid(3, 2);
  Call("mp_grid_add_cell", {Num(g), Num(2), Num(1)});
  // The grids are made in the containers' own table, as ds_grid_create makes them.
  const auto made = [](int32_t w, int32_t h) {
    const int32_t index = Ds_GridTable().AllocIndex();
    Ds_GridTable().slots[index] = new CDS_Array2D(w, h);
    return index;
  };
  const int32_t ds = made(3, 2);
  const int32_t small = made(2, 2);
  EXPECT_EQ(Call("mp_grid_to_ds_grid", {Num(g), Num(ds)}).error, "");
  EXPECT_EQ(Ds_GridTable().Get(ds)->Cell(2, 1)->real, -1);
  EXPECT_EQ(Ds_GridTable().Get(ds)->Cell(0, 1)->real, 0);
  EXPECT_EQ(Call("mp_grid_to_ds_grid", {Num(g), Num(small)}).error,
            "Error, grid sizes do not match (mp_grid_to_ds_grid) ");
  EXPECT_EQ(Call("mp_grid_to_ds_grid", {Num(g), Num(99)}).error, "Invalid source or destination grid");
  EXPECT_EQ(Call("mp_grid_to_ds_grid", {Num(7), Num(ds)}).error, "Invalid source or destination grid");
  for (const int32_t index : {ds, small}) {
    delete Ds_GridTable().slots[index];
    Ds_GridTable().slots[index] = nullptr;
  }
}

}  // namespace bw::motion_grid_test

// The grid container: cell operations, overlapping region copies, statistics with their warnings,
// scan order, resizing, the column sort, and the grid built-ins' checks.
#include "runner/builtins/ds_grid_builtins.h"
#include "runner/ds/ds_grid.h"

#include <limits>
#include <string>

#include "tests/fixtures/runner/builtins/ds_test_support.h"
#include "runner/instance/motion_grid.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/rvalue_convert.h"

namespace bw::ds_grid_test {

using namespace ds_testing;

class DsGrid : public DsTest {};

// Fills row 0 from the left, so the grid must be at least as wide as the list. The values are
// plain numbers and need no release.
void Row(CDS_Array2D& g, std::initializer_list<double> values) {
  int x = 0;
  for (double v : values) {
    const RValue r = Num(v);
    g.StoreAt(x++, 0, &r);
  }
}

TEST_F(DsGrid, AddAndMultiplyCombineByKind) {
  // Mixed kinds are the cases to watch. Adding a number to text replaces it ("a" and 2 give 2),
  // adding text to a number leaves the text (3 and "a" give "a"), and multiplying a number by text
  // changes nothing (3 stays 3).
  const struct {
    const char* cell;  // null: the number
    double cellNumber;
    const char* value;
    double valueNumber;
    int op;
    const char* wantText;
    double wantNumber;
  } cases[] = {
      {"a", 0, "b", 0, 2, "ab", 0}, {nullptr, 3, nullptr, 2, 2, nullptr, 5},
      {"a", 0, nullptr, 2, 2, nullptr, 2}, {nullptr, 3, "a", 0, 2, "a", 0},
      {nullptr, 3, "a", 0, 3, nullptr, 3}, {nullptr, 3, nullptr, 2, 3, nullptr, 6},
  };
  for (const auto& c : cases) {
    RValue cell = c.cell ? Str(c.cell) : Num(c.cellNumber);
    RValue value = c.value ? Str(c.value) : Num(c.valueNumber);
    DsGrid_ApplyOp(c.op, &cell, &value);
    if (c.wantText) EXPECT_EQ(Text(cell), c.wantText);
    else EXPECT_EQ(cell.real, c.wantNumber);
    // The operand is released apart from the cell, because the op leaves it with its own
    // reference.
    RValue_ReleaseIfRef(&cell);
    RValue_ReleaseIfRef(&value);
  }
}

TEST_F(DsGrid, GridRegionOntoItselfDoesNotSmear) {
  CDS_Array2D g(4, 1);
  Row(g, {1, 2, 3, 0});
  // Columns 0 to 2 go to column 1 of the same grid. A plain left-to-right copy would read cells it
  // had just written and give 1, 1, 1, 1.
  g.ApplyGridRegion(1, &g, 0, 0, 2, 0, 1, 0);
  const double want[] = {1, 1, 2, 3};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(g.Cell(x, 0)->real, want[x]) << x;
  // A negative destination skips the source's first columns.
  CDS_Array2D h(4, 1);
  Row(h, {5, 6, 7, 8});
  CDS_Array2D d(4, 1);
  // With the destination at -1, source column 1 (6) lands in column 0 and column 3 (8) in column
  // 2. Nothing reaches column 3, which keeps the 0 of a new grid.
  d.ApplyGridRegion(1, &h, 0, 0, 3, 0, -1, 0);
  EXPECT_EQ(d.Cell(0, 0)->real, 6);
  EXPECT_EQ(d.Cell(2, 0)->real, 8);
  EXPECT_EQ(d.Cell(3, 0)->real, 0);
}

TEST_F(DsGrid, StatisticsWarnAboutMixedCellsAndKeepTheFirstBest) {
  CDS_Array2D g(3, 1);
  Row(g, {5, 0, 5});
  RValue seven = Str("7");
  g.StoreAt(1, 0, &seven);
  RValue r = Undef();
  // The text "7" counts as 7 and beats both fives, and the result is the text of that cell. The
  // mixed kinds bring the warning.
  g.RegionMax(&r, 0, 0, 2, 0);
  EXPECT_EQ(g_mainConsole, "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n");
  EXPECT_EQ(Text(r), "7");
  g_mainConsole.clear();
  // Centre (1, 0) with radius 1 reaches all three cells, so the disk also holds both kinds, and
  // the warning names the disk built-in.
  g.DiskMin(&r, 1, 0, 1);
  EXPECT_EQ(g_mainConsole,
            "Warning:: ds_grid_get_disk_min called on grid with mix of strings and numerical values\n");
  g_mainConsole.clear();
  DsGrid_SelectAccessors(false);
  // The same mixed cells are read again, now with checks off, and must print nothing.
  g.RegionMin(&r, 0, 0, 2, 0);
  EXPECT_EQ(g_mainConsole, "");
  RValue_ReleaseIfRef(&r);

  CDS_Array2D m(3, 1);
  Row(m, {2, 0, 4});
  RValue x = Str("x");
  m.StoreAt(1, 0, &x);
  RValue mean = Undef();
  // Text that is no number is left out of the count as well as the sum: (2 + 4) / 2 is 3, where
  // counting "x" as 0 would give 2.
  m.RegionMean(&mean, 0, 0, 2, 0);
  EXPECT_EQ(mean.real, 3);
  RValue three = Str("3");
  m.StoreAt(1, 0, &three);
  // Numeric text does take part: 2 + "3" is 5.
  m.RegionSum(&mean, 0, 0, 1, 0);
  EXPECT_EQ(mean.real, 5);
  RValue empty = Undef();
  // No cell of the 3 by 1 grid lies in this region, so the result must stay undefined.
  m.RegionMax(&empty, 10, 10, 20, 20);
  EXPECT_EQ(empty.Kind(), KIND_UNDEFINED);
  RValue_ReleaseIfRef(&x);
  RValue_ReleaseIfRef(&three);
  RValue_ReleaseIfRef(&seven);
}

TEST_F(DsGrid, ValueSearchScansColumnsFirst) {
  CDS_Array2D g(3, 6);
  const RValue v = Num(9);
  // The two matches tell the scan orders apart: going down the columns meets (1, 5) first, going
  // along the rows would meet (2, 0) first.
  g.StoreAt(2, 0, &v);
  g.StoreAt(1, 5, &v);
  RValue r = Undef();
  g.RegionValueX(&r, 0, 0, 2, 5, &v);
  EXPECT_EQ(r.real, 1);
  g.RegionValueY(&r, 0, 0, 2, 5, &v);
  EXPECT_EQ(r.real, 5);
  const RValue absent = Num(4);
  g.RegionValueX(&r, 0, 0, 2, 5, &absent);
  EXPECT_EQ(r.real, -1);
  // A radius of 0.5 covers just the centre cell, which holds the value.
  g.DiskValueExists(&r, 2, 0, 0.5, &v);
  EXPECT_EQ(r.real, 1);
}

TEST_F(DsGrid, ResizeKeepsTheOverlapAndSortReordersRows) {
  CDS_Array2D g(3, 3);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) {
      // The number encodes its own position, so a moved cell can be recognised: (1, 2) holds 10 +
      // 2 + 1 = 13.
      const RValue v = Num(10 * x + y + 1);
      g.StoreAt(x, y, &v);
    }
  // Drops column 2 and adds row 3, whose cells start as 0.
  g.Resize(2, 4);
  EXPECT_EQ(g.Cell(1, 2)->real, 13);
  EXPECT_EQ(g.Cell(0, 3)->real, 0);
  // Sorts on column 1, largest first. The 13 moves from row 2 to row 0 and must bring its
  // neighbour in column 0, the 3, along.
  g.SortByColumn(1, -1);
  EXPECT_EQ(g.Cell(1, 0)->real, 13);
  EXPECT_EQ(g.Cell(0, 0)->real, 3);  // whole rows move
  g.Reset(0, 4);
  EXPECT_EQ(g.Width(), 0);
}

TEST_F(DsGrid, BuiltinsCheckSizesCellsAndHandles) {
  auto bad = Invoke(ds_grid_create, {Num(-1), Num(5)});
  EXPECT_EQ(bad.error, "ds_grid_create :: invalid ds_grid size (-1, 5)");
  // A grid without columns is still a real grid. It takes index 0, as the failed create used none,
  // which is why the message below speaks of Grid 1.
  RValue g = Invoke(ds_grid_create, {Num(0), Num(5)}).value;
  EXPECT_EQ(g.Kind(), KIND_REF);
  RValue g2 = Invoke(ds_grid_create, {Num(2), Num(2)}).value;
  auto out = Invoke(ds_grid_get, {g2, Num(2), Num(0)});
  EXPECT_EQ(out.value.Kind(), KIND_UNDEFINED);
  EXPECT_EQ(g_mainConsole, "Grid 1, index out of bounds reading [2,0] - size is [2,2]\n");
  EXPECT_EQ(Invoke(ds_grid_set_post, {g2, Num(1), Num(1), Num(5)}).value.real, 0);
  EXPECT_EQ(Invoke(ds_grid_set_pre, {g2, Num(1), Num(1), Num(6)}).value.real, 6);
  // The region misses the 2 by 2 grid entirely: a sum has 0 to give, a maximum has nothing.
  EXPECT_EQ(Invoke(ds_grid_get_sum, {g2, Num(5), Num(5), Num(9), Num(9)}).value.real, 0);
  EXPECT_EQ(Invoke(ds_grid_get_max, {g2, Num(5), Num(5), Num(9), Num(9)}).value.Kind(), KIND_UNDEFINED);
  Invoke(ds_grid_destroy, {g2});
  RValue result = Undef();
  try {
    // Index 1 was freed just above, so the checked direct read must throw; reaching the next line
    // is the failure.
    Direct_ds_grid_get(&result, 1, 0, 0);
    ADD_FAILURE();
  } catch (const VxBWSException& e) {
    EXPECT_EQ(testing_io::ThrownMessage(e.Value()), "Data structure with index does not exist.");
  }
  EXPECT_NE(Invoke(ds_grid_destroy, {g2}).error.find("invalid reference to (ds_grid)"), std::string::npos);
}

// Blocks where the cell value is above 1; records the (x, y) order of the calls.
std::string g_visits;
RValue& AboveOne(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  g_visits += std::to_string(RValue_ToInt32(args[1])) + std::to_string(RValue_ToInt32(args[2])) + " ";
  // The argument count is part of the answer: a call with anything but value, x and y would block
  // no cell.
  RValue_InitReal(&result, argc == 3 && RValue_ToReal(args[0]) > 1 ? 1 : 0);
  return result;
}

TEST_F(DsGrid, ToMotionGridBlocksNonZeroCellsOrWhereTheFunctionSays) {
  MotionGrid_FreeAll();
  const RValue g = Invoke(ds_grid_create, {Num(3), Num(2)}).value;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  int x = 0;
  // Laid out along the rows: 0, 2, NaN, then "0", -0.0, 1. NaN has to count as non-zero, while the
  // text "0" and negative zero count as zero.
  for (const RValue& v : {Num(0), Num(2), Num(nan), Str("0"), Num(-0.0), Num(1)}) {
    Invoke(ds_grid_set, {g, Num(x % 3), Num(x / 3), v});
    ++x;
  }
  const int32_t mp = Instance_MotionGridCreate(0, 0, 3, 2, 32, 32);
  CGrid* grid = Instance_MotionGridGet(mp);
  // Blocked beforehand to show that the fill also clears: the source cell is 0, so this one must
  // go back to 0.
  grid->Set(0, 0, -1);
  EXPECT_EQ(Invoke(ds_grid_to_mp_grid, {g, Num(mp)}).error, "");
  const int expected[3][2] = {{0, 0}, {-1, 0}, {-1, -1}};  // [column][row]
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r) EXPECT_EQ(grid->Get(c, r), expected[c][r]) << c << "," << r;

  RValue fn;
  fn.flags = 0;
  Method_CreateFromRoutine(&fn, AboveOne, nullptr);
  g_visits.clear();
  EXPECT_EQ(Invoke(ds_grid_to_mp_grid, {g, Num(mp), fn}).error, "");
  // Each pair is x then y, so row 0 is visited in full before row 1. Only the 2 at (1, 0) is above
  // 1; 1 is not, and a comparison with NaN is false.
  EXPECT_EQ(g_visits, "00 10 20 01 11 21 ");
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r) EXPECT_EQ(grid->Get(c, r), c == 1 && r == 0 ? -1 : 0) << c << "," << r;

  // Bad handles and differing sizes change nothing.
  const int32_t other = Instance_MotionGridCreate(0, 0, 3, 3, 32, 32);
  // A marker in a 3 by 3 grid that cannot take the 3 by 2 source; it must survive the refused
  // fill.
  Instance_MotionGridGet(other)->Set(1, 1, -1);
  EXPECT_EQ(Invoke(ds_grid_to_mp_grid, {g, Num(other)}).error, "ds_grid_to_mp_grid :: Error, grid sizes do not match");
  EXPECT_EQ(Instance_MotionGridGet(other)->Get(1, 1), -1);
  for (double bad : {-1.0, 5.0}) {
    EXPECT_EQ(Invoke(ds_grid_to_mp_grid, {g, Num(bad)}).error, "ds_grid_to_mp_grid :: Invalid source or destination grid");
    EXPECT_EQ(Invoke(ds_grid_to_mp_grid, {Num(bad), Num(mp)}).error,
              "ds_grid_to_mp_grid :: Invalid source or destination grid");
  }
  // A handle that was valid a moment ago must now fail like one that never existed.
  Instance_MotionGridDestroy(mp);
  EXPECT_EQ(Invoke(ds_grid_to_mp_grid, {g, Num(mp)}).error, "ds_grid_to_mp_grid :: Invalid source or destination grid");
  MotionGrid_FreeAll();
}

// Destroys or shrinks the source ds_grid from inside the fill, then blocks the cell.
RValue g_victim;
bool g_shrink = false;
RValue& ChangeSource(CInstance*, CInstance*, RValue& result, int, RValue**) {
  if (g_shrink) Invoke(ds_grid_resize, {g_victim, Num(1), Num(1)});
  else Invoke(ds_grid_destroy, {g_victim});
  // Answers 1 even though the source is already changed, so the test can see that the cell being
  // asked about is still blocked.
  RValue_InitReal(&result, 1);
  return result;
}

TEST_F(DsGrid, ToMotionGridStopsWhenTheFunctionChangesTheSource) {
  MotionGrid_FreeAll();
  RValue fn;
  fn.flags = 0;
  Method_CreateFromRoutine(&fn, ChangeSource, nullptr);
  for (bool shrink : {false, true}) {
    g_shrink = shrink;
    g_victim = Invoke(ds_grid_create, {Num(4), Num(4)}).value;
    const int32_t mp = Instance_MotionGridCreate(0, 0, 4, 4, 8, 8);
    EXPECT_EQ(Invoke(ds_grid_to_mp_grid, {g_victim, Num(mp), fn}).error, "");
    // The first call's answer is kept, then the fill stops: (1, 0) stays 0, although the function
    // would have blocked it too.
    EXPECT_EQ(Instance_MotionGridGet(mp)->Get(0, 0), -1);
    EXPECT_EQ(Instance_MotionGridGet(mp)->Get(1, 0), 0);
    // In the other round the function has already destroyed the source.
    if (shrink) Invoke(ds_grid_destroy, {g_victim});
  }
  MotionGrid_FreeAll();
}

}  // namespace bw::ds_grid_test

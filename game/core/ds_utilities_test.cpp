// The data-structure scripts on real grids, lists and arrays, called through the runtime.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/core/routine.h"
#include "tests/fixtures/game/game_test_world.h"

namespace bw::game::ds_utilities_test {

// These tests run the data-structure scripts through one shared routine frame and check the
// results with the runner's own built-ins. Most of them walk a table of cases: build a grid or
// list, call the script, read the contents back and compare them with the expected rows or
// numbers. Sequences are checked as a list and as an array against the same expectation.
BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_destroy);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(ds_grid_get);
BW_FUNCTION(ds_grid_width);
BW_FUNCTION(ds_grid_height);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(array_length);
BW_FUNCTION(random_set_seed);
BW_FUNCTION(ds_grid_delete_row);
BW_FUNCTION(ds_list_finddelete);
BW_FUNCTION(ds_list_finddelete_all);
BW_FUNCTION(ds_list_create_sequence);
BW_FUNCTION(ds_list_create_sequence_shuffled);
BW_FUNCTION(array_create_sequence);
BW_FUNCTION(array_create_sequence_shuffled);

class DataStructureScripts : public test::GameWorld {
 protected:
  void SetUp() override { ASSERT_TRUE(Load({})); }

  // Copies a list into a vector so that whole lists compare with one `==`. Every element becomes a
  // double, so a difference of kind does not show here.
  std::vector<double> Items(const Value& list) {
    std::vector<double> out;
    const int n = f.Call(ds_list_size, list).Int();
    for (int i = 0; i < n; ++i) out.push_back(f.Call(ds_list_find_value, list, i).Real());
    return out;
  }

  RoutineFrame f{nullptr, nullptr, "test"};
};

TEST_F(DataStructureScripts, GridDeleteRowMovesTheRowsBelowUpAndDropsOne) {
  struct Case {
    int height, row;
    std::vector<int> rowsLeft;  // the original rows, top to bottom, that the grid holds after
  };
  // For height 4 and row 1, rows 2 to 3 are copied onto rows 1 to 2, giving 0, 2, 3, 3, and the
  // resize to height 3 drops the spare last row.
  const Case cases[] = {
      {4, 1, {0, 2, 3}},
      {4, 3, {0, 1, 2}},  // the last row: only the shrink
      {4, 4, {0, 1, 2}},  // at the height: nothing to copy, the last row goes
      {4, 9, {0, 1, 2}},  // past the height
      {1, 0, {}},         // one row: the width stays, no rows
      {0, 0, {}},
  };
  for (const Case& c : cases) {
    const Value grid = f.Call(ds_grid_create, 3, c.height);
    // With x below 3, the value y * 10 + x tells which original row and column a cell came from:
    // 21 is column 1 of row 2.
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < 3; ++x) f.Call(ds_grid_set, grid, x, y, y * 10 + x);
    f.Call(ds_grid_delete_row, grid, c.row);
    EXPECT_EQ(f.Call(ds_grid_width, grid).Int(), 3) << c.height << " " << c.row;
    // This has to stop the test on a mismatch, because the loop below reads as many rows as are
    // expected.
    ASSERT_EQ(f.Call(ds_grid_height, grid).Int(), int(c.rowsLeft.size())) << c.height << " " << c.row;
    for (int y = 0; y < int(c.rowsLeft.size()); ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(f.Call(ds_grid_get, grid, x, y).Int(), c.rowsLeft[y] * 10 + x) << c.height << " " << c.row;
    f.Call(ds_grid_destroy, grid);
  }
}

// Row -1 makes the copy start at row 0 and aim at row -1. Only the height is checked: the grid
// still shrinks by one, from 3 to 2.
TEST_F(DataStructureScripts, GridDeleteRowWithANegativeRowStaysInsideTheGrid) {
  const Value grid = f.Call(ds_grid_create, 2, 3);
  f.Call(ds_grid_delete_row, grid, -1);
  EXPECT_EQ(f.Call(ds_grid_height, grid).Int(), 2);
  f.Call(ds_grid_destroy, grid);
}

TEST_F(DataStructureScripts, FindDeleteRemovesTheFirstMatchAndFindDeleteAllEveryMatch) {
  struct Case {
    FunctionName* script;
    std::vector<double> before;
    double value;
    std::vector<double> after;
  };
  // Deleting every 5 from 5, 7, 5, 5 removes position 0, then position 1 twice, because the search
  // starts afresh after each deletion. Looking for 9 finds nothing and leaves the list alone.
  const Case cases[] = {
      {&ds_list_finddelete, {5, 7, 5}, 5, {7, 5}},
      {&ds_list_finddelete, {5, 7, 5}, 9, {5, 7, 5}},
      {&ds_list_finddelete_all, {5, 7, 5, 5}, 5, {7}},
      {&ds_list_finddelete_all, {}, 5, {}},
  };
  for (const Case& c : cases) {
    const Value list = f.Call(ds_list_create);
    for (double v : c.before) f.Call(ds_list_add, list, v);
    f.Call(*c.script, list, c.value);
    EXPECT_EQ(Items(list), c.after) << c.script->Name() << " " << c.value;
    f.Call(ds_list_destroy, list);
  }
}

TEST_F(DataStructureScripts, SequencesCountFromFromUpToTo) {
  struct Case {
    Value from, to;
    std::vector<double> expected;
  };
  // From 0.5 to 3 the count stops at 2.5, since 3.5 is past the end; the array is asked for 3.5
  // elements and must have 3. From 6 down to 3 the requested size is -2, and the result must be
  // empty.
  const Case cases[] = {
      {Value(3), Value(6), {3, 4, 5, 6}}, {Value(6), Value(3), {}},         {Value(2), Value(2), {2}},
      {Value(0.5), Value(3), {0.5, 1.5, 2.5}}, {Value(0), Value(9), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    const Value list = f.Call(ds_list_create_sequence, c.from, c.to);
    EXPECT_EQ(Items(list), c.expected) << c.from.Real() << ".." << c.to.Real();
    f.Call(ds_list_destroy, list);
    const Value array = f.Call(array_create_sequence, c.from, c.to);
    EXPECT_EQ(f.Call(array_length, array).Int(), int(c.expected.size())) << c.from.Real() << ".." << c.to.Real();
    std::vector<double> elements;
    for (int i = 0; i < int(c.expected.size()); ++i) elements.push_back(array[i].Real());
    EXPECT_EQ(elements, c.expected) << c.from.Real() << ".." << c.to.Real();
  }
}

TEST_F(DataStructureScripts, ListSequenceKeepsTheKindOfFromAndEndsOnAMissingTo) {
  // The third element is reached by incrementing the int64 start value twice, so its kind shows
  // whether the increment keeps the kind.
  const Value ints = f.Call(ds_list_create_sequence, int64_t{1}, 3);
  ASSERT_EQ(f.Call(ds_list_size, ints).Int(), 3);
  EXPECT_EQ(f.Call(ds_list_find_value, ints, 2).Kind(), KIND_INT64);
  // Without a second argument the comparison with the end fails at once, so the script still
  // returns a list, with nothing in it.
  const Value empty = f.Call(ds_list_create_sequence, 1);
  EXPECT_GE(empty.Real(), 0) << "a new list";
  EXPECT_EQ(f.Call(ds_list_size, empty).Int(), 0);
}

TEST_F(DataStructureScripts, ShuffledSequencesHoldEachNumberOnce) {
  // A fixed seed makes the shuffled orders repeatable, so the checks for a changed order do not
  // depend on chance from run to run.
  f.Call(random_set_seed, 7);
  const Value list = f.Call(ds_list_create_sequence_shuffled, 1, 20);
  std::vector<double> items = Items(list);
  const Value array = f.Call(array_create_sequence_shuffled, 1, 20);
  std::vector<double> elements;
  for (int i = 0; i < f.Call(array_length, array).Int(); ++i) elements.push_back(array[i].Real());
  std::vector<double> expected;
  for (int i = 1; i <= 20; ++i) expected.push_back(i);
  // The order must be checked before the sorting below, which destroys it.
  EXPECT_NE(items, expected) << "shuffled";
  EXPECT_NE(elements, expected) << "shuffled";
  // Once sorted, a lost or doubled number shows as a difference from 1 to 20.
  std::sort(items.begin(), items.end());
  std::sort(elements.begin(), elements.end());
  EXPECT_EQ(items, expected);
  EXPECT_EQ(elements, expected);
}

}  // namespace bw::game::ds_utilities_test

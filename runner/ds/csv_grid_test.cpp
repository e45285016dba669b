// load_csv's file reading: the save area first, then the bundle, into a real grid of strings.
#include "runner/ds/csv_grid.h"

#include <gtest/gtest.h>

#include <string>

#include "runner/ds/ds_grid.h"
#include "runner/ds/ds_tables.h"
#include "runner/value/heap/string_values.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "tests/fixtures/runner/io/io_files_test_support.h"

namespace bw {
namespace {

class CsvFile : public testing_io::GameFolders {
 protected:
  static int32_t Load(const char* name) { return CSV_LoadToGrid(name); }
  // The text put in a cell; null for a cell left at its default (the real 0) or outside.
  static const char* Cell(int32_t grid, int32_t x, int32_t y) {
    const CDS_Array2D* g = Ds_GridTable().Get(grid);
    if (g == nullptr || !g->Contains(x, y)) return nullptr;
    const RValue* v = g->Cell(x, y);
    return v->Kind() == KIND_STRING ? Value_StringText(v) : nullptr;
  }
};

TEST_F(CsvFile, LoadsIntoAGridFromSaveAreaThenBundle) {
  Write(game_ + "t.csv", "a,b\n1,2,3\nonly\n");
  const int32_t g = Load("t.csv");
  ASSERT_GE(g, 0);
  EXPECT_EQ(Ds_GridTable().Get(g)->Width(), 2);
  EXPECT_EQ(Ds_GridTable().Get(g)->Height(), 3);
  EXPECT_STREQ(Cell(g, 1, 0), "b");
  EXPECT_STREQ(Cell(g, 1, 1), "2");
  EXPECT_EQ(Cell(g, 2, 1), nullptr);  // beyond the width: dropped
  EXPECT_EQ(Cell(g, 1, 2), nullptr);  // short line keeps the default
  Write(save_ + "t.csv", "s\n");
  EXPECT_STREQ(Cell(Load("t.csv"), 0, 0), "s");
  EXPECT_EQ(Load("missing.csv"), -1);
  Write(game_ + "empty.csv", "\n\n");
  EXPECT_EQ(Load("empty.csv"), -1);
  EXPECT_EQ(testing_io::Call(load_csv, {testing_io::Num(3)}).error,
            "load_csv - parameter should be a filename");
  EXPECT_EQ(testing_io::Call(load_csv, {testing_io::Str("missing.csv")}).real(), -1);
}

}  // namespace
}  // namespace bw

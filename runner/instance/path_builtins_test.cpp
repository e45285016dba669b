#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/instance/path_builtins.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/base/path_asset.h"

namespace bw::path_builtins_test {

using testing_io::Call;
using testing_io::Num;
using testing_io::Str;

class PathBuiltins : public ::testing::Test {
 protected:
  void SetUp() override { Path_FreeAll(); }
  void TearDown() override { Path_FreeAll(); }

  // A new open path through the built-ins, with straight segments between the given points.
  static int32_t NewPath(std::initializer_list<PathAsset::Point> points) {
    RValue ref = Call(F_path_add, {}).value;
    const int32_t p = Value_RefIndex(ref.i64);
    Call(F_path_set_closed, {Num(p), Num(0)});
    for (const auto& pt : points) Call(F_path_add_point, {Num(p), Num(pt.x), Num(pt.y), Num(pt.speed)});
    return p;
  }
  static double Get(BuiltinRoutine fn, int32_t p, double arg) {
    return Call(fn, {Num(p), Num(arg)}).real();
  }
  static double Get(BuiltinRoutine fn, int32_t p) { return Call(fn, {Num(p)}).real(); }
};

TEST_F(PathBuiltins, AddGivesAReferenceAndDuplicateAPlainNumber) {
  const auto added = Call(F_path_add, {});
  EXPECT_EQ(added.value.kind, KIND_REF);
  EXPECT_EQ(Value_RefTypeCode(added.value.i64), 0x1000004u);
  EXPECT_EQ(Value_RefIndex(added.value.i64), 0);
  Call(F_path_add_point, {Num(0), Num(5), Num(6), Num(100)});

  const auto dup = Call(F_path_duplicate, {Num(0)});
  EXPECT_EQ(dup.value.kind, KIND_REAL);
  EXPECT_EQ(dup.real(), 1);
  EXPECT_EQ(Call(F_path_get_name, {Num(1)}).text(), "__newpath1");
  EXPECT_EQ(Get(F_path_get_point_x, 1, 0), 5);
  EXPECT_EQ(Call(F_path_exists, {Num(1)}).real(), 1);
}

// A new path is straight and closed, at precision 4, until a script says otherwise.
TEST_F(PathBuiltins, NewPathsAreClosedStraightPathsOfPrecisionFour) {
  const int32_t p = Value_RefIndex(Call(F_path_add, {}).value.i64);
  EXPECT_EQ(Get(F_path_get_closed, p), 1);
  EXPECT_EQ(Get(F_path_get_kind, p), 0);
  EXPECT_EQ(Get(F_path_get_precision, p), 4);
  Call(F_path_add_point, {Num(p), Num(0), Num(0), Num(100)});
  Call(F_path_add_point, {Num(p), Num(100), Num(0), Num(100)});
  EXPECT_FLOAT_EQ(Get(F_path_get_length, p), 200);  // out and back
}

TEST_F(PathBuiltins, MissingPathsGiveTheirFailureValuesAndStrictReadsReport) {
  NewPath({});
  // Silent and unranged reads report nothing.
  EXPECT_EQ(Call(F_path_exists, {Num(42)}).real(), 0);
  const auto name = Call(F_path_get_name, {Num(42)});
  EXPECT_EQ(name.text(), "<undefined>");
  EXPECT_EQ(name.error, "");
  // A strict read reports the bad index.
  EXPECT_EQ(Call(F_path_get_length, {Num(42)}).error,
            "Unknown Function argument 1 invalid reference to (path) - requested 42 max is 1");
  // While reporting is suppressed the getters answer with their failure values.
  ErrorSuppressionScope quiet;
  EXPECT_EQ(Get(F_path_get_length, 42), -1);
  EXPECT_EQ(Get(F_path_get_kind, 42), -1);
  EXPECT_EQ(Get(F_path_get_closed, 42), 0);
  EXPECT_EQ(Get(F_path_get_precision, 42), -1);
  EXPECT_EQ(Get(F_path_get_number, 42), -1);
  EXPECT_EQ(Get(F_path_get_point_x, 42, 0), -1);
  EXPECT_EQ(Get(F_path_get_x, 42, 0.5), -1);
}

TEST_F(PathBuiltins, PositionsFollowTheLengthOfTheStraightPath) {
  const int32_t p = NewPath({{0, 0, 100}, {100, 0, 100}, {100, 100, 50}});
  EXPECT_FLOAT_EQ(Get(F_path_get_length, p), 200);
  EXPECT_FLOAT_EQ(Get(F_path_get_x, p, 0.75), 100);
  EXPECT_FLOAT_EQ(Get(F_path_get_y, p, 0.75), 50);
  EXPECT_FLOAT_EQ(Get(F_path_get_speed, p, 0.75), 75);
  EXPECT_FLOAT_EQ(Get(F_path_get_x, p, 0.25), 50);
  // Positions outside 0..1 are clamped: 2 is the end point.
  EXPECT_FLOAT_EQ(Get(F_path_get_y, p, 2), 100);
  EXPECT_FLOAT_EQ(Get(F_path_get_x, p, -1), 0);
  // A point number outside the path gives the shared default point.
  EXPECT_EQ(Get(F_path_get_point_x, p, 99), 0);
  EXPECT_EQ(Get(F_path_get_point_speed, p, 99), 1);

  Call(F_path_set_closed, {Num(p), Num(1)});
  EXPECT_NEAR(Get(F_path_get_length, p), 200 + 100 * std::sqrt(2.0), 1e-3);
  EXPECT_EQ(Get(F_path_get_closed, p), 1);

  const int32_t empty = NewPath({});
  EXPECT_EQ(Get(F_path_get_speed, empty, 0.5), 100);
  EXPECT_EQ(Get(F_path_get_x, empty, 0.5), 0);
  EXPECT_EQ(Get(F_path_get_length, empty), 0);
}

TEST_F(PathBuiltins, SettingsAreClampedAndSmoothPathsRoundTheirCorners) {
  const int32_t p = NewPath({{0, 0, 100}, {100, 0, 100}, {100, 100, 100}});
  struct Case {
    BuiltinRoutine set, get;
    double value, stored;
  };
  for (const Case& c : {Case{F_path_set_precision, F_path_get_precision, 20, 8},
                        Case{F_path_set_precision, F_path_get_precision, -3, 0},
                        Case{F_path_set_kind, F_path_get_kind, 2, 0},
                        Case{F_path_set_kind, F_path_get_kind, 1, 1}}) {
    Call(c.set, {Num(p), Num(c.value)});
    EXPECT_EQ(Get(c.get, p), c.stored) << c.value;
  }
  // Smooth (kind 1 is set last): the corner is cut, so the path is shorter than its control
  // polygon, yet it still starts and ends at the end points.
  Call(F_path_set_precision, {Num(p), Num(4)});
  const double smooth = Get(F_path_get_length, p);
  EXPECT_LT(smooth, 199);
  EXPECT_GT(smooth, 100 * std::sqrt(2.0));
  EXPECT_FLOAT_EQ(Get(F_path_get_x, p, 0), 0);
  EXPECT_FLOAT_EQ(Get(F_path_get_y, p, 1), 100);
  EXPECT_FLOAT_EQ(Get(F_path_get_x, p, 1), 100);
}

TEST_F(PathBuiltins, PointEditsAndTransforms) {
  const int32_t p = NewPath({{0, 0, 100}, {10, 0, 100}, {10, 20, 100}});
  Call(F_path_insert_point, {Num(p), Num(3), Num(0), Num(20), Num(50)});  // at the count: appends
  Call(F_path_insert_point, {Num(p), Num(9), Num(1), Num(1), Num(1)});    // beyond: nothing
  EXPECT_EQ(Get(F_path_get_number, p), 4);
  EXPECT_EQ(Get(F_path_get_point_speed, p, 3), 50);
  Call(F_path_change_point, {Num(p), Num(1), Num(10), Num(0), Num(70)});
  Call(F_path_delete_point, {Num(p), Num(7)});  // outside: nothing
  EXPECT_EQ(Get(F_path_get_point_speed, p, 1), 70);

  Call(F_path_reverse, {Num(p)});
  EXPECT_EQ(Get(F_path_get_point_x, p, 0), 0);
  EXPECT_EQ(Get(F_path_get_point_y, p, 0), 20);
  // Points (0,20) (10,20) (10,0) (0,0); the box centre is (5,10).
  Call(F_path_rotate, {Num(p), Num(90)});  // x' = y, y' = -x about the centre
  EXPECT_NEAR(Get(F_path_get_point_x, p, 0), 15, 1e-4);
  EXPECT_NEAR(Get(F_path_get_point_y, p, 0), 15, 1e-4);
  Call(F_path_rotate, {Num(p), Num(-90)});
  Call(F_path_mirror, {Num(p)});
  EXPECT_NEAR(Get(F_path_get_point_x, p, 0), 10, 1e-4);
  Call(F_path_flip, {Num(p)});
  EXPECT_NEAR(Get(F_path_get_point_y, p, 0), 0, 1e-4);
  Call(F_path_rescale, {Num(p), Num(2), Num(1)});
  EXPECT_NEAR(Get(F_path_get_point_x, p, 0), 15, 1e-4);
  Call(F_path_shift, {Num(p), Num(1), Num(-1)});
  EXPECT_NEAR(Get(F_path_get_point_x, p, 0), 16, 1e-4);
  EXPECT_NEAR(Get(F_path_get_point_y, p, 0), -1, 1e-4);
  EXPECT_NEAR(Get(F_path_get_length, p), 20 + 20 + 20, 1e-3);  // widened to 20 × 20, three sides

  Call(F_path_clear_points, {Num(p)});
  EXPECT_EQ(Get(F_path_get_number, p), 0);
  EXPECT_EQ(Get(F_path_get_length, p), 0);
}

TEST_F(PathBuiltins, PointEditsReadTheirNumbersFromTheLastArgument) {
  const int32_t p = NewPath({});
  // x and y are both bad; y (argument 3) is read first.
  EXPECT_EQ(Call(F_path_add_point, {Num(p), Str("x"), Str("y"), Num(100)}).error,
            "Unknown Function argument 3 incorrect type (string) expecting a Number (VxGF)");
}

TEST_F(PathBuiltins, CopyAssignAppendAndDeleteAndTheirErrors) {
  const int32_t a = NewPath({{0, 0, 100}, {3, 4, 100}});
  const int32_t b = NewPath({{1, 1, 100}});
  Call(F_path_append, {Num(a), Num(a)});  // a path may be appended to itself
  EXPECT_EQ(Get(F_path_get_number, a), 4);

  EXPECT_EQ(Call(F_path_assign, {Num(b), Num(b)}).error, "ERROR: Can not assign a path to itself!");
  Call(F_path_assign, {Num(b), Num(a)});
  EXPECT_EQ(Get(F_path_get_number, b), 4);

  EXPECT_EQ(Call(F_path_delete, {Num(a)}).real(), 1);
  EXPECT_EQ(Call(F_path_exists, {Num(a)}).real(), 0);
  EXPECT_EQ(Call(F_path_get_name, {Num(a)}).text(), "<undefined>");
  // Appending a deleted path inside the table does nothing and reports nothing.
  EXPECT_EQ(Call(F_path_append, {Num(b), Num(a)}).error, "");
  EXPECT_EQ(Get(F_path_get_number, b), 4);
  // Assigning into the empty slot gives it a new path.
  EXPECT_EQ(Call(F_path_assign, {Num(a), Num(b)}).error, "");
  EXPECT_EQ(Get(F_path_get_number, a), 4);
  EXPECT_EQ(Call(F_path_delete, {Num(a)}).real(), 1);

  EXPECT_EQ(Call(F_path_append, {Num(a), Num(b)}).error, "Appending to non-existing path.");
  EXPECT_EQ(Call(F_path_assign, {Num(b), Num(a)}).error, "Error assigning a path.");
  EXPECT_EQ(Call(F_path_duplicate, {Num(a)}).error, "Trying to duplicate non-existing path.");
  EXPECT_EQ(Call(F_path_delete, {Num(a)}).error, "Trying to delete non-existing path.");
  ErrorSuppressionScope quiet;
  EXPECT_EQ(Call(F_path_duplicate, {Num(a)}).real(), 0);
  EXPECT_EQ(Call(F_path_delete, {Num(a)}).real(), 0);
  EXPECT_EQ(PathAsset_Count(), 2) << "failed calls add no slot";
}

}  // namespace bw::path_builtins_test

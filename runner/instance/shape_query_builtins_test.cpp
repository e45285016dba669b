// The shape tests and the distance built-ins: edges, corner order, degenerate shapes, and the
// distances between bounding boxes.

#include <gtest/gtest.h>

#include <vector>

#include "tests/fixtures/runner/instance/collision_world_test_support.h"
#include "tests/fixtures/runner/instance/game_family_test_support.h"
#include "runner/instance/instance_motion.h"

namespace bw::shape_query_builtins_test {

using testing_game::CallAs;
using testing_game::Real;
using testing_io::Num;

std::vector<RValue> Nums(std::initializer_list<double> v) {
  std::vector<RValue> out;
  for (double d : v) out.push_back(Num(d));
  return out;
}

TEST(ShapeTests, PointsInRectanglesCirclesAndTriangles) {
  struct Case {
    const char* name;
    std::initializer_list<double> args;
    double want;
  } cases[] = {
      {"point_in_rectangle", {5, 5, 0, 0, 10, 10}, 1},
      {"point_in_rectangle", {5, 5, 10, 10, 0, 0}, 0},  // corners not put in order
      {"point_in_rectangle", {10, 0, 0, 0, 10, 10}, 1},  // edges count
      {"point_in_rectangle", {10.5, 0, 0, 0, 10, 10}, 0},
      {"point_in_circle", {3, 4, 0, 0, 5}, 1},  // on the edge
      {"point_in_circle", {3, 4.01, 0, 0, 5}, 0},
      {"point_in_circle", {0, 0, 0, 0, -1}, 0},
      {"point_in_triangle", {0, 0, 0, 0, 10, 0, 0, 10}, 1},    // P1 itself
      {"point_in_triangle", {5, 0, 0, 0, 10, 0, 0, 10}, 1},    // on P1-P2
      {"point_in_triangle", {0, 5, 0, 0, 10, 0, 0, 10}, 1},    // on P1-P3
      {"point_in_triangle", {5, 5, 0, 0, 10, 0, 0, 10}, 0},    // midpoint of P2-P3
      {"point_in_triangle", {2, 2, 0, 0, 10, 0, 0, 10}, 1},
      {"point_in_triangle", {11, 1, 0, 0, 10, 0, 0, 10}, 0},
      {"point_in_triangle", {1, 1, 0, 0, 1, 1, 2, 2}, 0},      // degenerate: nothing inside
  };
  for (const Case& c : cases) EXPECT_EQ(Real(c.name, Nums(c.args)), c.want) << c.name;
}

TEST(ShapeTests, RectanglesAgainstRectanglesCirclesAndTriangles) {
  struct Case {
    const char* name;
    std::initializer_list<double> args;
    double want;
  } cases[] = {
      {"rectangle_in_rectangle", {0, 0, 10, 10, 0, 0, 10, 10}, 1},    // identical
      {"rectangle_in_rectangle", {10, 10, 2, 2, 0, 0, 20, 20}, 1},    // put in order first
      {"rectangle_in_rectangle", {10, 0, 20, 10, 0, 0, 10, 10}, 2},   // sharing an edge
      {"rectangle_in_rectangle", {5, 5, 15, 15, 0, 0, 10, 10}, 2},
      {"rectangle_in_rectangle", {11, 0, 20, 10, 0, 0, 10, 10}, 0},
      {"rectangle_in_rectangle", {-10, -10, 30, 30, 0, 0, 10, 10}, 2},  // destination inside source
      {"rectangle_in_circle", {-1, -1, 1, 1, 0, 0, 5}, 1},
      {"rectangle_in_circle", {-100, -100, 100, 100, 0, 0, 5}, 2},  // the circle inside
      {"rectangle_in_circle", {10, 10, 20, 20, 0, 0, 5}, 0},
      {"rectangle_in_circle", {4, -1, 10, 1, 0, 0, 5}, 2},
      {"rectangle_in_triangle", {1, 1, 2, 2, 0, 0, 10, 0, 0, 10}, 1},
      {"rectangle_in_triangle", {-100, -100, 100, 100, 0, 0, 10, 0, 0, 10}, 2},  // holds the triangle
      {"rectangle_in_triangle", {4, 4, 8, 8, 0, 0, 10, 0, 0, 10}, 2},  // some corners inside
      {"rectangle_in_triangle", {20, 20, 30, 30, 0, 0, 10, 0, 0, 10}, 0},
      {"rectangle_in_triangle", {6, 6, 9, 9, 0, 0, 10, 0, 0, 10}, 0},  // beyond the long edge
      {"rectangle_in_triangle", {-5, 2, 1, 3, 0, 0, 10, 0, 0, 10}, 2},  // one corner in
      {"rectangle_in_triangle", {10, -5, 20, 5, 0, 0, 10, 0, 0, 10}, 0},  // touching at a vertex
  };
  for (const Case& c : cases) {
    std::vector<RValue> args = Nums(c.args);
    EXPECT_EQ(Real(c.name, args), c.want) << c.name << " " << args[0].real << "," << args[1].real;
  }
}

class Distances : public instance_test::CollisionWorld {};

TEST_F(Distances, FromTheCallersBoxToPointsAndInstances) {
  Obj(1);
  Obj(2);
  CInstance* me = Add(100, 100, 1);  // box 100..110 (10 x 10 sprite)
  struct PointCase {
    double x, y, want;
  } points[] = {{105, 105, 0}, {110, 100, 0}, {90, 105, 10}, {113, 114, 5}, {120, 105, 10}};
  for (const PointCase& p : points)
    EXPECT_DOUBLE_EQ(CallAs(me, "distance_to_point", {Num(p.x), Num(p.y)}).real(), p.want) << p.x << "," << p.y;

  EXPECT_EQ(CallAs(me, "distance_to_object", {Num(2)}).real(), 1000000) << "no instance of the object";
  EXPECT_EQ(CallAs(me, "distance_to_object", {Num(1)}).real(), 1000000) << "only the caller";
  Add(150, 100, 2);  // gap 40 along x
  CInstance* near = Add(114, 114, 2);  // gaps 4 and 4
  EXPECT_FLOAT_EQ(static_cast<float>(CallAs(me, "distance_to_object", {Num(2)}).real()), std::sqrt(32.0f));
  bw::Instance_SetPosition(near, 105, 105);  // overlapping
  EXPECT_EQ(CallAs(me, "distance_to_object", {Num(2)}).real(), 0);
  near->instanceFlags |= INSTANCE_DEACTIVATED;
  EXPECT_EQ(CallAs(me, "distance_to_object", {Num(-3)}).real(), 40) << "deactivated instances are skipped";

  // Without an instance as self there is no box to measure from.
  EXPECT_EQ(CallAs(nullptr, "distance_to_point", {Num(0), Num(0)}).error, "current self is not an instance");
  EXPECT_EQ(CallAs(nullptr, "distance_to_object", {Num(2)}).error, "current self is not an instance");
}

}  // namespace bw::shape_query_builtins_test

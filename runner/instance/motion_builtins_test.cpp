#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runner/instance/collision_builtins.h"
#include "tests/fixtures/runner/instance/collision_world_test_support.h"
#include "runner/instance/instance_motion.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/script_array.h"

namespace bw::instance_test {
namespace {

using testing_io::Num;
using testing_io::Undef;

class MotionBuiltins : public CollisionWorld {
 protected:
  void SetUp() override {
    CollisionWorld::SetUp();
    int id;
    if (!Function_Find("motion_set", &id)) {
      Instance_CollisionBuiltinsRegister();
      Instance_MotionBuiltinsRegister();
    }
    Obj(1);
    Obj(2, OBJECT_SOLID);
  }
  void TearDown() override {
    RValue_ReleaseIfRef(&last_);
    CollisionWorld::TearDown();
  }
  // Calls the built-in; its result stays in last_ until the next call.
  const RValue& Call(const char* name, CInstance* self, std::vector<RValue> args) {
    int id = -1;
    EXPECT_TRUE(Function_Find(name, &id)) << name;
    const char* n;
    BuiltinRoutine routine = nullptr;
    int argc;
    Function_GetInfo(id, &n, &routine, &argc);
    RValue_ReleaseIfRef(&last_);
    Value_InitUndefined(&last_);
    routine(last_, self, nullptr, static_cast<int>(args.size()), args.data());
    return last_;
  }
  // The instance ids in an array result.
  static std::vector<int32_t> Ids(const RValue& v) {
    std::vector<int32_t> out;
    EXPECT_EQ(v.Kind(), static_cast<uint32_t>(KIND_ARRAY));
    if (v.Kind() != KIND_ARRAY) return out;
    for (int32_t i = 0; i < v.arr->length; ++i) {
      EXPECT_EQ(static_cast<uint32_t>(v.arr->elements[i].i64 >> 32), kHandleInstance);
      out.push_back(static_cast<int32_t>(v.arr->elements[i].i64 & 0xFFFFFFFF));
    }
    return out;
  }
  // A solid wall column at x, from y0 to y1.
  CInstance* Wall(float x, float y0, float y1) {
    CInstance* first = nullptr;
    for (float y = y0; y <= y1; y += 10) {
      CInstance* w = Add(x, y, 2);
      if (first == nullptr) first = w;
    }
    return first;
  }
  RValue last_{};
};

TEST_F(MotionBuiltins, MotionWithFrictionAndGravity) {
  CInstance* m = Add(100, 100, 1);
  Call("motion_set", m, {Num(0), Num(4)});
  EXPECT_FLOAT_EQ(m->hspeed, 4);
  Call("motion_add", m, {Num(90), Num(3)});
  EXPECT_FLOAT_EQ(m->vspeed, -3);
  EXPECT_FLOAT_EQ(m->speed, 5);
  m->friction = 1;
  m->gravity = 0.5f;
  m->gravityDirection = 270;
  // Each step: friction takes 1 off the speed along the motion, gravity adds 0.5 downwards,
  // then the instance moves by its speed.
  struct Step {
    float x, y;
  };
  float expectX = 100, expectY = 100, h = 4, v = -3;
  for (int step = 0; step < 3; ++step) {
    const float s = std::sqrt(h * h + v * v);
    const float k = (s - 1) / s;
    h *= k;
    v = v * k + 0.5f;
    expectX += h;
    expectY += v;
    Instance_StepMotion(m, 0);
    EXPECT_NEAR(m->x, expectX, 1e-3) << step;
    EXPECT_NEAR(m->y, expectY, 1e-3) << step;
  }
}

TEST_F(MotionBuiltins, WrapAroundTheRoom) {
  struct Case {
    float x, want;
  };
  CInstance* m = Add(0, 10, 1);
  for (const Case& c : {Case{-1, 639}, Case{641, 1}, Case{640, 640}, Case{0, 0}}) {
    bw::Instance_SetPosition(m, c.x, 10);
    Call("move_wrap", m, {Num(1), Num(0), Num(0)});
    EXPECT_EQ(m->x, c.want) << c.x;
    EXPECT_EQ(m->y, 10);
  }
}

TEST_F(MotionBuiltins, RandomPlacesLandOnTheGridOrNowhere) {
  CInstance* m = Add(5, 5, 1);
  for (int i = 0; i < 20; ++i) {
    Call("move_random", m, {Num(32), Num(32)});
    EXPECT_EQ(std::fmod(m->x, 32.0f), 0) << m->x;
    EXPECT_EQ(std::fmod(m->y, 32.0f), 0) << m->y;
    EXPECT_TRUE(m->x >= 0 && m->x <= 630 && m->y >= 0 && m->y <= 470);
  }
  // A room covered by one solid: no free place, the instance stays.
  room_.width = 20;
  room_.height = 20;
  CInstance* wall = Add(0, 0, 2);
  bw::Instance_SetImageXScale(wall, 3);
  bw::Instance_SetImageYScale(wall, 3);
  bw::Instance_SetPosition(m, 7, 7);
  Call("move_random", m, {Num(0), Num(0)});
  EXPECT_EQ(m->x, 7);
  EXPECT_EQ(m->y, 7);
}

TEST_F(MotionBuiltins, MoveAndCollideStepsAndSlides) {
  CInstance* m = Add(100, 100, 1);
  // Nothing to move, or already inside: an empty array and no move.
  EXPECT_TRUE(Ids(Call("move_and_collide", m, {Num(0), Num(0), Num(2)})).empty());
  EXPECT_EQ(m->x, 100);

  // Free path: iterations 4 over a length of 10 moves 2.5 per step.
  EXPECT_TRUE(Ids(Call("move_and_collide", m, {Num(10), Num(0), Num(2), Num(4)})).empty());
  EXPECT_FLOAT_EQ(m->x, 110);

  // A wall straight ahead: it stops before it, probes sideways, and lists the wall once.
  bw::Instance_SetPosition(m, 100, 100);
  CInstance* wall = Add(115, 60, 2);
  bw::Instance_SetImageYScale(wall, 10);  // one wall, 100 tall
  const std::vector<int32_t> met = Ids(Call("move_and_collide", m, {Num(20), Num(0), Num(2)}));
  ASSERT_EQ(met.size(), 1u) << "the piece ahead, once, though every probe met it";
  EXPECT_EQ(met[0], wall->id);
  EXPECT_LE(m->x + 10, 115.0f + 1e-3f) << "not inside the wall";

  CInstance* inside = Add(300, 300, 1);
  Add(305, 300, 2);
  EXPECT_TRUE(Ids(Call("move_and_collide", inside, {Num(10), Num(0), Num(2)})).empty());
  EXPECT_EQ(inside->x, 300);
}

TEST_F(MotionBuiltins, MoveAndCollideLimitsAndSlideVector) {
  CInstance* m = Add(100, 100, 1);
  Call("move_and_collide", m, {Num(10), Num(0), Num(2), Num(4), Num(0), Num(0), Num(3), Num(-1)});
  EXPECT_FLOAT_EQ(m->x, 103) << "at most 3 from the start on x";

  // A slide vector given, limits undefined: the probes slide down past a block ahead.
  bw::Instance_SetPosition(m, 100, 100);
  Add(112, 92, 2);
  Call("move_and_collide", m, {Num(8), Num(0), Num(2), Num(4), Num(0), Num(1), Undef(), Undef()});
  EXPECT_GT(m->y, 102) << "the slide vector points down";
  EXPECT_GT(m->x, 103);
}

TEST_F(MotionBuiltins, MoveCommandsThroughTheirBuiltins) {
  CInstance* m = Add(0, 0, 1);
  Wall(40, 0, 0);
  Call("move_contact_solid", m, {Num(0), Num(0)});
  EXPECT_FLOAT_EQ(m->x, 30);
  Call("move_snap", m, {Num(25), Num(0)});
  EXPECT_EQ(m->x, 25);
  Call("move_towards_point", m, {Num(25), Num(100), Num(2)});
  EXPECT_FLOAT_EQ(m->vspeed, 2);
  bw::Instance_SetPosition(m, 35, 0);
  Call("move_outside_all", m, {Num(180), Num(0)});
  EXPECT_FLOAT_EQ(m->x, 30);
}

}  // namespace
}  // namespace bw::instance_test

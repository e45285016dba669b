/*
 * Runs the physics built-ins by name through the function registry and checks them against the
 * Box2D bodies, instance positions and event records behind them. SetUp gives the room a world at
 * 0.1 metres per pixel, so script arguments and instance positions are in pixels while direct
 * access to a body is in metres: 10 pixels are 1 metre. A typical test adds objects, declares
 * collision partners, binds box fixtures, steps some frames and reads back what the step wrote to
 * the instances. Results pass through one shared value, last_, so a reference obtained from one
 * call must be read before the next.
 */
#include "runner/instance/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runner/base/colour.h"
#include "runner/draw/shapes.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/instance/physics_body.h"
#include "runner/instance/physics_builtins.h"
#include "runner/instance/physics_debug_render.h"
#include "runner/instance/physics_fixture.h"
#include "runner/instance/physics_joint.h"
#include "runner/instance/event_lists.h"
#include "tests/fixtures/runner/instance/event_test_support.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/vx_exception.h"
#include "runner/value/heap/vx_object.h"
#include "runner/value/heap/string_values.h"

namespace bw::event_test {
namespace {

constexpr int32_t kCollision = 4;

RValue Num(double v) {
  RValue r;
  RValue_InitReal(&r, v);
  return r;
}

class Physics : public EventWorld {
 protected:
  void SetUp() override {
    EventWorld::SetUp();
    int id;
    // Registers only when the name is not found yet, so a registry already filled by an earlier
    // test in the same process does not get a second set of entries.
    if (!Function_Find("physics_world_create", &id)) Instance_PhysicsBuiltinsRegister();
    caller_ = AddInstance(AddObject(0), 0, 0);
    Call("physics_world_create", {Num(0.1)});
    // The built-in stores the world in the room. This is a borrowed pointer, valid for as long as
    // the room keeps that world.
    world_ = room_->physicsWorld;
  }
  void TearDown() override {
    RValue_ReleaseIfRef(&last_);
    // Bodies go before the base teardown, while instances_ can still be walked.
    for (CInstance* inst : instances_) Instance_PhysicsBodyRelease(inst);
    EventWorld::TearDown();
  }
  // Calls the built-in as caller_ (or self); the result stays in last_.
  const RValue& Call(const char* name, std::vector<RValue> args, CInstance* self = nullptr) {
    int id = -1;
    // EXPECT rather than ASSERT, because ASSERT returns void and cannot be used in a function with
    // a result.
    EXPECT_TRUE(Function_Find(name, &id)) << name;
    const char* n;
    BuiltinRoutine routine = nullptr;
    int argc;
    Function_GetInfo(id, &n, &routine, &argc);
    // Frees the previous result, then presets undefined. A routine that writes no result therefore
    // reads as KIND_UNDEFINED, which the ray cast test uses to recognise a miss.
    RValue_ReleaseIfRef(&last_);
    Value_InitUndefined(&last_);
    routine(last_, self != nullptr ? self : caller_, nullptr, static_cast<int>(args.size()), args.data());
    return last_;
  }
  // Reads the number without checking the kind, so use it only for built-ins that return a real.
  double Real(const char* name, std::vector<RValue> args, CInstance* self = nullptr) {
    return Call(name, std::move(args), self).real;
  }
  // The text a call reports, "<none>" when it reports nothing.
  std::string Error(const char* name, std::vector<RValue> args, CInstance* self = nullptr) {
    try {
      Call(name, std::move(args), self);
    } catch (const VxBWSException& e) {
      // The thrown value may be a plain string or an object with a "message" member. Anything else
      // becomes "<reported>", so a test expecting an exact text fails instead of mistaking it for
      // no error. The text is copied into the returned string before the exception goes away.
      const RValue& v = e.Value();
      if (v.Kind() == KIND_STRING && v.str != nullptr) return v.str->text;
      if (v.Kind() == KIND_OBJECT && v.obj != nullptr)
        if (RValue* m = VxObjectBase::FindSlotByName(v.obj, "message"); m != nullptr && m->Kind() == KIND_STRING)
          return m->str->text;
      return "<reported>";
    }
    return "<none>";
  }
  // A box fixture of half extents (pixels) bound to inst; density 0 makes it static.
  int32_t Box(CInstance* inst, float hw, float hh, float density) {
    // Goes through a temporary fixture description: create, shape, density, bind, delete. Deleting
    // it at the end leaves the bound copy on the body. The returned id is the one the body gave
    // that copy, counted per body, and not the description's id.
    const double f = Real("physics_fixture_create", {});
    Call("physics_fixture_set_box_shape", {Num(f), Num(hw), Num(hh)});
    Call("physics_fixture_set_density", {Num(f), Num(density)});
    const double id = Real("physics_fixture_bind", {Num(f), Num(inst->id)});
    Call("physics_fixture_delete", {Num(f)});
    return static_cast<int32_t>(id);
  }
  void Frames(int n) {
    // Each pass is one frame at 60 frames per second, so 60 passes simulate one second.
    for (int i = 0; i < n; ++i) world_->Step(60, false);
  }
  // Objects 1 and 2 with collision events both ways: their instances collide.
  void Partners(ObjectAsset* a, ObjectAsset* b) {
    // The lists must be built from the added events before the pairs are made from them. Tests
    // call this before binding any box, so the pairs exist when a fixture needs its collision
    // category.
    AddEvent(a, kCollision, b->index);
    AddEvent(b, kCollision, a->index);
    BuildLists();
    Instance_CreateColPairs();
  }
  int Hits(CInstance* self, CInstance* other) {
    int n = 0;
    // Adds 1 for each matching record. Direction matters: Hits(a, b) and Hits(b, a) count
    // different records.
    for (const EventRecord& r : Records()) n += r.self == self && r.other == other && r.context.type == kCollision;
    return n;
  }

  CInstance* caller_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  RValue last_{};
};

TEST_F(Physics, ABoxDroppedOntoAStaticFloorComesToRestOnItAndTheInstanceFollows) {
  ObjectAsset* ground = AddObject(1);
  ObjectAsset* o = AddObject(2);
  Partners(ground, o);
  CInstance* floor = AddInstance(ground, 50, 200);
  CInstance* box = AddInstance(o, 50, 100);
  // Density 0 makes the floor static, so gravity leaves it at y 200.
  Box(floor, 100, 10, 0);
  Box(box, 5, 5, 1);
  EXPECT_EQ(floor->physicsBody->body->GetType(), b2_staticBody);
  EXPECT_EQ(box->physicsBody->body->GetType(), b2_dynamicBody);
  // The box falls 85 pixels, or 8.5 m, which takes about 1.3 s at 10 m/s², or 78 frames. The
  // remaining 100 or so leave time to settle and for Box2D's half second of stillness before
  // sleep.
  Frames(180);
  EXPECT_NEAR(box->y, 185, 0.5) << "resting on the floor's top at 190, half its height above";
  EXPECT_NEAR(box->x, 50, 0.01);
  EXPECT_NEAR(floor->y, 200, 1e-4);
  EXPECT_FALSE(box->physicsBody->body->IsAwake()) << "at rest it sleeps";
}

TEST_F(Physics, SubStepsCoverOneFrameWhateverTheUpdateSpeedAndSpeedZeroOnlyWritesBack) {
  struct Case {
    int32_t speed;
    float expectedVy;  // m/s after one frame of free fall under 10 m/s²
  };
  // At 60 frames per second, 120 updates fit two steps in a frame, 90 is no whole multiple and 30
  // is slower than the frame itself. Each must still add exactly one frame of gravity, 10 / 60 =
  // 0.167 m/s.
  const Case cases[] = {{60, 10.0f / 60}, {120, 10.0f / 60}, {90, 10.0f / 60}, {30, 10.0f / 60}, {0, 0}};
  ObjectAsset* o = AddObject(1);
  for (const Case& c : cases) {
    CInstance* inst = AddInstance(o, 10, 10);
    Box(inst, 2, 2, 1);
    world_->updateSpeed = c.speed;
    // Metres, given to the body alone: (3, 4) / 0.1 is (30, 40) pixels. The instance was created
    // at (10, 10), so it can only reach (30, 40) by the write-back.
    inst->physicsBody->SetPosition(3, 4);
    Frames(1);
    EXPECT_NEAR(inst->physicsBody->body->GetLinearVelocity().y, c.expectedVy, 1e-4) << c.speed;
    if (c.speed == 0) {
      EXPECT_FLOAT_EQ(inst->x, 30) << "written back from the body without a library step";
      EXPECT_FLOAT_EQ(inst->y, 40);
    }
    // Leaves the world without bodies before the next case, so each frame steps a single one.
    Instance_PhysicsBodyRelease(inst);
  }
}

TEST_F(Physics, ContactsRaiseCollisionEventsOnBothInstancesAndOnlyBetweenPartnerObjects) {
  ObjectAsset* ground = AddObject(1);
  ObjectAsset* faller = AddObject(2);
  // Ghost gets no collision events, so it shares no pair with the ground.
  ObjectAsset* ghost = AddObject(3);
  Partners(ground, faller);
  CInstance* floor = AddInstance(ground, 50, 200);
  CInstance* a = AddInstance(faller, 30, 150);
  CInstance* g = AddInstance(ghost, 70, 150);
  Box(floor, 100, 10, 0);
  Box(a, 5, 5, 1);
  Box(g, 5, 5, 1);
  // One second is enough for both outcomes, with little to spare. The faller needs about 0.84 s
  // for its 35 pixels. The ghost, at one step per frame, drops 10 / 60² × (60 × 61 / 2) = 5.08 m
  // and ends near y 200.8, just past the 200 checked below. Fewer frames would fail that check.
  Frames(60);
  EXPECT_GT(Hits(a, floor), 0);
  EXPECT_EQ(Hits(a, floor), Hits(floor, a)) << "both instances of each contact";
  EXPECT_NEAR(a->y, 185, 0.5);
  EXPECT_GT(g->y, 200) << "no collision event with the floor's object: it falls through";
  // Events of one entry: first fixture A's instance, then B's.
  ASSERT_GE(Records().size(), 2u);
  EXPECT_EQ(Records()[0].self, Records()[1].other);
  EXPECT_EQ(Records()[0].other, Records()[1].self);
  EXPECT_TRUE(world_->contacts.Empty()) << "the stack is emptied by the step";
}

TEST_F(Physics, CategoriesGiveEachPartnerTheOthersBitsOnly) {
  ObjectAsset* x = AddObject(1);
  AddObject(2);
  AddObject(3);
  // Only object 1 has the events, yet the masks below must link both sides, since Box2D lets two
  // fixtures collide only if each mask accepts the other's category.
  AddEvent(x, kCollision, 2);
  AddEvent(x, kCollision, 3);
  BuildLists();
  Instance_CreateColPairs();
  // Slots are handed out in the order asked. Object 1 gets its slot before its partners have
  // theirs, so the masks are read only after all three calls.
  const int32_t sx = world_->AssignCategory(1);
  const int32_t sy = world_->AssignCategory(2);
  const int32_t sz = world_->AssignCategory(3);
  ASSERT_EQ(sx, 0);
  ASSERT_EQ(sy, 1);
  ASSERT_EQ(sz, 2);
  // Bits 1 and 2, the slots of objects 2 and 3: 0x2 | 0x4 = 0x6. Each of those in turn holds only
  // bit 0, the slot of object 1.
  EXPECT_EQ(world_->categories[sx].mask, 0x6u);
  EXPECT_EQ(world_->categories[sy].mask, 0x1u);
  EXPECT_EQ(world_->categories[sz].mask, 0x1u) << "Y and Z do not collide";
  EXPECT_EQ(world_->AssignCategory(4), -1) << "no partners: no category";
  EXPECT_EQ(world_->AssignCategory(1), sx) << "a slot is found again";
}

TEST_F(Physics, CollisionQueriesReadTheEntryBeingDispatchedWithTheNormalFacingTheOther) {
  ObjectAsset* o = AddObject(1);
  CInstance* a = AddInstance(o, 0, 0);
  CInstance* b = AddInstance(o, 0, 0);
  Box(a, 1, 1, 1);
  Box(b, 1, 1, 1);
  // Fills a contact entry by hand instead of stepping, so the point counts, positions and normals
  // are known exactly.
  PhysicsContactEntry& e = world_->contacts.Push();
  e.manifoldCount = 2;
  e.fixtureA = a->physicsBody->body->GetFixtureList();
  e.fixtureB = b->physicsBody->body->GetFixtureList();
  // One point in the first manifold and two in the second give three in all, numbered straight
  // through across the manifolds.
  e.manifolds[0].pointCount = 1;
  e.manifolds[1].pointCount = 2;
  // Each initialiser is the normal followed by two points, in metres. The first manifold's second
  // point lies beyond its pointCount and must be skipped, so index 1 is (2, 2), read as (20, 20)
  // pixels.
  e.worldManifolds[0] = {b2Vec2(1, 0), b2Vec2(1, 1), b2Vec2(0, 0)};
  e.worldManifolds[1] = {b2Vec2(0, 1), b2Vec2(2, 2), b2Vec2(3, 3)};
  // The entry is already on the stack, but queries look only at currentContact.
  EXPECT_EQ(world_->CollisionPointCount(a), 0) << "no current contact";
  world_->currentContact = &e;
  EXPECT_EQ(world_->CollisionPointCount(a), 3);
  float x, y;
  struct Case {
    int32_t index;
    bool found;
    float x, y;
  };
  for (const Case& c : {Case{0, true, 10, 10}, Case{1, true, 20, 20}, Case{2, true, 30, 30}, Case{3, false, 0, 0}}) {
    ASSERT_EQ(world_->CollisionPoint(a, c.index, &x, &y), c.found) << c.index;
    if (c.found) {
      EXPECT_FLOAT_EQ(x, c.x);
      EXPECT_FLOAT_EQ(y, c.y);
    }
  }
  // The second manifold's normal is (0, 1). Instance b owns fixture B, so it receives (0, -1); a
  // negated zero in x still compares equal to 0.
  ASSERT_TRUE(world_->CollisionNormal(b, 1, &x, &y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, -1) << "B reads the normal negated";
  world_->ForgetFixture(e.fixtureB);
  EXPECT_EQ(world_->CollisionPointCount(b), 0) << "a removed fixture no longer answers";
  // The test set this pointer itself, so it clears it before popping the entry it points to.
  world_->currentContact = nullptr;
  EXPECT_EQ(world_->contacts.Pop(), &e);
  EXPECT_EQ(world_->contacts.Pop(), nullptr);
}

TEST_F(Physics, FixtureBuiltinsCheckTheirFixtureShapeAndPoints) {
  const double f = Real("physics_fixture_create", {});
  EXPECT_EQ(Real("physics_fixture_create", {}), f + 1) << "ids keep counting";
  EXPECT_EQ(Error("physics_fixture_set_density", {Num(9999), Num(1)}), "The physics fixture does not exist");
  EXPECT_EQ(Error("physics_fixture_delete", {Num(9999)}), "<none>");
  EXPECT_EQ(Error("physics_fixture_add_point", {Num(f), Num(0), Num(0)}),
            "physics_fixture_add_point called without shape having been set");
  // A negative friction is raised to 0 rather than reported.
  Call("physics_fixture_set_friction", {Num(f), Num(-1)});
  EXPECT_EQ(PhysicsFixture_Find(static_cast<int32_t>(f))->def.friction, 0);
  Call("physics_fixture_set_polygon_shape", {Num(f)});
  // Clockwise on a screen whose y axis points down. The check runs on every added point, so each
  // partial outline has to pass as well.
  for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 10}, {0, 10}})
    EXPECT_EQ(Error("physics_fixture_add_point", {Num(f), Num(x), Num(y)}), "<none>");
  Call("physics_fixture_set_polygon_shape", {Num(f)});
  Call("physics_fixture_add_point", {Num(f), Num(0), Num(0)});
  // (0, 0), (0, 10), (10, 10) turns anti-clockwise. Two points have no turning direction, so the
  // error can only come with the third.
  Call("physics_fixture_add_point", {Num(f), Num(0), Num(10)});
  EXPECT_EQ(Error("physics_fixture_add_point", {Num(f), Num(10), Num(10)}),
            "ERROR: The polygon shape for fixture " + std::to_string(int(f)) +
                " is concave or ordered anti-clockwise");
  Call("physics_fixture_set_circle_shape", {Num(f), Num(5)});
  EXPECT_EQ(Error("physics_fixture_add_point", {Num(f), Num(0), Num(0)}),
            "The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points");
  // Second argument 0 leaves the chain open. Setting a shape drops the points of the earlier one;
  // otherwise the count below would exceed 12.
  Call("physics_fixture_set_chain_shape", {Num(f), Num(0)});
  for (int i = 0; i < 12; ++i) Call("physics_fixture_add_point", {Num(f), Num(i * 10), Num(i % 2)});
  EXPECT_EQ(PhysicsFixture_Find(static_cast<int32_t>(f))->points.size(), 12u) << "chains take any number";
  CInstance* inst = AddInstance(AddObject(1), 0, 0);
  EXPECT_EQ(Real("physics_fixture_bind", {Num(f), Num(inst->id)}), 0);
  // An open chain of 12 points has 11 edges, each a child shape. A closed loop would have 12.
  EXPECT_EQ(inst->physicsBody->body->GetFixtureList()->GetShape()->GetChildCount(), 11);
  Call("physics_fixture_delete", {Num(f)});
  EXPECT_EQ(PhysicsFixture_Find(static_cast<int32_t>(f)), nullptr);
  EXPECT_EQ(Error("physics_fixture_bind", {Num(f), Num(inst->id)}), "The physics fixture does not exist");
}

TEST_F(Physics, BodyBuiltinsWorkOnTheCallersBodyAndReportWithoutOne) {
  ObjectAsset* o = AddObject(1);
  CInstance* inst = AddInstance(o, 0, 0);
  EXPECT_EQ(Error("physics_apply_impulse", {Num(0), Num(0), Num(1), Num(0)}, inst),
            "The instance does not have an associated physics representation");
  EXPECT_EQ(Error("physics_get_density", {Num(0)}, inst),
            "The instance does not have an associated physics representation");
  EXPECT_EQ(Box(inst, 5, 5, 0), 0);
  EXPECT_EQ(Box(inst, 5, 5, 1), 1) << "ids count per body";
  EXPECT_EQ(inst->physicsBody->body->GetType(), b2_staticBody) << "the type is set by the first fixture only";
  EXPECT_EQ(Real("physics_get_density", {Num(1)}, inst), 1);
  EXPECT_EQ(Real("physics_get_density", {Num(7)}, inst), 0) << "unregistered id";
  // The instance is named by the first argument, so the call works although it runs as caller_,
  // which has no body.
  EXPECT_EQ(Real("physics_remove_fixture", {Num(inst->id), Num(0)}), 1);
  EXPECT_EQ(Real("physics_remove_fixture", {Num(inst->id), Num(0)}), 0) << "ids are not found again";
  EXPECT_EQ(Real("physics_remove_fixture", {Num(inst->id), Num(1)}), 1);
  EXPECT_EQ(inst->physicsBody->body->GetFixtureList(), nullptr);
  // The body is empty again, but the id goes on to 2: removed ids are not handed out anew.
  EXPECT_EQ(Box(inst, 5, 5, 1), 2);
  EXPECT_EQ(inst->physicsBody->body->GetType(), b2_dynamicBody) << "an empty body takes the new type";
  Call("physics_apply_impulse", {Num(0), Num(0), Num(2), Num(0)}, inst);
  EXPECT_GT(inst->physicsBody->body->GetLinearVelocity().x, 0);
  CInstance* other = AddInstance(o, 5, 0);
  Box(other, 5, 5, 0);
  // The first three arguments place inst for the test only. At x 0 its box spans -5 to 5 and meets
  // the other's 0 to 10; at x 100 it spans 95 to 105 and misses.
  EXPECT_EQ(Real("physics_test_overlap", {Num(0), Num(0), Num(0), Num(other->id)}, inst), 1);
  EXPECT_EQ(Real("physics_test_overlap", {Num(100), Num(0), Num(0), Num(other->id)}, inst), 0);
}

TEST_F(Physics, JointsHoldTheirBodiesAndDieWithThem) {
  ObjectAsset* o = AddObject(1);  // no collision partners: the bodies pass through each other
  CInstance* anchor = AddInstance(o, 100, 100);
  CInstance* bob = AddInstance(o, 200, 100);
  Box(anchor, 5, 5, 0);
  Box(bob, 5, 5, 1);
  const double j = Real("physics_joint_distance_create",
                        {Num(anchor->id), Num(bob->id), Num(100), Num(100), Num(200), Num(100), Num(0)});
  ASSERT_GT(j, 0);
  EXPECT_NEAR(Real("physics_joint_get_value", {Num(j), Num(15)}), 100, 1e-3);
  EXPECT_EQ(Real("physics_joint_get_value", {Num(j), Num(7)}), 0) << "no motor on a distance joint";
  EXPECT_EQ(Real("physics_joint_get_value", {Num(j), Num(30)}), 0);
  // The arm is 10 m long and is released level, so it needs about 1.85 s to reach the bottom.
  // After 90 frames, 1.5 s, it is still on the way down.
  Frames(90);
  EXPECT_NEAR(std::hypot(bob->x - 100, bob->y - 100), 100, 1.0) << "the swing keeps the length";
  EXPECT_GT(bob->y, 110) << "and it swings down";
  const double r = Real("physics_joint_revolute_create",
                        {Num(anchor->id), Num(bob->id), Num(100), Num(100), Num(-45), Num(45), Num(1),
                         Num(0), Num(0), Num(0), Num(0)});
  EXPECT_EQ(r, j + 1);
  // The limit comes back in degrees as it was passed, although Box2D keeps joint angles in
  // radians.
  EXPECT_NEAR(Real("physics_joint_get_value", {Num(r), Num(19)}), -45, 1e-3);
  const double w = Real("physics_joint_weld_create",
                        {Num(anchor->id), Num(bob->id), Num(100), Num(100), Num(0), Num(0), Num(0), Num(0)});
  // A gear can couple only revolute or prismatic joints. The weld is refused with -1 and no error
  // is raised.
  EXPECT_EQ(Real("physics_joint_gear_create", {Num(anchor->id), Num(bob->id), Num(r), Num(w), Num(1)}), -1);
  CInstance* spare = AddInstance(o, 300, 100);
  EXPECT_EQ(Error("physics_joint_distance_create",
                  {Num(anchor->id), Num(spare->id), Num(0), Num(0), Num(0), Num(0), Num(0)}),
            "physics_joint_distance_create: An instance does not have an associated physics representation");
  // The first instance is missing and the second has no body. The missing one is what gets
  // reported.
  EXPECT_EQ(Error("physics_joint_rope_create",
                  {Num(123456), Num(spare->id), Num(0), Num(0), Num(0), Num(0), Num(0), Num(0)}),
            "Unable to find instance: 123456");
  // All three joints are attached to bob, and Box2D destroys a body's joints along with it. The id
  // lookup has to drop them too, or it would return freed joints.
  Instance_PhysicsBodyRelease(bob);
  for (double id : {j, r, w})
    EXPECT_EQ(Error("physics_joint_get_value", {Num(id), Num(0)}), "A joint does not exist");
}

TEST_F(Physics, AGearDiesWithTheJointItCouples) {
  ObjectAsset* o = AddObject(1);
  CInstance* ground = AddInstance(o, 0, 0);
  CInstance* a = AddInstance(o, 50, 0);
  CInstance* b = AddInstance(o, 100, 0);
  Box(ground, 5, 5, 0);
  Box(a, 5, 5, 1);
  Box(b, 5, 5, 1);
  auto revolute = [&](CInstance* on, float x) {
    return Real("physics_joint_revolute_create", {Num(ground->id), Num(on->id), Num(x), Num(0), Num(0), Num(0),
                                                  Num(0), Num(0), Num(0), Num(0), Num(0)});
  };
  const double r1 = revolute(a, 50), r2 = revolute(b, 100);
  const double g = Real("physics_joint_gear_create", {Num(a->id), Num(b->id), Num(r1), Num(r2), Num(2)});
  ASSERT_GT(g, 0);
  // The gear holds pointers to both revolute joints, so it has to go together with r1. Of the
  // three joints only r2 is left, which is the count of 1 below.
  Call("physics_joint_delete", {Num(r1)});
  EXPECT_EQ(Error("physics_joint_get_value", {Num(g), Num(0)}), "A joint does not exist");
  Frames(2);  // the world still steps: no joint points at the freed one
  EXPECT_EQ(world_->world->GetJointCount(), 1);
}

TEST_F(Physics, RayCastsReturnTheNearestHitOrEveryHit) {
  ObjectAsset* o = AddObject(1);
  std::vector<CInstance*> row;
  for (float x : {100.0f, 200.0f, 300.0f}) {
    row.push_back(AddInstance(o, x, 50));
    Box(row.back(), 10, 10, 0);
  }
  // Copies the ids out, so the result outlives the next call. A result that is not an array gives
  // an empty list, and a hit without the member gives -1.
  auto ids = [](const RValue& v) {
    std::vector<int32_t> out;
    if (v.Kind() != KIND_ARRAY) return out;
    for (int32_t i = 0; i < v.arr->length; ++i) {
      RValue* m = VxObjectBase::FindSlotByName(v.arr->elements[i].obj, "instance");
      out.push_back(m != nullptr ? static_cast<int32_t>(m->real) : -1);
    }
    return out;
  };
  const std::vector<int32_t> nearest = {row[0]->id};
  const std::vector<int32_t> all = {row[0]->id, row[1]->id, row[2]->id};
  EXPECT_EQ(ids(Call("physics_raycast", {Num(0), Num(50), Num(400), Num(50), Num(1)})), nearest);
  // The sixth argument asks for every hit. The comparison is by position, so the hits must also
  // come nearest first.
  EXPECT_EQ(ids(Call("physics_raycast", {Num(0), Num(50), Num(400), Num(50), Num(1), Num(1)})), all);
  const RValue& hit = Call("physics_raycast", {Num(0), Num(50), Num(400), Num(50), Num(1)});
  // The ray starts at x 0 and meets the left face of the first box at 100 - 10 = 90. The normal
  // points back towards the start, hence -1.
  EXPECT_NEAR(VxObjectBase::FindSlotByName(hit.arr->elements[0].obj, "hitpointX")->real, 90, 1e-3);
  EXPECT_EQ(VxObjectBase::FindSlotByName(hit.arr->elements[0].obj, "normalX")->real, -1);
  EXPECT_EQ(Call("physics_raycast", {Num(0), Num(0), Num(400), Num(0), Num(1)}).Kind(), KIND_UNDEFINED)
      << "a miss leaves the result as preset";
  // Cast from the right, 0.4 of 400 pixels ends at x 240. The right box's face at 310 is within
  // reach, the middle one's at 210 is not.
  EXPECT_EQ(ids(Call("physics_raycast", {Num(400), Num(50), Num(0), Num(50), Num(1), Num(1), Num(0.4)})),
            std::vector<int32_t>{row[2]->id})
      << "max fraction 0.4 stops short of the middle box";
  EXPECT_EQ(Error("physics_raycast", {Num(0), Num(0), Num(1), Num(1)}),
            "physics_raycast() :: must have at least 5 parameters");
}

TEST_F(Physics, DebugDrawingFollowsTheFlags) {
  CInstance* inst = AddInstance(AddObject(1), 50, 50);
  Box(inst, 10, 10, 1);
  struct Case {
    uint32_t flags;
    bool any;
  };
  // What reached the vertex batch since it was last emptied: drawn runs count as flushes.
  int32_t pending = 0;
  for (const Case& c : {Case{1, true}, Case{4, true}, Case{8, true}, Case{16, false}}) {
    // Starts each case from an empty batch. Drawing may itself flush what it has queued, so either
    // pending vertices or a changed flush count is proof of output.
    Graphics::FlushBatch();
    const int32_t flushes = Graphics_VertexBatchFlushCount();
    Call("physics_world_draw_debug", {Num(c.flags)});
    Graphics_VertexBatchPending(&pending);
    EXPECT_EQ(pending > 0 || Graphics_VertexBatchFlushCount() != flushes, c.any) << c.flags;
  }
  // Channels are rounded: 0.9 × 255 = 229.5 gives 230 and 0.5 × 255 = 127.5 gives 128. Truncating
  // would give 229 and 127.
  EXPECT_EQ(Instance_PhysicsDebugColour(b2Color(0.9f, 0.5f, 0)), Colour_MakeRGB(230, 128, 0));
  Graphics::FlushBatch();
  Call("physics_draw_debug", {}, inst);
  // Points at the vertices still waiting in the batch, so they are read before the flush that ends
  // the test.
  const auto* ends = static_cast<const Graphics::ColourVertex*>(Graphics_VertexBatchPending(&pending));
  ASSERT_EQ(pending, 8) << "the box's four sides, two ends each";
  EXPECT_NEAR(ends[0].x, 40 + kShapeOffsetX, 1e-3);
  Graphics::FlushBatch();
}

TEST_F(Physics, ParticlesFallOntoFixturesAndGroupsFillTheirShapes) {
  ObjectAsset* ground = AddObject(1);
  Partners(ground, AddObject(2));
  CInstance* floor = AddInstance(ground, 50, 200);
  Box(floor, 100, 10, 0);
  const double p = Real("physics_particle_create", {Num(0), Num(50), Num(100), Num(0), Num(0), Num(0xFF), Num(1), Num(3)});
  EXPECT_EQ(p, 0);
  Frames(120);
  // Taken after the steps and used before more particles are made, since adding some could move
  // the storage. Positions are in metres, hence the division by scale.
  const PhysicsParticle& particle = world_->particles.particles[0];
  const float radius = static_cast<float>(Real("physics_particle_get_radius", {}));
  EXPECT_NEAR(particle.position.y / world_->scale, 190 - radius / 2, 0.15) << "rests on the floor's top";
  EXPECT_EQ(particle.colour[0], 0xFF);
  Call("physics_particle_set_radius", {Num(2)});
  // Groups: slots from 0, reused after a delete, the table growing 1, 3, 6 ...
  Call("physics_particle_group_begin", {Num(0), Num(0), Num(50), Num(50), Num(0), Num(0), Num(0), Num(0),
                                        Num(0), Num(1), Num(1), Num(0)});
  Call("physics_particle_group_box", {Num(10), Num(10)});
  EXPECT_EQ(Real("physics_particle_group_end", {}), 0);
  EXPECT_GT(Real("physics_particle_group_count", {Num(0)}), 10);
  EXPECT_NEAR(Real("physics_particle_group_get_centre_x", {Num(0)}), 50, 1.0);
  // Ends a group with no new begin or shape, and still takes slot 1. The table then grows from 1
  // to 3 entries.
  EXPECT_EQ(Real("physics_particle_group_end", {}), 1);
  EXPECT_EQ(world_->groupTable.size(), 3u);
  Call("physics_particle_group_delete", {Num(0)});
  EXPECT_EQ(Real("physics_particle_group_get_mass", {Num(0)}), 0) << "a deleted slot reads 0";
  EXPECT_EQ(Real("physics_particle_group_end", {}), 0) << "the free slot is reused";
  // Deleted particles leave during a step, so one runs before the count is taken and another after
  // the single delete below.
  Frames(1);
  const double before = Real("physics_particle_count", {});
  // The highest valid index is count - 1, so this is the first one outside the range.
  Call("physics_particle_delete", {Num(before)});  // out of range: nothing
  Call("physics_particle_delete", {Num(0)});
  Frames(1);
  EXPECT_EQ(Real("physics_particle_count", {}), before - 1);
}

TEST_F(Physics, AWorldDestroyedOutsideItsRoomStillReleasesItsInstancesBodiesAndJoints) {
  ObjectAsset* o = AddObject(1);
  CInstance* a = AddInstance(o, 0, 0);
  CInstance* b = AddInstance(o, 50, 0);
  auto* other = new PhysicsWorld(0.1f, 60);  // another room's world: not the current one
  PhysicsFixture* box = PhysicsFixture_Create();
  box->SetBox(1, 1);
  other->BindFixture(box, a, 0, 0, false);
  other->BindFixture(box, b, 0, 0, false);
  PhysicsFixture_Delete(box->id);
  b2DistanceJointDef def;
  def.Initialize(a->physicsBody->body, b->physicsBody->body, b2Vec2(0, 0), b2Vec2(5, 0));
  // Keeps the id rather than the joint, because the joint is gone once the world is deleted.
  const int32_t joint = other->CreateJoint(def)->id;
  // The destructor must clear each instance's body pointer, as TearDown later releases the bodies
  // of all instances and would otherwise reach into the freed world.
  delete other;
  EXPECT_EQ(a->physicsBody, nullptr) << "no pointer into the freed world";
  EXPECT_EQ(b->physicsBody, nullptr);
  EXPECT_EQ(PhysicsJoint_Find(joint), nullptr);
}

TEST_F(Physics, WorldBuiltinsNeedARoomAndAWorld) {
  // Detaches the world by hand, both pointer and ownership flag. Both are put back further down,
  // so the room owns it again for teardown.
  room_->physicsWorld = nullptr;
  room_->ownsPhysicsWorld = false;
  EXPECT_EQ(Error("physics_world_gravity", {Num(0), Num(1)}),
            "The current room does not have a physics world representation");
  EXPECT_EQ(Error("physics_pause_enable", {Num(1)}),
            "physics_pause_enable() The current room does not have a physics world representation");
  EXPECT_EQ(Error("physics_particle_group_end", {}),
            "physics_particle_group_end() The current room does not have a physics world representation");
  EXPECT_EQ(Error("physics_particle_get_radius", {}),
            "physics_particle_radius() The current room does not have a physics world representation");
  room_->physicsWorld = world_;
  room_->ownsPhysicsWorld = true;
  CRoom* room = g_currentRoom;
  g_currentRoom = nullptr;
  EXPECT_EQ(Error("physics_world_create", {Num(0.1)}), "No room is available to create a physics world for");
  // Restored before the next create, which needs a current room.
  g_currentRoom = room;
  // With a world already present, the call changes its scale and leaves the object in place, so
  // world_ stays valid.
  Call("physics_world_create", {Num(0.5)});
  EXPECT_EQ(room_->physicsWorld, world_) << "an existing world keeps going";
  EXPECT_EQ(world_->scale, 0.5f);
}

TEST_F(Physics, EveryBuiltinIsRegisteredInOrderWithItsCount) {
  struct Entry {
    const char* name;
    int argc;
  };
  // The macro list is expanded into a name and argument count per built-in, so the table follows
  // the list by itself. The fixed total of 99 catches an entry added or lost by accident.
  const Entry entries[] = {
#define BW_ENTRY(name, argc) {#name, argc},
      BW_PHYSICS_BUILTINS(BW_ENTRY)
#undef BW_ENTRY
  };
  ASSERT_EQ(std::size(entries), 99u);
  int previous = -1;
  for (const Entry& e : entries) {
    int id = -1;
    ASSERT_TRUE(Function_Find(e.name, &id)) << e.name;
    const char* n;
    BuiltinRoutine routine;
    int argc;
    Function_GetInfo(id, &n, &routine, &argc);
    EXPECT_EQ(argc, e.argc) << e.name;
    // Ids must rise strictly from one entry to the next, which shows registration kept the list's
    // order. Gaps between ids are allowed.
    EXPECT_GT(id, previous) << e.name;
    previous = id;
  }
}

}  // namespace
}  // namespace bw::event_test

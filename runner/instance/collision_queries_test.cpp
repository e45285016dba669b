/*
 * Checks the collision queries and the placement tests against a small world of square instances
 * whose answers can be worked out by hand. The fixture puts three instances of one object into two
 * trees, and the table-driven test runs every shape both with an output list and without one.
 * Later tests cover the caller's exclusion, instances that are gone, the bare line test and the
 * placement functions. The placement tests must leave the caller exactly where it stood, so they
 * are followed by a query for its real position.
 */
#include "runner/instance/collision_queries.h"

#include <gtest/gtest.h>

#include "tests/fixtures/runner/instance/collision_world_test_support.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/value/memory/runtime_error.h"
#include "tests/fixtures/runner/value/objects/value_test_support.h"
#include "runner/instance/contact_motion.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/instance_placement.h"

namespace bw::instance_test {
namespace {

// Three boxes in a row: a at x 0..10 and b at 20..30 in tree 0, c at 40..50 in tree 1. Their
// object takes part in no collision events, so only a query puts them into the trees.
class CollisionQueries : public CollisionWorld {
 protected:
  void SetUp() override {
    CollisionWorld::SetUp();
    Obj(1);
    a = Add(0, 0, 1);
    b = Add(20, 0, 1);
    c = Add(40, 0, 1);
    // Set before any query runs: the flag chooses tree 1 at the moment the instance is filed, and
    // an entry already made in tree 0 would not move by itself.
    c->instanceFlags |= INSTANCE_TREE_A;
  }
  CInstance *a, *b, *c;
};

TEST_F(CollisionQueries, EveryShapeFindsWhatItCoversInItsTree) {
  struct Case {
    const char* name;
    std::function<CInstance*(CDS_List*)> query;
    std::vector<int> want;  // 0 a, 1 b, 2 c
  };
  // Some inputs are given backwards on purpose. The rectangle over a and b runs from (25, 5) to
  // (5, 0), and the line through both runs from x 60 down to -5, although the line test itself
  // takes only dx >= 0. The queries have to order the corners and ends themselves.
  const std::vector<Case> cases = {
      {"point in b", [](CDS_List* l) { return Collision_PointQuery(nullptr, 25, 5, 1, false, false, l); }, {1}},
      {"point meets every tree", [](CDS_List* l) { return Collision_PointQuery(nullptr, 45, 5, 1, false, false, l); }, {2}},
      {"point by instance id", [](CDS_List* l) { return Collision_PointQuery(nullptr, 5, 5, 100001, false, false, l); }, {0}},
      {"rectangle over a and b", [](CDS_List* l) { return Collision_RectangleQuery(nullptr, 25, 5, 5, 0, 0, 1, false, false, l); }, {0, 1}},
      {"rectangle misses another tree", [](CDS_List* l) { return Collision_RectangleQuery(nullptr, 41, 1, 45, 5, 0, 1, false, false, l); }, {}},
      {"rectangle in tree 1", [](CDS_List* l) { return Collision_RectangleQuery(nullptr, 41, 1, 45, 5, 1, 1, false, false, l); }, {2}},
      {"rectangle over all", [](CDS_List* l) { return Collision_RectangleQuery(nullptr, -5, -5, 100, 100, 0, -3, false, false, l); }, {0, 1}},
      {"ellipse meets every tree", [](CDS_List* l) { return Collision_EllipseQuery(nullptr, 38, -2, 52, 12, 1, false, false, l); }, {2}},
      {"line through a and b", [](CDS_List* l) { return Collision_LineQuery(nullptr, 60, 5, -5, 5, 0, 1, false, false, l); }, {0, 1}},
      {"vertical line", [](CDS_List* l) { return Collision_LineQuery(nullptr, 25, -10, 25, 40, 0, 1, false, false, l); }, {1}},
      {"line in the gap", [](CDS_List* l) { return Collision_LineQuery(nullptr, 12, -10, 18, 40, 0, 1, false, false, l); }, {}},
      {"position in tree 0", [](CDS_List* l) { return Collision_PositionQuery(45, 5, 0, 1, l); }, {}},
      {"position in tree 1", [](CDS_List* l) { return Collision_PositionQuery(45, 5, 1, -3, l); }, {2}},
      {"no such object", [](CDS_List* l) { return Collision_RectangleQuery(nullptr, -5, -5, 100, 100, 0, 77, false, false, l); }, {}},
  };
  // In the order that the numbers in `want` refer to, so {0, 2} would mean a and c.
  CInstance* all[] = {a, b, c};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CDS_List list;
    EXPECT_EQ(k.query(&list), nullptr) << "a list query returns null";
    std::vector<CInstance*> want;
    for (int i : k.want) want.push_back(all[i]);
    std::vector<CInstance*> got = Listed(list);
    // Hits come in no promised order, so both sides are sorted by address before they are
    // compared.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    // Without a list the search ends at its first hit. Which one that is depends on the search
    // order, so any expected instance is accepted.
    CInstance* first = k.query(nullptr);
    if (want.empty()) {
      EXPECT_EQ(first, nullptr);
    } else {
      EXPECT_NE(std::find(want.begin(), want.end(), first), want.end());
    }
  }
  EXPECT_TRUE(a->HasFlag(INSTANCE_IN_COLLISION_TREE)) << "the query filed the object's instances";
  // x 5 lies inside a (0..10), while x 15 falls in the gap before b starts at 20.
  EXPECT_TRUE(Collision_PositionOccupied(5, 5, 0, 1));
  EXPECT_FALSE(Collision_PositionOccupied(15, 5, 0, 1));
}

TEST_F(CollisionQueries, NotmeSkipsTheCaller) {
  // The target is the caller's own id, so with notme set no candidate is left, though the
  // rectangle overlaps it.
  EXPECT_EQ(Collision_RectangleQuery(a, 0, 0, 5, 5, 0, a->id, false, true, nullptr), nullptr);
  EXPECT_EQ(Collision_RectangleQuery(a, 0, 0, 5, 5, 0, a->id, false, false, nullptr), a);
  EXPECT_EQ(Collision_PointQuery(a, 5, 5, 1, false, true, nullptr), nullptr);
  EXPECT_EQ(Collision_PointQuery(a, 5, 5, 1, false, false, nullptr), a);
  // The line crosses a and then b at y 5; skipping the caller must let the search go on to b
  // instead of ending it.
  EXPECT_EQ(Collision_LineQuery(a, -5, 5, 25, 5, 0, 1, false, true, nullptr), b);
}

TEST_F(CollisionQueries, DestroyedAndDeactivatedInstancesAreNeverFound) {
  a->instanceFlags |= INSTANCE_DESTROYED;
  b->instanceFlags |= INSTANCE_DEACTIVATED;
  EXPECT_EQ(Collision_PointQuery(nullptr, 5, 5, -3, false, false, nullptr), nullptr);
  // The rectangle covers both a and b, so a null result needs both flags to be respected; c lies
  // beyond it and in tree 1.
  EXPECT_EQ(Collision_RectangleQuery(nullptr, 0, 0, 30, 5, 0, 1, false, false, nullptr), nullptr);
  a->instanceFlags &= ~INSTANCE_DESTROYED;
  b->instanceFlags &= ~INSTANCE_DEACTIVATED;
}

TEST(CollisionLine, MeetsRectUsesWholePixels) {
  const RTreeRect r{10, 10, 19, 19};
  struct Case {
    float ox, oy, dx, dy;
    bool met;
  };
  // The rectangle covers 10 up to 20 on both axes, because the pixel at 19 ends at 20. A
  // horizontal line from x 0 with dx 9 stops short of it and one with dx 10 touches it, while a
  // vertical line at x 20 already misses: the near edge counts and the far edge does not.
  const Case cases[] = {
      {15, 0, 0, 30, true},    // vertical through it
      {0, 15, 9, 0, false},    // ends one pixel left of min x
      {0, 15, 10, 0, true},    // reaches min x
      {20, 0, 0, 30, false},   // beyond max x + 1
      {0, 0, 30, 30, true},    // diagonal
      {0, 30, 30, 5, false},   // below
      {0, 9, 30, -20, false},  // above, rising
  };
  for (const Case& k : cases)
    EXPECT_EQ(Collision_LineMeetsRect(k.ox, k.oy, k.dx, k.dy, r), k.met)
        << k.ox << "," << k.oy << " +" << k.dx << "," << k.dy;
}

TEST_F(CollisionQueries, PlacementTestsMoveTheCallerAndPutItBack) {
  Obj(2, OBJECT_SOLID);
  CInstance* wall = Add(100, 0, 2);
  Instance_ComputeBoundingBox(a, true);
  const float box[4] = {a->bboxLeft, a->bboxTop, a->bboxRight, a->bboxBottom};
  // Moved to x 15, a spans 15..25 and overlaps b at 20..30. At x 35 it spans 35..45, which would
  // touch only c.
  EXPECT_EQ(bw::Instance_PlaceQuery(a, 15, 0, 1, nullptr), b);
  EXPECT_EQ(bw::Instance_PlaceQuery(a, 35, 0, 1, nullptr), nullptr) << "c is in another tree";
  EXPECT_EQ(a->x, 0);
  EXPECT_EQ(a->y, 0);
  const float after[4] = {a->bboxLeft, a->bboxTop, a->bboxRight, a->bboxBottom};
  // The bytes are compared, so even a rounding difference left by moving away and back would fail.
  EXPECT_EQ(0, memcmp(box, after, sizeof box)) << "box values exactly as before";

  // A test at the caller's own position moves nothing: its box comes back as it stood, still
  // marked when it was (and queued, for the tree), up to date and unmarked otherwise.
  for (const int32_t target : {1, 100002}) {
    // An object target reads the tree, which first drains the refresh queue and so clears the
    // mark. An instance id is tested without the tree, so the mark has to survive.
    for (const bool marked : {false, true}) {
      Instance_ComputeBoundingBox(a, true);
      if (marked) {
        a->instanceFlags |= INSTANCE_BBOX_DIRTY;
        // Marking alone would not be enough: the drain before a tree is read visits only queued
        // instances.
        Instance_QueueCollisionUpdate(a);
      }
      const bool wasMarked = a->HasFlag(INSTANCE_BBOX_DIRTY);
      bw::Instance_PlaceQuery(a, 0, 0, target, nullptr);
      EXPECT_EQ(a->x, 0);
      EXPECT_EQ(a->y, 0);
      const bool nowMarked = a->HasFlag(INSTANCE_BBOX_DIRTY);
      EXPECT_EQ(nowMarked, wasMarked && target != 1) << target << (marked ? " marked" : " clean");
      const float own[4] = {a->bboxLeft, a->bboxTop, a->bboxRight, a->bboxBottom};
      EXPECT_EQ(0, memcmp(box, own, sizeof box)) << target << (marked ? " marked" : " clean");
    }
  }

  EXPECT_TRUE(bw::Instance_PlaceMeeting(a, 100002, 15, 0));
  EXPECT_FALSE(bw::Instance_PlaceMeeting(a, 100002, 60, 0));
  EXPECT_TRUE(bw::Instance_PlaceFree(a, 15, 0)) << "b overlaps but is not solid";
  // At x 95 the caller spans 95..105 and runs into the solid wall that starts at 100.
  EXPECT_FALSE(bw::Instance_PlaceFree(a, 95, 0));
  EXPECT_FALSE(bw::Instance_PlaceEmpty(a, 15, 0, -3));
  EXPECT_TRUE(bw::Instance_PlaceEmpty(a, 60, 0, -3));
  EXPECT_FALSE(bw::Instance_PlaceEmpty(a, 95, 0, wall->id));
  EXPECT_TRUE(bw::Instance_PlaceEmpty(a, 60, 0, 77)) << "no such object: empty";
  CDS_List list;
  EXPECT_EQ(bw::Instance_PlaceQuery(a, 95, 0, -3, &list), nullptr);
  EXPECT_EQ(Listed(list), std::vector<CInstance*>{wall});

  // While rollback runs the room is walked instead of the tree, with the same answers.
  RollbackGameRunning = true;
  EXPECT_TRUE(bw::Instance_PlaceFree(a, 15, 0));
  EXPECT_FALSE(bw::Instance_PlaceFree(a, 95, 0));
  // A failed EXPECT does not leave the test, so this global is put back in either case and cannot
  // reach the tests that follow.
  RollbackGameRunning = false;

  // Still consistent after the tests: the tree answers for a's real position.
  CollisionTrees_RefreshQueued();
  EXPECT_EQ(Collision_RectangleQuery(nullptr, 1, 1, 2, 2, 0, 1, false, false, nullptr), a);
}

TEST_F(CollisionQueries, PlacementFromANonInstanceReportsAndFindsNothing) {
  CInstance* notInstance = a;
  const uint32_t kind = notInstance->objectKind;
  // Only the kind field changes. The memory is still a full CInstance, so the calls can be made
  // and the kind can be put back at the end.
  notInstance->objectKind = 0;
  for (const auto& call : std::vector<std::function<void()>>{
           [&] { bw::Instance_PlaceQuery(notInstance, 15, 0, 1, nullptr); },
           [&] { bw::Instance_PlaceFree(notInstance, 15, 0); },
           [&] { bw::Instance_MoveSnap(notInstance, 4, 4); }}) {
    EXPECT_EQ(value_test::CaughtError(call), "current self is not an instance");
  }
  {
    // When the run goes on, the answer is that nothing was found.
    ErrorSuppressionScope quiet;
    // All four answers mean that nothing was met: null, free, empty and not meeting.
    EXPECT_EQ(bw::Instance_PlaceQuery(notInstance, 15, 0, 1, nullptr), nullptr);
    EXPECT_TRUE(bw::Instance_PlaceFree(notInstance, 15, 0));
    EXPECT_TRUE(bw::Instance_PlaceEmpty(notInstance, 15, 0, -3));
    EXPECT_FALSE(bw::Instance_PlaceMeeting(notInstance, 1, 15, 0));
    Value_SetErrorPending(false);
  }
  notInstance->objectKind = kind;
}

}  // namespace
}  // namespace bw::instance_test

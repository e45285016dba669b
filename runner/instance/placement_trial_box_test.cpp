// Placement tests answered from the box at the trial position give what moving the instance there
// and back gives: the answer, the hits in their order, and the instance as the move leaves it
// (position, box values, marks and queues).

#include "runner/instance/instance_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "tests/fixtures/runner/instance/collision_world_test_support.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/instance_motion.h"

namespace bw::instance_test {
namespace {

constexpr int32_t kPlainMover = 1, kWall = 2, kQueuedMover = 3;

struct Case {
  const char* name;
  int32_t moverObject;
  float mx, my;      // where the mover stands
  float px, py;      // the trial position
  int32_t sprite;    // the mover's sprite: 1 is 10 x 10 at origin 0, 4 is 16 x 16 centred
  float xscale, yscale, angle;
  bool integer;      // integer collision mode
  bool marked;       // the mover's box is marked before the test
  int32_t target;    // an object (searched in the tree), or 0: the first wall by its id
  bool list;
};

// What a test leaves: the answer and hits as wall numbers, and the mover.
struct Outcome {
  int answer = -1;
  std::vector<int> listed;
  float x = 0, y = 0, box[4] = {0, 0, 0, 0};
  uint32_t flags = 0;
  bool refreshHead = false, checkHead = false;
};

class PlacementTrialBox : public CollisionWorld {
 protected:
  void SetUp() override {
    CollisionWorld::SetUp();
    Sprite(2, 8, 8);
    Sprite(4, 16, 16, 1, 8, 8);
    Obj(kPlainMover);
    Obj(kWall);
    Obj(kQueuedMover, OBJECT_COLLIDES);
  }
  void TearDown() override {
    g_placementAlwaysMoves = false;
    CollisionWorld::TearDown();
  }

  // The five walls every case is set against (where they stand: the first test's table).
  std::vector<CInstance*> AddWalls() {
    std::vector<CInstance*> walls;
    for (const auto& [wx, wy] : std::vector<std::pair<float, float>>{{20, 0}, {20, 8}, {31, 2}, {12.5f, 14}, {60, 60}})
      walls.push_back(Add(wx, wy, kWall));
    for (CInstance* w : walls) {
      w->spriteIndex = 2;
      Instance_ComputeBoundingBox(w, true);
    }
    return walls;
  }

  // Builds the room afresh (walls first, then the mover), runs the test, and takes the room down.
  Outcome Run(const Case& k, bool alwaysMoves) {
    g_integerCollisionMode = k.integer;
    Collision_AllObjectsSwitch = false;
    CollisionTrees_Reset();
    for (int32_t o : {kPlainMover, kWall, kQueuedMover}) ObjectTable_Find(o)->flags &= ~OBJECT_COLLIDES_EVENTS;
    const std::vector<CInstance*> walls = AddWalls();
    CInstance* mover = Add(k.mx, k.my, k.moverObject);
    mover->spriteIndex = k.sprite;
    mover->xscale = k.xscale;
    mover->yscale = k.yscale;
    mover->angle = k.angle;
    Instance_ComputeBoundingBox(mover, true);
    if (k.marked) {
      mover->instanceFlags |= INSTANCE_BBOX_DIRTY;
      Instance_QueueCollisionUpdate(mover);
    }

    g_placementAlwaysMoves = alwaysMoves;
    CDS_List list;
    const int32_t target = k.target != 0 ? k.target : walls[0]->id;
    CInstance* hit = bw::Instance_PlaceQuery(mover, k.px, k.py, target, k.list ? &list : nullptr);
    g_placementAlwaysMoves = false;

    auto number = [&](const CInstance* inst) {
      for (size_t i = 0; i < walls.size(); ++i)
        if (walls[i] == inst) return int(i);
      return 99;
    };
    Outcome out;
    out.answer = hit != nullptr ? number(hit) : -1;
    for (CInstance* inst : Listed(list)) out.listed.push_back(number(inst));
    out.x = mover->x;
    out.y = mover->y;
    const float box[4] = {mover->bboxLeft, mover->bboxTop, mover->bboxRight, mover->bboxBottom};
    std::memcpy(out.box, box, sizeof box);
    out.flags = mover->instanceFlags & (INSTANCE_BBOX_DIRTY | INSTANCE_PRECISE_MASK);
    out.refreshHead = Instance_CollisionQueueRefreshHead() == mover;
    out.checkHead = Instance_CollisionQueueCheckHead() == mover;

    for (CInstance* inst = room_.firstActive; inst != nullptr;) {
      CInstance* next = inst->roomNext;
      Base_InstanceIdMapRemove(inst->id);
      Forget(inst);
      delete inst;
      inst = next;
    }
    room_.firstActive = nullptr;
    CollisionTrees_Reset();
    g_integerCollisionMode = false;
    return out;
  }
};

TEST_F(PlacementTrialBox, AnswersAndLeavesTheInstanceAsTheMoveDoes) {
  // Walls (8 x 8): 0 at (20, 0), 1 at (20, 8), 2 at (31, 2), 3 at (12.5, 14), 4 far off.
  const std::vector<Case> cases = {
      {"far from every wall", kPlainMover, 0, 40, 0, 41, 1, 1, 1, 0, false, false, kWall, true},
      {"its own position", kPlainMover, 0, 0, 0, 0, 1, 1, 1, 0, false, false, kWall, true},
      {"its own position, marked", kPlainMover, 0, 0, 0, 0, 1, 1, 1, 0, false, true, kWall, true},
      {"edge on edge with wall 0", kPlainMover, 0, 0, 10, 0, 1, 1, 1, 0, false, false, kWall, true},
      {"a pixel into walls 0 and 1", kPlainMover, 0, 0, 11, 4, 1, 1, 1, 0, false, false, kWall, true},
      {"a pixel into walls 0 and 1, first only", kPlainMover, 0, 0, 11, 4, 1, 1, 1, 0, false, false, kWall, false},
      {"under half a pixel of overlap", kPlainMover, 0, 0, 10.4f, 0, 1, 1, 1, 0, false, false, kWall, true},
      {"integer mode, edge on edge", kPlainMover, 0, 0, 10, 0, 1, 1, 1, 0, true, false, kWall, true},
      {"integer mode, rounded into wall 3", kPlainMover, 0, 0, 3.6f, 5.6f, 1, 1, 1, 0, true, false, kWall, true},
      {"centred sprite over three walls", kPlainMover, 0, 0, 26, 9, 4, 1, 1, 0, false, false, kWall, true},
      {"mirrored and stretched", kPlainMover, 0, 0, 26, 9, 4, -1, 2.5f, 0, false, false, kWall, true},
      {"rotated", kPlainMover, 0, 0, 24, 6, 4, 1, 1, 30, false, false, kWall, true},
      {"rotated, integer mode", kPlainMover, 0, 0, 24, 6, 4, 1, 1, 30, true, false, kWall, true},
      {"marked before a miss", kPlainMover, 0, 0, 0, 30, 1, 1, 1, 0, false, true, kWall, true},
      {"marked before a hit", kPlainMover, 0, 0, 12, 2, 1, 1, 1, 0, false, true, kWall, true},
      {"queued mover, hit", kQueuedMover, 0, 0, 12, 2, 1, 1, 1, 0, false, false, kWall, true},
      {"queued mover, miss, marked", kQueuedMover, 0, 0, 0, 30, 1, 1, 1, 0, false, true, kWall, true},
      {"every instance", kPlainMover, 0, 0, 11, 4, 1, 1, 1, 0, false, false, -3, true},
      {"one wall by id, hit", kPlainMover, 0, 0, 12, 2, 1, 1, 1, 0, false, false, 0, false},
      {"one wall by id, miss", kPlainMover, 0, 0, 0, 20, 1, 1, 1, 0, false, false, 0, false},
      {"one wall by id, marked", kPlainMover, 0, 0, 12, 2, 1, 1, 1, 0, false, true, 0, false},
      {"one wall by id, own position, marked", kPlainMover, 11, 0, 11, 0, 1, 1, 1, 0, false, true, 0, false},
      {"one wall by id, queued mover", kQueuedMover, 0, 0, 12, 2, 1, 1, 1, 0, false, true, 0, false},
  };
  for (const Case& k : cases) {
    const Outcome moved = Run(k, true);
    const Outcome trial = Run(k, false);
    EXPECT_EQ(trial.answer, moved.answer) << k.name;
    EXPECT_EQ(trial.listed, moved.listed) << k.name;
    EXPECT_EQ(trial.x, moved.x) << k.name;
    EXPECT_EQ(trial.y, moved.y) << k.name;
    EXPECT_EQ(0, std::memcmp(trial.box, moved.box, sizeof trial.box)) << k.name;
    EXPECT_EQ(trial.flags, moved.flags) << k.name;
    EXPECT_EQ(trial.refreshHead, moved.refreshHead) << k.name;
    EXPECT_EQ(trial.checkHead, moved.checkHead) << k.name;
  }
  // The table reaches hits and misses of both forms.
  EXPECT_EQ(Run(cases[4], false).listed, (std::vector<int>{0, 1}));
  EXPECT_EQ(Run(cases[5], false).answer, 0);
  EXPECT_EQ(Run(cases[8], false).listed, std::vector<int>{3});
  EXPECT_EQ(Run(cases[0], false).listed, std::vector<int>{});
  EXPECT_EQ(Run(cases[18], false).answer, 0);
  EXPECT_EQ(Run(cases[19], false).answer, -1);
}

// A mover testing place after place in a tree that stands still is answered from the entries
// recorded around its last search; the answers follow the walk's, and a wall moved in between
// is seen at once.
TEST_F(PlacementTrialBox, RepeatedTestsInAStillTreeAnswerAsTheWalk) {
  ObjectTable_Find(kWall)->flags |= OBJECT_COLLIDES;  // walls keep their tree entries up to date
  const std::vector<CInstance*> walls = AddWalls();
  CInstance* mover = Add(0, 0, kPlainMover);
  auto listed = [&](float px, float py, bool alwaysMoves) {
    g_placementAlwaysMoves = alwaysMoves;
    CDS_List list;
    bw::Instance_PlaceQuery(mover, px, py, kWall, &list);
    g_placementAlwaysMoves = false;
    std::vector<int> out;
    for (CInstance* inst : Listed(list))
      out.push_back(int(std::find(walls.begin(), walls.end(), inst) - walls.begin()));
    return out;
  };
  int hits = 0;
  for (int step = 0; step < 60; ++step) {
    if (step == 30) {
      bw::Instance_SetPosition(walls[1], 16,
                           30);  // out of the way of the first half's places, into the second's
      bw::Instance_SetPosition(walls[3], 2, 4);
    }
    const float px = float(step % 30) * 0.5f, py = 4 + float(step % 7) * 0.75f;
    const std::vector<int> walk = listed(px, py, true);
    EXPECT_EQ(listed(px, py, false), walk) << "step " << step;
    hits += walk.empty() ? 0 : 1;
  }
  EXPECT_GT(hits, 10);
  EXPECT_EQ(listed(11, 4, false), std::vector<int>{0});
  EXPECT_EQ(listed(3, 4, false), std::vector<int>{3});
  // Standing by the place where a wall comes to stand.
  EXPECT_EQ(listed(3, 20, false), std::vector<int>{});
  EXPECT_EQ(listed(3, 20, false), std::vector<int>{});
  bw::Instance_SetPosition(walls[4], 6, 22);
  EXPECT_EQ(listed(3.5f, 20, false), std::vector<int>{4});
  bw::Instance_SetPosition(walls[4], 60, 60);
  EXPECT_EQ(listed(3, 20, false), std::vector<int>{});
}

}  // namespace
}  // namespace bw::instance_test

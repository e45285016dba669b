// The objects chunk written by datawin and read by the runner: records, physics by format
// version, event maps completed with inheritance and collision fan-out, and damaged files.

#include "runner/instance/objects_chunk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/instance/object_types.h"
#include "runner/base/cevent.h"
#include "runner/main/game_data.h"
#include "runner/value/objects/code_unit.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/objects_chunk.h"

namespace bw::objects_chunk_test {

using datawin::ObjectEvent;
using datawin::ObjectRecord;

class ObjectsChunk : public ::testing::Test {
 protected:
  void TearDown() override {
    ObjectTable_Free();
    GameData_Free();
  }
  // Writes a header of the version and the objects, then loads the file through both passes.
  bool Load(const std::vector<ObjectRecord>& objects, uint8_t version = 17,
            const std::vector<bool>& empty = {}) {
    datawin::Writer w;
    datawin::GameHeader h;
    h.version = version;
    h.roomOrder = {0};
    datawin::WriteHeaderChunk(w, h);
    datawin::WriteObjectsChunk(w, objects, version, empty);
    file_ = w.Finish();
    GameData_Free();
    GameData_PreScan(file_.data(), static_cast<uint32_t>(file_.size()));
    return GameData_ProcessChunks(file_.data(), static_cast<uint32_t>(file_.size()));
  }
  static ObjectRecord Named(const char* name, int32_t parent = -1,
                            std::vector<ObjectEvent> events = {}) {
    ObjectRecord o;
    o.name = name;
    o.parent = parent;
    o.events = std::move(events);
    return o;
  }
  std::vector<uint8_t> file_;
};

TEST_F(ObjectsChunk, RecordsRoundTrip) {
  ObjectRecord wall = Named("oWall");
  wall.sprite = 3;
  wall.visible = false;
  wall.solid = true;
  wall.persistent = true;
  wall.depth = -40;
  wall.mask = 7;
  ObjectRecord ball = Named("oBall", 0);
  ball.sprite = static_cast<int32_t>(0x80000005u);  // the marker bit over sprite 5
  ball.managed = true;
  ball.usesPhysics = true;
  ball.sensor = true;
  ball.shape = 2;
  ball.density = 1.5f;
  ball.group = -3;
  ball.friction = 0.75f;
  ball.awake = false;
  ball.kinematic = true;
  ball.vertices = {0, 0, 16, 0, 16, 16};
  ASSERT_TRUE(Load({wall, {}, ball}, 17, {false, true, false}));

  EXPECT_EQ(Instance_ObjectTableSlotCount(), 4);
  EXPECT_FALSE(ObjectTable_Exists(1));
  const ObjectAsset* w = ObjectTable_Find(0);
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(w->name, "oWall");
  EXPECT_EQ(w->spriteIndex, 3);
  // Solid, persistent, may enter the trees, events completed; not visible.
  EXPECT_EQ(w->flags, 0x01u | 0x04u | 0x10u | 0x40u);
  EXPECT_EQ(w->depth, -40);
  EXPECT_EQ(w->maskIndex, 7);
  EXPECT_EQ(w->parent, nullptr);

  const ObjectAsset* b = ObjectTable_Find(2);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->spriteIndex, 5);
  EXPECT_EQ(b->parent, w);
  EXPECT_TRUE(b->IsDescendantOf(0));
  EXPECT_FALSE(b->IsDescendantOf(2)) << "an object is not its own descendant";
  EXPECT_EQ(b->flags & 0x80u, 0x80u);
  EXPECT_TRUE(Instance_ObjectTableAnyManaged());
  EXPECT_TRUE(b->usesPhysics);
  EXPECT_TRUE(b->physics.sensor);
  EXPECT_EQ(b->physics.shape, 2);
  EXPECT_EQ(b->physics.density, 1.5f);
  EXPECT_EQ(b->physics.group, -3);
  EXPECT_EQ(b->physics.friction, 0.75f);
  EXPECT_FALSE(b->physics.awake);
  EXPECT_TRUE(b->physics.kinematic);
  EXPECT_EQ(b->physics.points, (std::vector<float>{0, 0, 16, 0, 16, 16}));

  // The internal object follows the slots and is left out of the listing.
  EXPECT_STREQ(ObjectTable_GetName(3), "__VxInternalObject__3");
  EXPECT_EQ(Instance_ObjectTableInternalIndex(), 3);
  EXPECT_FALSE(ObjectTable_Find(3)->HasEvent(0, 0));
  std::vector<int32_t> ids;
  ObjectTable_ListIds(ids);
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(ObjectTable_FindByName("oBall"), 2);
  EXPECT_STREQ(ObjectTable_GetName(1), "<undefined>");
}

TEST_F(ObjectsChunk, PhysicsFieldsFollowTheFormatVersion) {
  struct Case {
    uint8_t version;
    bool physics;  // the block is read
    bool extras;   // friction, awake and kinematic are read
  };
  for (const Case k : {Case{5, false, false}, Case{8, true, false}, Case{9, true, true}}) {
    ObjectRecord o = Named("oBody", -1, {{3, 0, {}}});
    o.usesPhysics = true;
    o.friction = 0.9f;
    o.awake = false;
    o.kinematic = true;
    o.vertices = {1, 2};
    ASSERT_TRUE(Load({o}, k.version)) << int(k.version);
    const ObjectAsset* a = ObjectTable_Find(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->usesPhysics, k.physics) << int(k.version);
    EXPECT_EQ(a->physics.points.size(), k.physics ? 2u : 0u) << int(k.version);
    EXPECT_EQ(a->physics.friction, k.extras ? 0.9f : (k.physics ? 0.2f : 0.0f));
    EXPECT_EQ(a->physics.awake, !k.extras);
    EXPECT_EQ(a->physics.kinematic, k.extras);
    // The event lists are found after the block whatever its length.
    EXPECT_TRUE(a->HasEvent(3, 0)) << int(k.version);
  }
}

TEST_F(ObjectsChunk, EventsAreInheritedFromTheNearestAncestor) {
  ASSERT_TRUE(Load({Named("oBase", -1, {{3, 0, {}}, {0, 0, {}}}),
                    Named("oMiddle", 0, {{3, 0, {}}}),
                    Named("oLeaf", 1),
                    Named("oOrphan", 9)}));  // names no object: no parent
  const ObjectAsset* base = ObjectTable_Find(0);
  const ObjectAsset* middle = ObjectTable_Find(1);
  const ObjectAsset* leaf = ObjectTable_Find(2);
  EXPECT_NE(middle->GetEvent(3, 0), base->GetEvent(3, 0));
  EXPECT_EQ(middle->GetEvent(3, 0)->objectIndex, 1);
  EXPECT_EQ(leaf->GetEvent(3, 0), middle->GetEvent(3, 0)) << "the child's, not the grandparent's";
  EXPECT_EQ(leaf->GetEvent(0, 0), base->GetEvent(0, 0));
  EXPECT_EQ(leaf->GetEvent(0, 0)->objectIndex, 0);
  EXPECT_EQ(ObjectTable_Find(3)->parent, nullptr);
  EXPECT_FALSE(ObjectTable_Find(3)->HasEvent(3, 0));
}

TEST_F(ObjectsChunk, CollisionEventsFanOutToTheTargetsDescendants) {
  // X (0) has children X1 (1) and X2 (2); X1 has X11 (3). B (4) collides with X; C (5) with X
  // and with X1; D (6) is a child of B.
  ASSERT_TRUE(Load({Named("oX"), Named("oX1", 0), Named("oX2", 0), Named("oX11", 1),
                    Named("oB", -1, {{4, 0, {}}}), Named("oC", -1, {{4, 0, {}}, {4, 1, {}}}),
                    Named("oD", 4), Named("oE", -1, {{4, 42, {}}})}));
  const ObjectAsset* b = ObjectTable_Find(4);
  CEvent* withX = b->GetEvent(4, 0);
  ASSERT_NE(withX, nullptr);
  for (int32_t target : {1, 2, 3}) EXPECT_EQ(b->GetEvent(4, target), withX) << target;
  const ObjectAsset* c = ObjectTable_Find(5);
  EXPECT_EQ(c->GetEvent(4, 2), c->GetEvent(4, 0));
  EXPECT_NE(c->GetEvent(4, 1), c->GetEvent(4, 0));
  EXPECT_EQ(c->GetEvent(4, 3), c->GetEvent(4, 1)) << "the nearer target's event wins";
  const ObjectAsset* d = ObjectTable_Find(6);
  for (int32_t target : {0, 1, 2, 3}) EXPECT_EQ(d->GetEvent(4, target), withX) << target;
  // Taking part in collision queries reaches the object's descendants that take part in
  // nothing yet.
  ObjectTable_Find(3)->flags |= 0x08;
  ObjectTable_Find(0)->MarkQueryParticipant();
  for (int32_t i : {0, 1, 2}) EXPECT_NE(ObjectTable_Find(i)->flags & 0x20u, 0u) << i;
  EXPECT_EQ(ObjectTable_Find(3)->flags & 0x20u, 0u) << "it takes part in collision events";
  EXPECT_EQ(ObjectTable_Find(4)->flags & 0x20u, 0u);
  // A collision event with no object keeps its entry and goes nowhere else.
  EXPECT_TRUE(ObjectTable_Find(7)->HasEvent(4, 42));
  for (int32_t i = 0; i < 8; ++i)
    EXPECT_NE(ObjectTable_Find(i)->flags & OBJECT_EVENTS_FANNED_OUT, 0u) << i;
}

TEST_F(ObjectsChunk, EventsBindTheCodeTheirFirstActionNames) {
  const bool oldMode = Value_CompiledMode();
  Value_SetCompiledMode(true);
  ASSERT_TRUE(Load({Named("oCode", -1, {{0, 0, 4}, {3, 1, -1}, {3, 2, {}}})}));
  Value_SetCompiledMode(oldMode);
  const ObjectAsset* o = ObjectTable_Find(0);
  ASSERT_NE(o->GetEvent(0, 0), nullptr);
  ASSERT_NE(o->GetEvent(0, 0)->code, nullptr);
  EXPECT_EQ(o->GetEvent(0, 0)->code->index, 4);
  EXPECT_EQ(o->GetEvent(0, 0)->objectIndex, 0);
  for (int32_t sub : {1, 2}) {
    ASSERT_NE(o->GetEvent(3, sub), nullptr) << sub;
    EXPECT_EQ(o->GetEvent(3, sub)->code, nullptr) << sub;
  }
}

// A damaged file whose parents form a loop must not hang the inheritance walks: the load
// ends with a message naming the chunk and the table stays empty.
TEST_F(ObjectsChunk, ParentChainsThatLoopAreRefused) {
  struct Case {
    std::vector<int32_t> parents;
  };
  for (const Case& k : {Case{{0}}, Case{{1, 0}}, Case{{-1, 2, 3, 1}}}) {
    std::vector<ObjectRecord> objects;
    for (int32_t p : k.parents) objects.push_back(Named("oLoop", p, {{4, 0, {}}, {3, 0, {}}}));
    EXPECT_FALSE(Load(objects)) << k.parents.size();
    EXPECT_NE(g_GameData.damage.find("OBJT"), std::string::npos) << g_GameData.damage;
    EXPECT_NE(g_GameData.damage.find("loops back on itself"), std::string::npos);
    EXPECT_EQ(Instance_ObjectTableNodeCount(), 0);
  }
}

TEST_F(ObjectsChunk, DamagedRecordsEndTheLoad) {
  ASSERT_TRUE(Load({Named("oFine", -1, {{3, 0, {}}})}));
  // The chunk's own fields, found through the written file: the record offset and the event
  // type count right after its physics block.
  const uint8_t tag[] = {'O', 'B', 'J', 'T'};
  size_t at = 0;
  for (; at + 4 <= file_.size(); ++at)
    if (std::memcmp(file_.data() + at, tag, 4) == 0) break;
  ASSERT_LT(at + 16, file_.size());
  uint32_t record;
  std::memcpy(&record, file_.data() + at + 12, 4);
  const uint32_t typeCount = record + 0x54;  // version 17: the block ends at +0x54 (no vertices)
  const uint32_t vertexCount = record + 0x44;
  struct Case {
    uint32_t offset;
    uint32_t value;
  };
  for (const Case k : {Case{typeCount, 0x7FFFFFFF}, Case{vertexCount, 0xFFFFFFFF},
                       Case{vertexCount, 0x10000000}}) {
    std::vector<uint8_t> damaged = file_;
    std::memcpy(damaged.data() + k.offset, &k.value, 4);
    GameData_Free();
    GameData_PreScan(damaged.data(), static_cast<uint32_t>(damaged.size()));
    EXPECT_FALSE(GameData_ProcessChunks(damaged.data(), static_cast<uint32_t>(damaged.size())));
    EXPECT_NE(g_GameData.damage.find("OBJT"), std::string::npos) << g_GameData.damage;
    EXPECT_EQ(Instance_ObjectTableNodeCount(), 0);
  }
}

}  // namespace bw::objects_chunk_test

// The room's instance lists: creation, removal, the purge of destroyed instances, activation
// changes at the frame's safe points, the clean up a destroyed room gives, and the saved state.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "runner/instance/collision_queries.h"
#include "runner/instance/collision_trees.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/io/buffer.h"
#include "tests/fixtures/runner/instance/event_test_support.h"
#include "runner/base/frame_state.h"
#include "runner/room/safe_point.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/instance/instance_lifecycle.h"
#include "runner/base/room.h"
#include "runner/room/room_state.h"
#include "runner/room/room_record.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/room/rooms.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/instance/physics_world.h"
#include "runner/value/heap/vx_exception.h"

#include <string>

namespace bw::room_instance_lists_test {

// The fixture for the whole suite: object 0 is the type of every instance made, and `object_` lets
// a test change that type's flags, sprite or events before making one.
class RoomLists : public event_test::EventWorld {
 protected:
  void SetUp() override {
    EventWorld::SetUp();
    object_ = AddObject(0);
    // The tally is a global shared by all tests, so each one has to begin from zero.
    g_destroyedInstanceCount = 0;
  }
  void TearDown() override {
    // Instances the room made are the room's: they go with it, not with the fixture.
    Instance_RoomRemoveAllActiveInstances(room_.get());
    Instance_RoomRemoveAllDeactivatedInstances(room_.get());
    // The queue holds plain pointers to this test's instances, so it is emptied before another
    // test's safe point can walk it.
    g_pendingLists.activation.clear();
    EventWorld::TearDown();
  }
  // Follows `roomNext` from whichever head it is given, so it reads the active and the deactivated
  // list alike. Comparing the result checks the order as well as the membership.
  std::vector<int32_t> Ids(CInstance* first) {
    std::vector<int32_t> ids;
    for (CInstance* i = first; i != nullptr; i = i->roomNext) ids.push_back(i->id);
    return ids;
  }
  // The flag changes at once, but the instance stays on its list until the queue is processed.
  // Nothing here stops an instance from being queued twice.
  void Deactivate(CInstance* inst, bool on) {
    inst->SetFlag(INSTANCE_DEACTIVATED, on);
    g_pendingLists.activation.push_back(inst);
  }
  ObjectAsset* object_ = nullptr;
};

TEST_F(RoomLists, CreatedInstancesJoinTheActiveListTheIdMapAndALayer) {
  CInstance* a = Instance_RoomCreateInstanceAtDepth(room_.get(), 1, 2, -5, 0);
  CInstance* b = Instance_RoomCreateInstance(room_.get(), 3, 4, 0);
  EXPECT_EQ(Ids(room_->firstActive), (std::vector<int32_t>{a->id, b->id}));
  EXPECT_EQ(b->id, a->id + 1);
  EXPECT_EQ(room_->lastActive, b);
  EXPECT_EQ(room_->instanceCount, 2);
  EXPECT_EQ(a->depth, -5);
  EXPECT_EQ(Base_InstanceIdMapFind(b->id), b);
  EXPECT_TRUE(a->HasFlag(INSTANCE_ON_LAYER));
  // A null layer makes nothing, which the unchanged count below confirms.
  EXPECT_EQ(Instance_RoomCreateInstanceOnLayer(room_.get(), 0, 0, nullptr, 0), nullptr);
  EXPECT_EQ(room_->instanceCount, 2);
}

// A managed instance made while managed objects are locked is reported, and still made.
TEST_F(RoomLists, ManagedInstanceCreatedWhileLockedIsReportedAndStillCreated) {
  object_->flags |= OBJECT_MANAGED;
  Instance_RoomCreateInstanceAtDepth(room_.get(), 0, 0, 0, 0);  // unlocked: no report
  RollbackReadOnlyCount = 1;
  std::string message;
  // The throw loses the returned pointer, so the room's count is what shows that the instance
  // exists: one from the unlocked call and one from this call make 2. If nothing is thrown,
  // `message` stays empty and the comparison fails.
  try {
    Instance_RoomCreateInstanceAtDepth(room_.get(), 0, 0, 0, 0);
  } catch (const VxBWSException& e) {
    message = testing_io::ThrownMessage(e.Value());
  }
  // The lock is global, and later tests create instances too, so it is released before anything
  // else happens.
  RollbackReadOnlyCount = 0;
  EXPECT_EQ(message,
            "Unable to create managed object during draw or destroy event and before the "
            "rollback start event. No error");
  EXPECT_EQ(room_->instanceCount, 2);
  object_->flags &= ~OBJECT_MANAGED;
}

TEST_F(RoomLists, RemovalWithTheMembershipTestLeavesOtherListsAlone) {
  CInstance* a = Instance_RoomCreateInstance(room_.get(), 0, 0, 0);
  CInstance* b = Instance_RoomCreateInstance(room_.get(), 0, 0, 0);
  CRoom other;
  // The last argument asks for the membership test. The links of `a` belong to `room_`, so `other`
  // must keep its count of 0 and `room_` its two instances.
  Instance_RoomRemoveInstance(&other, a, false, false, true);  // not in that room: its lists stay as they are
  EXPECT_EQ(room_->instanceCount, 2);
  EXPECT_EQ(other.instanceCount, 0);
  // Detaching undoes the filing (list, id map, layer) but leaves the instance whole, which is what
  // lets the same `b` be adopted again below.
  Instance_RoomDetachInstance(room_.get(), b, true);
  EXPECT_EQ(Ids(room_->firstActive), std::vector<int32_t>{a->id});
  EXPECT_EQ(room_->lastActive, a);
  EXPECT_EQ(b->object, object_) << "a detached instance keeps its object";
  EXPECT_EQ(Base_InstanceIdMapFind(b->id), nullptr);
  EXPECT_FALSE(b->HasFlag(INSTANCE_ON_LAYER));
  // Adoption files `b` under its old id at the tail, so the list reads as it did before the
  // detach.
  Instance_RoomAdoptInstance(room_.get(), b);
  EXPECT_EQ(Ids(room_->firstActive), (std::vector<int32_t>{a->id, b->id}));
  EXPECT_EQ(Base_InstanceIdMapFind(b->id), b);
}

TEST_F(RoomLists, ActivationChangesWaitForTheSafePoint) {
  CInstance* a = Instance_RoomCreateInstance(room_.get(), 0, 0, 0);
  CInstance* b = Instance_RoomCreateInstance(room_.get(), 0, 0, 0);
  CInstance* c = Instance_RoomCreateInstance(room_.get(), 0, 0, 0);
  Deactivate(b, true);
  // Deactivated and reactivated before the safe point: it stays where it is.
  Deactivate(c, true);
  // The queue now holds b, c and c again. By the time it is processed the flag of `c` is off, so
  // neither of its entries may move it.
  Deactivate(c, false);
  EXPECT_EQ(room_->instanceCount, 3) << "nothing moves before the safe point";
  Room_ProcessPendingLists();
  EXPECT_EQ(Ids(room_->firstActive), (std::vector<int32_t>{a->id, c->id}));
  EXPECT_EQ(Ids(room_->firstDeactivated), std::vector<int32_t>{b->id});
  EXPECT_EQ(room_->deactivatedCount, 1);
  // INSTANCE_DEACTIVATED is the request. The committed flag tells that the move to the deactivated
  // list has been made, and it is cleared again when the instance moves back.
  EXPECT_TRUE(b->HasFlag(INSTANCE_DEACTIVATED_COMMITTED));
  EXPECT_TRUE(g_pendingLists.activation.empty());
  // Reactivated, it joins the tail of the active list.
  Deactivate(b, false);
  Room_ProcessPendingLists();
  // The trip through the deactivated list costs `b` its place: a, b, c has become a, c, b.
  EXPECT_EQ(Ids(room_->firstActive), (std::vector<int32_t>{a->id, c->id, b->id}));
  // `b` was the only deactivated instance, so both the head and the tail must go back to null.
  EXPECT_EQ(room_->firstDeactivated, nullptr);
  EXPECT_EQ(room_->lastDeactivated, nullptr);
  EXPECT_FALSE(b->HasFlag(INSTANCE_DEACTIVATED_COMMITTED));
}

TEST_F(RoomLists, PurgeTakesDestroyedInstancesOutOfBothListsAndTheTrees) {
  struct Case {
    int destroyed;
  };
  // Past 250 destroyed instances the trees are dropped and rebuilt instead.
  for (const Case& k : {Case{250}, Case{251}}) {
    // The two extra instances are the survivors. With 250 destroyed, 252 are made: indexes 0 to
    // 249 go, 250 and 251 stay.
    std::vector<CInstance*> made;
    for (int i = 0; i < k.destroyed + 2; ++i) made.push_back(Instance_RoomCreateInstance(room_.get(), 0, 0, 0));
    // One destroyed instance sits in the deactivated list.
    Deactivate(made[0], true);
    // Moves `made[0]` to the deactivated list before it is marked destroyed, so the purge has to
    // search both lists to bring `deactivatedCount` back to 0.
    Room_ProcessPendingLists();
    for (int i = 0; i < k.destroyed; ++i) {
      made[i]->SetFlag(INSTANCE_DESTROYED, true);
      // The test sets the flag directly, so it raises the global tally in step with it. The purge
      // must bring the tally back to zero.
      ++g_destroyedInstanceCount;
    }
    Instance_RoomPurgeDestroyedInstances(room_.get(), false);
    // Whether the trees were dropped and rebuilt or entries removed one by one, no destroyed
    // instance is left in them.
    EXPECT_LE(CollisionTrees_Get(0)->Count(), 2) << k.destroyed;
    EXPECT_EQ(Ids(room_->firstActive), (std::vector<int32_t>{made[k.destroyed]->id,
                                                             made[k.destroyed + 1]->id}));
    EXPECT_EQ(room_->instanceCount, 2);
    EXPECT_EQ(room_->deactivatedCount, 0);
    EXPECT_EQ(g_destroyedInstanceCount, 0);
    // Takes the two survivors out, so that the next case starts with an empty room.
    Instance_RoomRemoveAllActiveInstances(room_.get());
  }
}

// The same purge seen through the trees the queries read: instances with a 10 x 10 box each,
// one per 20 pixels.
TEST_F(RoomLists, PurgedInstancesLeaveTheTreesAndSurvivorsAreStillFoundByQueries) {
  // The box edges are inclusive: 0 to 9 covers 10 pixels. The sprite table is given the address of
  // this local, so the table is cleared at the end of the test, while the sprite still exists.
  CSprite box;
  box.frameCount = 1;
  box.width = box.height = 10;
  box.bbox[2] = box.bbox[3] = 9;
  Sprite_TablePut(0, &box);
  object_->spriteIndex = 0;
  object_->flags |= uint32_t{OBJECT_COLLIDES} | uint32_t{OBJECT_MAY_ENTER_TREES};
  struct Case {
    int destroyed;
  };
  // 3 is an ordinary small purge, 250 is the last count whose entries are removed one by one, and
  // 251 is the first that drops and rebuilds the trees.
  for (const Case& k : {Case{3}, Case{250}, Case{251}}) {
    std::vector<CInstance*> made;
    for (int i = 0; i < k.destroyed + 2; ++i)
      made.push_back(Instance_RoomCreateInstance(room_.get(), static_cast<float>(20 * i), 0, 0));
    // Creation only queues an instance for the trees, and this puts it in. The check that follows
    // makes sure that every instance really is in the tree, as the purge would otherwise have
    // nothing to prove.
    CollisionTrees_RefreshQueued();
    ASSERT_EQ(CollisionTrees_Get(0)->Count(), k.destroyed + 2) << k.destroyed;
    for (int i = 0; i < k.destroyed; ++i) {
      made[i]->SetFlag(INSTANCE_DESTROYED, true);
      ++g_destroyedInstanceCount;
    }
    Instance_RoomPurgeDestroyedInstances(room_.get(), false);
    // Entries may still be waiting in the queue after the purge, so it is worked off before the
    // tree is read.
    CollisionTrees_RefreshQueued();
    std::vector<CInstance*> entries;
    // The rectangle takes in the whole row: in the largest case the last of 253 instances stands
    // at x = 5040. The callback accepts each entry so that the search goes on to the next.
    CollisionTrees_Get(0)->SearchWith(RTreeRect{-1e6f, -1e6f, 1e6f, 1e6f}, [&](CInstance* i) {
      entries.push_back(i);
      return true;
    });
    std::vector<CInstance*> survivors = {made[k.destroyed], made[k.destroyed + 1]};
    // The tree promises no order, so both sides are sorted by pointer before they are compared.
    std::sort(entries.begin(), entries.end());
    std::sort(survivors.begin(), survivors.end());
    EXPECT_EQ(entries, survivors) << k.destroyed;
    // Each point lies inside one survivor's box. With 3 destroyed, index 3 stands at x = 60 and
    // covers 60 to 69, and the query asks at 65.
    for (int i = k.destroyed; i < k.destroyed + 2; ++i)
      EXPECT_EQ(Collision_PointQuery(nullptr, 20.0f * i + 5, 5, -3, false, false, nullptr),
                made[i])
          << k.destroyed << " survivor " << i;
    // This point lies in the box of `made[0]`, which is destroyed in every case, so a hit would
    // mean a stale entry.
    EXPECT_EQ(Collision_PointQuery(nullptr, 5, 5, -3, false, false, nullptr), nullptr)
        << k.destroyed;
    Instance_RoomRemoveAllActiveInstances(room_.get());
  }
  object_->spriteIndex = -1;
  object_->flags &= ~uint32_t{OBJECT_COLLIDES};
  Sprite_TableClear();
}

TEST_F(RoomLists, TheCreationFamilyMakesPhysicsBodiesAndAnAdoptedInstanceKeepsItsOwn) {
  // Instances the collector frees later may still reach the world: it outlives the test.
  static PhysicsWorld world(0.1f, 60);
  // The world is static and may already hold bodies, so the test compares differences and not
  // absolute counts.
  const int32 before = world.world->GetBodyCount();
  CSprite box;
  box.width = box.height = 8;
  box.bbox[2] = box.bbox[3] = 7;
  Sprite_TablePut(0, &box);
  object_->spriteIndex = 0;
  object_->usesPhysics = true;
  object_->physics.shape = 1;
  object_->physics.points = {0, 0, 4, 0, 4, 4};
  room_->physicsWorld = &world;
  RoomLayer* layer = Layers_RoomLayersAddForTests(room_.get(), 7, "Bodies", 7);
  // One instance from each of the three ways to create one, so the world must gain exactly three
  // bodies.
  CInstance* made[] = {Instance_RoomCreateInstance(room_.get(), 0, 0, 0), Instance_RoomCreateInstanceAtDepth(room_.get(), 0, 0, 7, 0),
                       Instance_RoomCreateInstanceOnLayer(room_.get(), 0, 0, layer, 0)};
  for (CInstance* inst : made) EXPECT_NE(inst->physicsBody, nullptr);
  EXPECT_EQ(world.world->GetBodyCount() - before, 3);
  // Built by hand and not by a creator, so it has no body. Its object does use physics, yet
  // adoption must leave `physicsBody` null and the world's count unchanged.
  auto* adopted = new CInstance(0, 0, ++Instance_LastId, 0, true);
  Instance_RoomAdoptInstance(room_.get(), adopted);
  EXPECT_EQ(adopted->physicsBody, nullptr);
  EXPECT_EQ(world.world->GetBodyCount() - before, 3);
  // The instances go while the room still points to its world; only then is the pointer cleared.
  Instance_RoomRemoveAllActiveInstances(room_.get());
  room_->physicsWorld = nullptr;
  object_->usesPhysics = false;
  object_->spriteIndex = -1;
  Sprite_TableClear();
}

TEST_F(RoomLists, ADestroyedRoomCleansUpOnlyItsLiveInstancesThatAreNotPersistent) {
  AddEvent(object_, 12, 0);
  // A room of the test's own, since it has to be destroyed halfway through while the fixture's
  // room stays current.
  auto room = std::make_unique<CRoom>();
  CInstance* plain = Instance_RoomCreateInstance(room.get(), 0, 0, 0);
  CInstance* persistent = Instance_RoomCreateInstance(room.get(), 0, 0, 0);
  persistent->SetFlag(INSTANCE_PERSISTENT, true);
  CInstance* destroyed = Instance_RoomCreateInstance(room.get(), 0, 0, 0);
  destroyed->SetFlag(INSTANCE_DESTROYED, true);
  CInstance* resting = Instance_RoomCreateInstance(room.get(), 0, 0, 0);
  resting->SetFlag(INSTANCE_DEACTIVATED, true);
  // Moves `resting` to the deactivated list, so the clean up has to reach both lists.
  Room_ApplyActivationChanges(room.get());
  // Forgets what was recorded while the room was set up; what follows comes from destroying it.
  event_test::Records().clear();
  room.reset();
  std::vector<CInstance*> cleaned;
  for (const auto& r : event_test::Records()) cleaned.push_back(r.self);
  EXPECT_EQ(cleaned, (std::vector<CInstance*>{plain, resting}));
  EXPECT_EQ(g_currentRoom, room_.get()) << "the current room is restored";
}

TEST_F(RoomLists, ManagedInstancesLeaveAndPersistentOnesGetTheirCleanUp) {
  AddEvent(object_, 12, 0);
  CInstance* plain = Instance_RoomCreateInstance(room_.get(), 0, 0, 0);
  CInstance* managed = Instance_RoomCreateInstance(room_.get(), 0, 0, 0);
  // It carries both flags to show that being persistent does not save a managed instance from
  // removal, while `keeper`, which is only persistent, stays.
  managed->SetFlag(INSTANCE_MANAGED | INSTANCE_PERSISTENT, true);
  CInstance* keeper = Instance_RoomCreateInstance(room_.get(), 0, 0, 0);
  keeper->SetFlag(INSTANCE_PERSISTENT, true);
  Instance_RoomRemoveManagedInstances(room_.get());
  EXPECT_EQ(Ids(room_->firstActive), (std::vector<int32_t>{plain->id, keeper->id}));
  event_test::Records().clear();
  Instance_RoomRunPersistentCleanUp(room_.get());
  // Stops the test unless there is exactly one record, as the next line reads index 0. `plain` is
  // still in the room and must not have been given a clean up.
  ASSERT_EQ(event_test::Records().size(), 1u);
  EXPECT_EQ(event_test::Records()[0].self, keeper);
}

TEST_F(RoomLists, ACopyTakesTheLiveInstancesOfItsSource) {
  CRoom source;
  CInstance* a = Instance_RoomCreateInstance(&source, 5, 6, 0);
  CInstance* b = Instance_RoomCreateInstance(&source, 7, 8, 0);
  b->SetFlag(INSTANCE_DEACTIVATED, true);
  Room_ApplyActivationChanges(&source);
  CRoom copy;
  bw::Room_CopyFrom(&copy, &source, false, false);
  ASSERT_EQ(copy.instanceCount, 1);
  ASSERT_EQ(copy.deactivatedCount, 1);
  // The copy holds new instances under the same ids, not the source's own pointers.
  EXPECT_NE(copy.firstActive, a);
  EXPECT_EQ(copy.firstActive->id, a->id);
  EXPECT_EQ(copy.firstActive->x, 5.0f);
  EXPECT_EQ(copy.firstDeactivated->id, b->id);
  EXPECT_TRUE(copy.firstDeactivated->HasFlag(INSTANCE_DEACTIVATED_COMMITTED));
  // Both rooms are locals that the fixture's teardown does not know, so each has its two lists
  // emptied here.
  Instance_RoomRemoveAllActiveInstances(&copy);
  Instance_RoomRemoveAllDeactivatedInstances(&copy);
  Instance_RoomRemoveAllActiveInstances(&source);
  Instance_RoomRemoveAllDeactivatedInstances(&source);
}

TEST_F(RoomLists, EffectLayerAndSequenceElementIdsStayUnique) {
  room_->AddEffectLayer(4);
  room_->AddEffectLayer(4);
  room_->AddEffectLayer(9);
  // Removing an id that is not there changes nothing, and the second 4 above was not added again.
  room_->RemoveEffectLayer(77);
  EXPECT_EQ(room_->effectLayers, (std::vector<int32_t>{4, 9}));
  room_->RemoveEffectLayer(4);
  EXPECT_EQ(room_->effectLayers, std::vector<int32_t>{9});
  room_->ClearEffectLayers();
  EXPECT_TRUE(room_->effectLayers.empty());
  for (uint32_t id : {1u, 2u, 3u}) room_->AddSequenceElementId(id);
  // Removal fills the gap with the last id: from 1, 2, 3 the 3 moves into the first slot, giving
  // 3, 2. Nothing may rely on the order of this list.
  room_->RemoveSequenceElementId(1);
  EXPECT_EQ(room_->sequenceElementIds, (std::vector<uint32_t>{3, 2}));
}

TEST_F(RoomLists, SavedStateReadsBackIntoAFreshRoom) {
  CRoom& r = *room_;
  r.speed = 45;
  r.colour = 0x102030;
  r.persistent = true;
  r.viewsEnabled = true;
  r.views[1].visible = true;
  // The fraction is there to be lost: 10.75 reads back as 10, while the angle of 12.5 keeps its
  // half.
  r.views[1].xview = 10.75f;
  r.views[1].angle = 12.5f;
  r.views[1].cameraId = 7;
  RoomLayer* layer = Layers_RoomLayersAddForTests(&r, 31, "Backdrop", 100);
  layer->hspeed = 1.5f;
  BackgroundElement* bg = ElementPool_TakeBackground();
  bg->data = new BackgroundData();
  bg->data->sprite = 3;
  bg->data->imageSpeed = 0.25f;
  TilemapElement* tilemap = ElementPool_TakeTilemap();  // 0 x 0 cells: no tile words, still the mask
  tilemap->mask = 0x7FFFF;
  SpriteElement* sprite = ElementPool_TakeSprite();
  sprite->imageIndex = 2.5f;  // not saved
  sprite->xscale = 3;
  for (LayerElement* e : {static_cast<LayerElement*>(bg), static_cast<LayerElement*>(tilemap),
                          static_cast<LayerElement*>(sprite)})
    RoomLayers_AddElement(&r, layer, e, false);
  CInstance* a = Instance_RoomCreateInstance(&r, 11, 12, 0);
  CInstance* b = Instance_RoomCreateInstance(&r, 13, 14, 0);
  b->SetFlag(INSTANCE_DEACTIVATED, true);
  // Puts `b` on the deactivated list before saving, so that the state has an instance in each
  // list.
  Room_ApplyActivationChanges(&r);

  IBuffer* buffer = new IBuffer();
  bw::Room_SaveState(&r, buffer);
  // The position after saving is the length of the state. Loading has to end at the same place,
  // which catches a field that only one side handles even if the values checked below come out
  // right.
  const int32_t written = buffer->m_Position;
  buffer->m_Position = 0;
  CRoom back;
  ASSERT_TRUE(bw::Room_LoadState(&back, buffer, false));
  EXPECT_EQ(buffer->m_Position, written);
  EXPECT_STREQ(back.caption, "\x04") << "a missing caption reads back as the text of code 4";
  EXPECT_EQ(back.speed, 45);
  EXPECT_EQ(back.colour, 0x102030u);
  EXPECT_TRUE(back.persistent);
  EXPECT_TRUE(back.viewsEnabled);
  EXPECT_TRUE(back.views[1].visible);
  EXPECT_EQ(back.views[1].xview, 10.0f) << "view rectangles are saved as whole numbers";
  EXPECT_EQ(back.views[1].angle, 12.5f);
  EXPECT_EQ(back.views[1].cameraId, 7);
  // This view was never touched, so its default width has to survive the round trip.
  EXPECT_EQ(back.views[2].wview, 640.0f);
  RoomLayer* backdrop = RoomLayers_FindLayerById(&back, 31);
  ASSERT_NE(backdrop, nullptr);
  EXPECT_STREQ(backdrop->name, "Backdrop");
  EXPECT_EQ(backdrop->hspeed, 1.5f);
  ASSERT_EQ(backdrop->elementCount, 3);
  const BackgroundElement* bgBack = nullptr;
  const TilemapElement* tilemapBack = nullptr;
  const SpriteElement* spriteBack = nullptr;
  // Elements are picked out by kind, so the test does not depend on their order. The kind has to
  // be checked first, because a static_cast does no check of its own.
  for (const LayerElement* e = backdrop->firstElement; e != nullptr; e = e->next) {
    if (e->kind == kElementBackground) bgBack = static_cast<const BackgroundElement*>(e);
    if (e->kind == kElementTilemap) tilemapBack = static_cast<const TilemapElement*>(e);
    if (e->kind == kElementSprite) spriteBack = static_cast<const SpriteElement*>(e);
  }
  ASSERT_NE(bgBack, nullptr);
  ASSERT_NE(bgBack->data, nullptr);
  EXPECT_EQ(bgBack->data->sprite, 3);
  EXPECT_EQ(bgBack->data->imageSpeed, 0.25f);
  ASSERT_NE(tilemapBack, nullptr);
  EXPECT_EQ(tilemapBack->mask, 0x7FFFFu);
  ASSERT_NE(spriteBack, nullptr);
  EXPECT_EQ(spriteBack->xscale, 3.0f);
  // It was 2.5 before saving. As the field is not part of the state, the element read back has 0.
  EXPECT_EQ(spriteBack->imageIndex, 0.0f);
  // Elements read back take new ids of their own.
  EXPECT_NE(bgBack->id, bg->id);
  EXPECT_NE(bgBack->id, spriteBack->id);
  ASSERT_EQ(back.instanceCount, 1);
  EXPECT_EQ(back.firstActive->id, a->id);
  EXPECT_EQ(back.firstActive->x, 11);
  ASSERT_EQ(back.deactivatedCount, 1);
  EXPECT_EQ(back.firstDeactivated->id, b->id);
  EXPECT_TRUE(back.firstDeactivated->HasFlag(INSTANCE_DEACTIVATED_COMMITTED));
  // A state cut short is refused, not read past its end.
  for (int32_t cut : {written / 2, 8}) {
    buffer->m_Position = 0;
    // Only the size is lowered and the bytes beyond it remain, so a loader that ignored `m_Size`
    // would read on and succeed. The two cuts fall halfway through the state and after its first 8
    // bytes.
    buffer->m_Size = cut;
    CRoom damaged;
    EXPECT_FALSE(bw::Room_LoadState(&damaged, buffer, false)) << cut;
    // A refused load may already have put instances in the room, so they are taken out before it
    // goes out of scope.
    Instance_RoomRemoveAllActiveInstances(&damaged);
  }
  Instance_RoomRemoveAllActiveInstances(&back);
  Instance_RoomRemoveAllDeactivatedInstances(&back);
  // The fixture's teardown only removes instances, so the layers and their elements are destroyed
  // here for both rooms.
  RoomLayers_DestroyAll(&back);
  RoomLayers_DestroyAll(&r);
  delete buffer;
}

}  // namespace bw::room_instance_lists_test

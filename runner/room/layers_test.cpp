// Layers and their elements: depth order, lookups through the room's id maps, element order in
// a layer, destroying elements and layers, and instances on layers with their depth changes.

#include <gtest/gtest.h>

#include <vector>

#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/frame_state.h"
#include "tests/fixtures/runner/room/layer_test_support.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_instances.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/instance/instance_ties.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::layer_test {

using Layers = LayerWorld;

// Depths 100, 0, 100 are created in that order and the list becomes zero, first100, second100. A
// lookup by depth therefore meets first100 before second100.
TEST_F(Layers, NewLayersFollowEqualDepthsAndLookupsFindThem) {
  RoomLayer* first100 = RoomLayers_CreateLayer(Room(), 100, "Back");
  RoomLayer* zero = RoomLayers_CreateLayer(Room(), 0, "front");
  RoomLayer* second100 = RoomLayers_CreateLayer(Room(), 100, "FRONT");
  EXPECT_EQ(Depths(), (std::vector<int32_t>{0, 100, 100}));
  EXPECT_EQ(Room()->firstLayer->next, first100);
  EXPECT_EQ(RoomLayers_FindLayerAtDepth(Room(), 100, false), first100);
  // With the last argument true the same depth finds nothing, although two named layers sit there.
  EXPECT_EQ(RoomLayers_FindLayerAtDepth(Room(), 100, true), nullptr);
  EXPECT_EQ(RoomLayers_FindLayerAtDepth(Room(), 50, false), nullptr);
  // Letter case is ignored; the smaller depth wins.
  EXPECT_EQ(RoomLayers_FindLayerByName(Room(), "Front"), zero);
  EXPECT_EQ(RoomLayers_FindLayerByName(Room(), nullptr), nullptr);
  for (RoomLayer* l : {first100, zero, second100}) EXPECT_EQ(RoomLayers_FindLayerById(Room(), l->id), l);
  // Ids only grow: a layer made for no room still takes one.
  RoomLayer* loose = RoomLayers_CreateLayer(nullptr, 5, "loose");
  // An exact step of 1 shows that one counter serves all these calls: the layer without a room
  // takes the next id, and the depth layer made after it takes the one following.
  EXPECT_EQ(loose->id, second100->id + 1);
  EXPECT_EQ(RoomLayers_FindLayerById(Room(), loose->id), nullptr);
  EXPECT_EQ(RoomLayers_CreateDepthLayer(Room(), 7)->id, loose->id + 1);
  // No room's list holds this layer, so the test gives it back itself, its parts before the
  // record.
  Layers_FreeParts(loose);
  Layers_ElementPoolReturnLayer(loose);
}

// Many elements over several layers are found by id through the room's map (and its one-entry
// cache), and are gone once removed.
TEST_F(Layers, ElementIdsGoThroughTheRoomsIdMap) {
  // Two independent patterns are mixed: i % 2 picks the element type and i % 3 the layer. Layer a
  // thus gets 2000 elements and b 1000, each with both types among them.
  RoomLayer* a = RoomLayers_CreateLayer(Room(), 0, "a");
  RoomLayer* b = RoomLayers_CreateLayer(Room(), 1, "b");
  std::vector<int32_t> ids;
  for (int i = 0; i < 3000; ++i) {
    LayerElement* e = i % 2 ? static_cast<LayerElement*>(ElementPool_TakeTile())
                            : static_cast<LayerElement*>(ElementPool_TakeSprite());
    ids.push_back(RoomLayers_AddElement(Room(), i % 3 ? a : b, e, false));
  }
  // Ids must rise strictly in the order of adding, whichever layer or element type they belong to.
  for (size_t i = 1; i < ids.size(); ++i) ASSERT_GT(ids[i], ids[i - 1]);
  EXPECT_EQ(a->elementCount + b->elementCount, 3000);
  // The first lookup also asks for the holding layer. The second repeats the same id at once and
  // passes no holder, which must be accepted and give the same element.
  for (size_t i = 0; i < ids.size(); ++i) {
    RoomLayer* holder = nullptr;
    LayerElement* e = RoomLayers_FindElement(Room(), ids[i], &holder);
    ASSERT_NE(e, nullptr) << i;
    EXPECT_EQ(e->id, ids[i]);
    EXPECT_EQ(holder, i % 3 ? a : b);
    EXPECT_EQ(RoomLayers_FindElement(Room(), ids[i], nullptr), e) << "the cached element";
  }
  // Removes the even positions, which leaves 1500 of the 3000. The loop after it checks both
  // halves, so a removed id that was still found would fail as surely as a kept one that was lost.
  for (size_t i = 0; i < ids.size(); i += 2) RoomLayers_RemoveElement(Room(), ids[i], true, false);
  for (size_t i = 0; i < ids.size(); ++i)
    EXPECT_EQ(RoomLayers_FindElement(Room(), ids[i], nullptr) != nullptr, i % 2 == 1) << i;
  EXPECT_EQ(a->elementCount + b->elementCount, 1500);
  // ids[1] is still on a layer of the test's room, so the null result comes from the missing room
  // and not from a missing element.
  EXPECT_EQ(RoomLayers_FindElement(nullptr, ids[1], nullptr), nullptr);
}

// Ids whose hashes differ only in the bit the map drops (k and k + 2^31) are told apart by
// their keys: each finds its own layer.
TEST_F(Layers, IdsSharingAHashFindTheirOwnLayers) {
  RoomLayer* low = Layers_RoomLayersAddForTests(Room(), 5, "low", 0);
  // The sum is made in unsigned arithmetic because 5 + 2^31 does not fit a signed int; as an
  // int32_t the id is -2147483643. The test helper takes the id as an argument, which the ordinary
  // creation call does not.
  RoomLayer* high = Layers_RoomLayersAddForTests(Room(), static_cast<int32_t>(5u + 0x80000000u), "high", 1);
  EXPECT_EQ(RoomLayers_FindLayerById(Room(), 5), low);
  EXPECT_EQ(RoomLayers_FindLayerById(Room(), static_cast<int32_t>(5u + 0x80000000u)), high);
}

TEST_F(Layers, AnElementGoesBehindActiveInstancesAndBeforeDeactivatedOnes) {
  RoomLayer* layer = RoomLayers_CreateLayer(Room(), 0, "L");
  CInstance* first = Instance_RoomCreateInstanceOnLayer(Room(), 0, 0, layer, 0);
  CInstance* second = Instance_RoomCreateInstanceOnLayer(Room(), 0, 0, layer, 0);
  CInstance* resting = Instance_RoomCreateInstanceOnLayer(Room(), 0, 0, layer, 0);
  // Deactivation takes three steps here: set the flag, queue the instance, apply the queue. The
  // element moves when the queue is applied, so the sprite must be added after that for the test
  // to mean anything.
  Instance_SetDeactivated(resting, true);
  g_pendingLists.activation.push_back(resting);
  Room_ApplyActivationChanges(Room());
  SpriteElement* sprite = ElementPool_TakeSprite();
  const int32_t id = RoomLayers_AddElement(Room(), layer, sprite, false);
  std::vector<int32_t> kinds;
  std::vector<CInstance*> holders;
  for (LayerElement* e = layer->firstElement; e != nullptr; e = e->next) {
    kinds.push_back(e->kind);
    holders.push_back(e->kind == kElementInstance ? static_cast<InstanceElement*>(e)->instance : nullptr);
  }
  // Two active instances, the sprite, then the deactivated instance. Plain appending would give 2,
  // 2, 2, 4.
  EXPECT_EQ(kinds, (std::vector<int32_t>{2, 2, 4, 2}));
  EXPECT_EQ(holders[3], resting);
  EXPECT_EQ(layer->firstElement->next->next->id, id);
  (void)first;
  (void)second;
}

// The last argument of RoomLayers_AddElementAtDepth decides whether a missing layer may be made.
// The refused call must leave the sprite unplaced, since the same element is used again right
// after it.
TEST_F(Layers, DroppingElementsRemovesEmptyAutoLayersOnly) {
  SpriteElement* s = ElementPool_TakeSprite();
  EXPECT_EQ(RoomLayers_AddElementAtDepth(Room(), 40, s, false, false), -1) << "no layer there";
  EXPECT_EQ(Room()->layerCount, 0);
  const int32_t autoId = RoomLayers_AddElementAtDepth(Room(), 40, s, false, true);
  ASSERT_GE(autoId, 0);
  // Read before the removal, because the auto-created layer goes together with its last element
  // and could not be asked afterwards.
  const int32_t autoLayer = s->layer->id;
  RoomLayer* named = RoomLayers_CreateLayer(Room(), 50, "kept");
  const int32_t namedId = RoomLayers_AddElement(Room(), named, ElementPool_TakeTile(), false);
  RoomLayers_RemoveElement(Room(), autoId, true, false);
  RoomLayers_RemoveElement(Room(), namedId, true, false);
  EXPECT_EQ(RoomLayers_FindLayerById(Room(), autoLayer), nullptr);
  // This layer was emptied in the same way but was created by name, so it stays and is the one
  // layer counted below.
  EXPECT_EQ(RoomLayers_FindLayerById(Room(), named->id), named);
  EXPECT_EQ(Room()->layerCount, 1);
}

TEST_F(Layers, DestroyingALayerDestroysItsInstancesOnceTearingDownDoesNot) {
  AddEvent(object_, 1, 0);  // destroy
  RoomLayer* layer = RoomLayers_CreateLayer(Room(), 0, "Walls");
  const int32_t layerId = layer->id;
  CInstance* a = Instance_RoomCreateInstanceOnLayer(Room(), 0, 0, layer, 0);
  CInstance* b = Instance_RoomCreateInstanceOnLayer(Room(), 0, 0, layer, 0);
  RoomLayers_AddElement(Room(), layer, ElementPool_TakeSprite(), false);
  // A destroy event that destroys the same layer again changes nothing more.
  int nested = 0;
  // Runs inside the outer RoomLayers_DestroyLayer and calls it again for the same layer. If the
  // nested call started over on the instances, the counts below would exceed 2.
  event_test::OnEvent() = [&](CInstance*, CInstance*) {
    ++nested;
    RoomLayers_DestroyLayer(Room(), layerId);
  };
  RoomLayers_DestroyLayer(Room(), layerId);
  // The handler captures this test's locals by reference, so it must be gone before they are.
  // Clearing it here also keeps it out of the second half.
  event_test::OnEvent() = nullptr;
  // Two instances give two handler calls and two recorded destroy events; the sprite on the layer
  // adds none.
  EXPECT_EQ(nested, 2);
  EXPECT_EQ(event_test::CountEvents(1, 0), 2);
  EXPECT_TRUE(a->HasFlag(INSTANCE_DESTROYED));
  EXPECT_TRUE(b->HasFlag(INSTANCE_DESTROYED));
  EXPECT_FALSE(a->HasFlag(INSTANCE_ON_LAYER));
  EXPECT_EQ(RoomLayers_FindLayerById(Room(), layerId), nullptr);
  EXPECT_EQ(Room()->layerCount, 0);

  RoomLayer* other = RoomLayers_CreateLayer(Room(), 0, "Floor");
  CInstance* c = Instance_RoomCreateInstanceOnLayer(Room(), 0, 0, other, 0);
  // Drops the two destroy events recorded above, so that the count of 0 below speaks for the
  // teardown alone.
  event_test::Records().clear();
  RoomLayers_DestroyAll(Room());
  EXPECT_EQ(event_test::CountEvents(1, 0), 0);
  // Tearing a room down merely unbinds the instance: its layer becomes -1 and its on-layer flag is
  // cleared, but it is not marked destroyed and its destroy event does not run.
  EXPECT_FALSE(c->HasFlag(INSTANCE_DESTROYED));
  EXPECT_FALSE(c->HasFlag(INSTANCE_ON_LAYER));
  EXPECT_EQ(c->layer, -1);
  EXPECT_EQ(Room()->firstLayer, nullptr);
}

// ---- instances on layers ----

TEST_F(Layers, InstancesShareAutoLayersByTruncatedDepth) {
  RoomLayer* named = RoomLayers_CreateLayer(Room(), 100, "Named");
  CInstance* a = Instance_RoomCreateInstanceAtDepth(Room(), 0, 0, 0, 0);
  a->depth = 50.7f;
  CInstance* b = Instance_RoomCreateInstance(Room(), 0, 0, 0);
  // Recreated at their own depths.
  for (CInstance* i : {a, b}) Layers_RoomRemoveInstanceFromLayer(Room(), i);
  // Both values truncate to 50 and share a layer; rounding would send them to 51 and 50. The
  // instances were taken off their first layers before this because one that is still bound
  // refuses another layer, as the end of this test shows.
  a->depth = 50.7f;
  b->depth = 50.2f;
  RoomLayers_AddInstance(Room(), a);
  RoomLayers_AddInstance(Room(), b);
  ASSERT_EQ(a->layer, b->layer);
  RoomLayer* shared = RoomLayers_FindLayerById(Room(), a->layer);
  EXPECT_EQ(shared->depth, 50);
  EXPECT_TRUE(shared->autoCreated);
  CInstance* c = Instance_RoomCreateInstance(Room(), 0, 0, 0);
  Layers_RoomRemoveInstanceFromLayer(Room(), c);
  // Truncation goes towards zero, so -0.5 belongs to depth 0; rounding down would give -1.
  c->depth = -0.5f;
  RoomLayers_AddInstance(Room(), c);
  EXPECT_EQ(RoomLayers_FindLayerById(Room(), c->layer)->depth, 0);
  CInstance* d = Instance_RoomCreateInstanceAtDepth(Room(), 0, 0, 100, 0);
  RoomLayer* dLayer = RoomLayers_FindLayerById(Room(), d->layer);
  EXPECT_NE(dLayer, named) << "a depth takes an auto-created layer, not a named one";
  // The new layer has the same depth as the named one and is filed behind it.
  EXPECT_EQ(named->next, dLayer);
  EXPECT_EQ(RoomLayers_GetInstanceLayerId(Room(), d->id), dLayer->id);
  // A second binding is refused with a console line.
  RoomLayers_AddInstanceToLayer(Room(), named, d);
  EXPECT_EQ(d->layer, dLayer->id);
  // Taking the last instance off an auto-created layer removes it.
  const int32_t dLayerId = dLayer->id;
  Layers_RoomRemoveInstanceFromLayer(Room(), d);
  EXPECT_EQ(RoomLayers_FindLayerById(Room(), dLayerId), nullptr);
  EXPECT_EQ(d->layer, -1);
}

// Depth changes are applied at the safe point: a small change moves the instance's own
// auto-created layer, a large one moves the instance, an equal auto-created layer merges.
TEST_F(Layers, DepthChangesMoveOrMergeAutoLayersAtTheSafePoint) {
  // The steps are traced on one instance: 100 to 110 keeps the layer and its id and moves the
  // layer itself, 110 to 130 puts the instance on another layer and the emptied one disappears.
  CInstance* a = Instance_RoomCreateInstanceAtDepth(Room(), 0, 0, 100, 0);
  const int32_t ownLayer = a->layer;
  a->depth = 110;
  // Writing the depth does not touch the layers. The instance has to be on this list, and the list
  // has to be applied.
  g_depthChangeList.push_back(a);
  EXPECT_EQ(RoomLayers_FindLayerById(Room(), ownLayer)->depth, 100) << "not before the safe point";
  Layers_RoomLayersApplyDepthChanges();
  EXPECT_EQ(a->layer, ownLayer);
  EXPECT_EQ(RoomLayers_FindLayerById(Room(), ownLayer)->depth, 110);
  a->depth = 130;
  g_depthChangeList.push_back(a);
  Layers_RoomLayersApplyDepthChanges();
  EXPECT_NE(a->layer, ownLayer);
  EXPECT_EQ(RoomLayers_FindLayerById(Room(), ownLayer), nullptr);
  EXPECT_EQ(RoomLayers_FindLayerById(Room(), a->layer)->depth, 130);

  CInstance* b = Instance_RoomCreateInstanceAtDepth(Room(), 0, 0, 140, 0);
  const int32_t bLayer = b->layer;
  // From 130 to 140 is a step of 10, which moved the layer itself earlier. Here an auto-created
  // layer already stands at 140, so the instance joins that one and its own layer goes.
  a->depth = 140;
  const int32_t aLayer = a->layer;
  g_depthChangeList.push_back(a);
  Layers_RoomLayersApplyDepthChanges();
  EXPECT_EQ(a->layer, bLayer) << "merged into the layer of equal depth";
  EXPECT_EQ(RoomLayers_FindLayerById(Room(), aLayer), nullptr);
  EXPECT_EQ(RoomLayers_FindLayerById(Room(), bLayer)->elementCount, 2);
  EXPECT_EQ(Depths(), (std::vector<int32_t>{140}));
}

TEST_F(Layers, LayerDepthMovesWithoutMerging) {
  RoomLayer* a = RoomLayers_CreateDepthLayer(Room(), 10);
  RoomLayer* b = RoomLayers_CreateDepthLayer(Room(), 20);
  RoomLayer* c = RoomLayers_CreateDepthLayer(Room(), 30);
  // The direction of the move decides the place among equals: coming down from 30 to 20, c stops
  // in front of b, giving a, c, b.
  RoomLayers_SetLayerDepth(Room(), c, 20, false);
  EXPECT_EQ(Depths(), (std::vector<int32_t>{10, 20, 20}));
  EXPECT_EQ(a->next, c) << "towards smaller depth: before the layers of equal depth";
  EXPECT_EQ(c->next, b);
  // 25 is beyond both layers at 20, so a goes from first to last; -5 then brings it back to the
  // front. All three layers survive although two share a depth.
  RoomLayers_SetLayerDepth(Room(), a, 25, false);
  EXPECT_EQ(Room()->lastLayer, a);
  RoomLayers_SetLayerDepth(Room(), a, -5, false);
  EXPECT_EQ(Room()->firstLayer, a);
  EXPECT_EQ(Room()->layerCount, 3);
}

TEST_F(Layers, ActivationChangesMoveTheInstancesElement) {
  RoomLayer* layer = RoomLayers_CreateLayer(Room(), 0, "L");
  CInstance* a = Instance_RoomCreateInstanceOnLayer(Room(), 0, 0, layer, 0);
  RoomLayers_AddElement(Room(), layer, ElementPool_TakeSprite(), false);
  // The layer holds just the instance and the sprite, so looking at the first or last element is
  // enough to tell their order.
  ASSERT_EQ(layer->firstElement->kind, kElementInstance);
  Instance_SetDeactivated(a, true);
  g_pendingLists.activation.push_back(a);
  Room_ApplyActivationChanges(Room());
  EXPECT_EQ(layer->lastElement->kind, kElementInstance);
  Instance_SetDeactivated(a, false);
  g_pendingLists.activation.push_back(a);
  Room_ApplyActivationChanges(Room());
  EXPECT_EQ(layer->firstElement->kind, kElementInstance);
}

TEST_F(Layers, TreeFlagsFollowTheLayersDrawPassBits) {
  // Expected flags for each draw-pass bit: 1 sets neither, 2 sets A alone, 4 sets both.
  struct Case {
    int32_t bits;
    bool a, b;
  } cases[] = {{1, false, false}, {2, true, false}, {4, true, true}};
  for (const Case& k : cases) {
    RoomLayer* layer = RoomLayers_CreateLayer(Room(), 0, "L");
    // Set before the instance is created, since the flags are checked right after it joins the
    // layer.
    layer->drawPassBits = k.bits;
    CInstance* inst = Instance_RoomCreateInstanceOnLayer(Room(), 0, 0, layer, 0);
    EXPECT_EQ(inst->HasFlag(INSTANCE_TREE_A), k.a) << k.bits;
    EXPECT_EQ(inst->HasFlag(INSTANCE_TREE_B), k.b) << k.bits;
  }
}

}  // namespace bw::layer_test

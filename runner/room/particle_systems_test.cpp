// Particle systems: the table's slots, systems placed on layers and depths, clearing back to
// depth 0, deferred depth changes at the frame's deferred-work point, moving between layers, the
// setters through their built-ins, and which systems a room change keeps and where they land.

#include "runner/draw/particles/effects/particle_reset.h"
#include "runner/draw/particles/records/particle_systems.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runner/draw/particles/builtins/particle_builtins.h"
#include "runner/room/safe_point.h"
#include "tests/fixtures/runner/room/layer_test_support.h"
#include "runner/base/room.h"
#include "runner/value/memory/handle_type.h"
#include "runner/layers/layer_records.h"

namespace bw::layer_test {

using testing_io::Invoke;

// Adds to the layer fixture a particle system table that is empty at the start of each test, and
// further rooms for the room-change tests. The helpers turn a built-in's result into a table index
// and an index into the layer that shows the system.
class ParticleSystems : public LayerWorld {
 protected:
  void SetUp() override {
    LayerWorld::SetUp();
    // The tests expect fixed slot numbers, 0 for the first system made, which holds only when
    // nothing is left in the table from before.
    PartSystem_DestroyAll();
  }
  void TearDown() override {
    // A test may leave another room, or none, as the current one. Systems are destroyed first,
    // while the rooms' layers still exist, then the other rooms' layers, and the base fixture
    // last.
    g_currentRoom = Room();
    PartSystem_DestroyAll();
    for (auto& other : otherRooms_) RoomLayers_DestroyAll(other.get());
    LayerWorld::TearDown();
  }
  // A system made by a built-in; its index.
  static int32_t Made(const testing_io::CallResult& r) {
    // These are EXPECT checks because a fatal ASSERT can be used only in a function returning
    // void, and this one returns the index.
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.value.Kind(), KIND_REF);
    EXPECT_EQ(Value_RefTypeCode(r.value.i64), kHandleParticleSystemInstance);
    return Value_RefIndex(r.value.i64);
  }
  // The layer holding the system's element in the current room, or null.
  static RoomLayer* LayerOf(int32_t system) {
    // Follows the chain from system to element id to element to layer. It searches g_currentRoom
    // and not the fixture's room, so after a room change it answers for the new room.
    const PartSystem* s = Draw_PartSystemGet(system);
    if (s == nullptr) return nullptr;
    RoomLayer* layer = nullptr;
    LayerElement* e = RoomLayers_FindElement(g_currentRoom, s->layerElement, &layer);
    if (e == nullptr) return nullptr;
    EXPECT_EQ(e->kind, kElementParticleSystem);
    // Checks the link in the other direction too: the element must name the system that led to it.
    EXPECT_EQ(static_cast<ParticleSystemElement*>(e)->system, system);
    return layer;
  }
  CRoom* NewRoom() {
    // The rooms are held by pointer, so the address returned stays valid when the vector grows.
    otherRooms_.push_back(std::make_unique<CRoom>());
    return otherRooms_.back().get();
  }
  std::vector<std::unique_ptr<CRoom>> otherRooms_;
};

TEST_F(ParticleSystems, CreatedOnDepthZeroSlotsReusedAndAutoLayersDropped) {
  const int32_t a = Made(Invoke(F_part_system_create, {}));
  const int32_t b = Made(Invoke(F_part_system_create, {}));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  // Both systems share a single auto-created layer at depth 0, which is why destroying one leaves
  // an element count of 1 and destroying the other removes the layer.
  RoomLayer* layer = LayerOf(a);
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->autoCreated);
  EXPECT_EQ(layer->depth, 0);
  EXPECT_EQ(LayerOf(b), layer);
  EXPECT_FALSE(Draw_PartSystemGet(a)->destroyAtRoomEnd) << "part_system_create makes persistent systems";
  Invoke(F_part_system_destroy, {Num(a)});
  EXPECT_EQ(Invoke(F_part_system_exists, {Num(a)}).real(), 0);
  EXPECT_EQ(Invoke(F_part_system_exists, {Num(b)}).real(), 1);
  EXPECT_EQ(layer->elementCount, 1);
  int32_t highest = 0, slots = 0;
  // Slot 0 is empty and slot 1 in use: one live system, highest index 1, and still two slots,
  // because destroying a system does not shrink the table.
  EXPECT_EQ(PartSystem_CountLive(&highest, &slots), 1);
  EXPECT_EQ(highest, 1);
  EXPECT_EQ(slots, 2);
  PartSystem_Destroy(b);
  EXPECT_TRUE(Depths().empty()) << "the emptied auto-created layer goes";
  EXPECT_EQ(Made(Invoke(F_part_system_create, {})), 0) << "the lowest empty slot is reused";
  EXPECT_EQ(PartSystem_TableSize(), 2);
  // Unchecked destroy of a bad index does nothing; checked built-ins report it.
  EXPECT_EQ(Invoke(F_part_system_destroy, {Num(9)}).error, "");
  const std::string error = Invoke(F_part_system_clear, {Num(9)}).error;
  // The "max" in the message is the number of slots, 2, and not the number of live systems, which
  // is 1 at this point.
  EXPECT_NE(error.find("argument 1 invalid reference to (particle_system_instance) - requested 9 max is 2"),
            std::string::npos)
      << error;
}

TEST_F(ParticleSystems, CreateLayerFindsLayersByNameOrIdAndReportsMissingOnes) {
  RoomLayer* fx = RoomLayers_CreateLayer(Room(), 100, "Fx");
  // The name differs from the layer's in case and is found all the same.
  const int32_t byName = Made(Invoke(F_part_system_create_layer, {Str("fx")}));
  EXPECT_EQ(LayerOf(byName), fx);
  EXPECT_EQ(Draw_PartSystemGet(byName)->depth, 100);
  EXPECT_TRUE(Draw_PartSystemGet(byName)->destroyAtRoomEnd) << "not persistent by default";
  EXPECT_EQ(Invoke(F_part_system_get_layer, {Num(byName)}).real(), fx->id);
  // The optional second argument asks for persistence, stored inverted: 1 here gives
  // destroyAtRoomEnd false.
  const int32_t byId = Made(Invoke(F_part_system_create_layer, {LayerRef(fx->id), Num(1)}));
  EXPECT_EQ(LayerOf(byId), fx);
  EXPECT_FALSE(Draw_PartSystemGet(byId)->destroyAtRoomEnd);
  const std::string noName = Invoke(F_part_system_create_layer, {Str("Missing")}).error;
  EXPECT_NE(noName.find("invalid argument 1 layer name (Missing) does not exist"), std::string::npos) << noName;
  const std::string noId = Invoke(F_part_system_create_layer, {LayerRef(9999)}).error;
  EXPECT_NE(noId.find("invalid argument 1 layer ID (9999) does not exist"), std::string::npos) << noId;
  // No asset exists until assets are read: naming one is reported and makes no system.
  for (auto call : {Invoke(F_part_system_create, {Num(0)}).error,
                    Invoke(F_part_system_create_layer, {Str("Fx"), Num(1), Num(0)}).error}) {
    EXPECT_NE(call.find("invalid reference to (particle_system_resource) - requested 0"), std::string::npos)
        << call;
  }
  EXPECT_EQ(PartSystem_CreateOnLayer(9999, false), -1);
  // Five creations have failed by now: a missing name, a missing id, two missing assets and the
  // direct call with id 9999. The table still holds the two systems made at the start.
  EXPECT_EQ(PartSystem_TableSize(), 2) << "a failed creation makes no system";
  EXPECT_EQ(fx->elementCount, 2) << "and leaves no element";
}

TEST_F(ParticleSystems, ClearRestoresDefaultsAndMovesOffLayersNotAtDepthZero) {
  RoomLayer* fx = RoomLayers_CreateLayer(Room(), 100, "Fx");
  RoomLayer* zero = RoomLayers_CreateLayer(Room(), 0, "Zero");
  // The two systems differ in persistence as well as in layer, so the loop can show that clearing
  // resets the drawing state of both and leaves that flag as each had it.
  const int32_t onFx = PartSystem_CreateOnLayer(fx->id, true);
  const int32_t onZero = PartSystem_CreateOnLayer(zero->id, false);
  for (int32_t s : {onFx, onZero}) {
    Invoke(F_part_system_position, {Num(s), Num(5), Num(6)});
    Invoke(F_part_system_colour, {Num(s), Num(0xFF), Num(0.5)});
    Invoke(F_part_system_draw_order, {Num(s), Num(0)});
    Invoke(F_part_system_clear, {Num(s)});
    const PartSystem& p = *Draw_PartSystemGet(s);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.colour, 0xFFFFFFu);
    EXPECT_EQ(p.alpha, 1);
    EXPECT_TRUE(p.oldToNew);
    EXPECT_EQ(p.depth, 0);
  }
  EXPECT_FALSE(Draw_PartSystemGet(onFx)->destroyAtRoomEnd) << "clearing keeps persistence";
  EXPECT_TRUE(Draw_PartSystemGet(onZero)->destroyAtRoomEnd);
  EXPECT_EQ(LayerOf(onZero), zero) << "a layer at depth 0 keeps its system";
  // A named layer at depth 0 is already there, yet the system moves to an auto-created one. A move
  // by depth does not take a named layer.
  RoomLayer* moved = LayerOf(onFx);
  ASSERT_NE(moved, nullptr);
  EXPECT_TRUE(moved->autoCreated);
  EXPECT_EQ(moved->depth, 0);
  EXPECT_EQ(fx->elementCount, 0);
}

TEST_F(ParticleSystems, DepthMovesAtTheDeferredWorkPointOnce) {
  RoomLayer* fx = RoomLayers_CreateLayer(Room(), 100, "Fx");
  const int32_t s = PartSystem_CreateOnLayer(fx->id, true);
  // Two changes before one deferred-work point. The depth stored on the system is the last one at
  // once, while the element stays on its layer until the lists are processed.
  Invoke(F_part_system_depth, {Num(s), Num(40.7)});
  Invoke(F_part_system_depth, {Num(s), Num(50.9)});
  EXPECT_EQ(LayerOf(s), fx) << "not moved at once";
  // Compared with a float literal: 50.9 as a double is not equal to the float that is stored.
  EXPECT_EQ(Draw_PartSystemGet(s)->depth, 50.9f);
  Room_ProcessPendingLists();
  RoomLayer* layer = LayerOf(s);
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->autoCreated);
  EXPECT_EQ(layer->depth, 50) << "the depth truncated";
  // No layer at 40 appears, so the first of the two values never reached the layers.
  EXPECT_EQ(Depths(), (std::vector<int32_t>{50, 100})) << "listed once: one move, one layer";
  // A system destroyed with its depth pending does not move the system that takes its slot.
  Invoke(F_part_system_depth, {Num(s), Num(70)});
  PartSystem_Destroy(s);
  const int32_t next = PartSystem_CreateOnLayer(fx->id, true);
  // The rest of the test depends on the new system getting the old slot; with another index the
  // pending entry could not be confused with it.
  ASSERT_EQ(next, s);
  Room_ProcessPendingLists();
  EXPECT_EQ(LayerOf(next), fx);
  // The pending 70 belonged to the destroyed system, so the newcomer keeps the depth of the layer
  // it was created on.
  EXPECT_EQ(Draw_PartSystemGet(next)->depth, 100);
}

TEST_F(ParticleSystems, LayerMovesTheElementAndTakesTheLayersDepth) {
  RoomLayer* fx = RoomLayers_CreateLayer(Room(), 100, "Fx");
  const int32_t s = Made(Invoke(F_part_system_create, {}));
  Invoke(F_part_system_layer, {Num(s), Str("Fx")});
  EXPECT_EQ(LayerOf(s), fx);
  // Moving to a layer overwrites the system's own depth, 0 until now, with that of the layer.
  EXPECT_EQ(Draw_PartSystemGet(s)->depth, 100);
  EXPECT_EQ(Depths(), (std::vector<int32_t>{100})) << "the depth-0 layer it left is gone";
  const std::string error = Invoke(F_part_system_layer, {Num(s), Str("Nope")}).error;
  EXPECT_NE(error.find("invalid argument 2 layer name (Nope) does not exist"), std::string::npos) << error;
  EXPECT_EQ(LayerOf(s), fx) << "a missing layer leaves the system where it was";
}

TEST_F(ParticleSystems, SettersStoreTheirValues) {
  const int32_t s = Made(Invoke(F_part_system_create, {}));
  // The two coordinates differ, so that storing them in the wrong order would show.
  Invoke(F_part_system_position, {Num(s), Num(3), Num(4)});
  Invoke(F_part_system_angle, {Num(s), Num(30)});
  Invoke(F_part_system_colour, {Num(s), Num(0x00FF00), Num(0.25)});
  Invoke(F_part_system_draw_order, {Num(s), Num(0)});
  Invoke(F_part_system_automatic_update, {Num(s), Num(0)});
  Invoke(F_part_system_automatic_draw, {Num(s), Num(0)});
  Invoke(F_part_system_global_space, {Num(s), Num(1)});
  // A reference into the table, so the matrix set further down can be read through it as well.
  const PartSystem& p = *Draw_PartSystemGet(s);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 4);
  EXPECT_EQ(p.angle, 30);
  EXPECT_EQ(p.colour, 0x00FF00u);
  EXPECT_EQ(p.alpha, 0.25f);
  // A draw order of 0 is stored as oldToNew being false.
  EXPECT_FALSE(p.oldToNew);
  EXPECT_FALSE(p.automaticUpdate);
  EXPECT_FALSE(p.automaticDraw);
  EXPECT_TRUE(p.globalSpace);
  const float m[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 7, 8, 0, 1};
  PartSystem_SetMatrix(s, m);
  EXPECT_EQ(p.transform[12], 7);
  // The 2 at index 0 and the 7 at index 12 come from different groups of four, so both the scale
  // and the offset part of the array are seen to arrive.
  EXPECT_EQ(p.transform[0], 2);
}

TEST_F(ParticleSystems, RoomChangeKeepsPersistentSystemsOnLayersOfTheSameName) {
  RoomLayer* fx = RoomLayers_CreateLayer(Room(), 100, "Fx");
  // Four systems cover the combinations: persistent and not, each on the room's named layer and on
  // an auto-created one. A layer id of -1 means no particular layer, and the system then starts at
  // depth 0.
  const int32_t named = PartSystem_CreateOnLayer(fx->id, true);
  const int32_t atDepth = PartSystem_CreateOnLayer(-1, true);
  PartSystem_SetDepth(atDepth, 30);
  // Applies the new depth now, so that this system sits on a layer at 30 before the room ends.
  Draw_PartSystemsApplyPendingDepths();
  const int32_t endsOnRoomLayer = PartSystem_CreateOnLayer(fx->id, false);
  const int32_t endsOnAutoLayer = PartSystem_CreateOnLayer(-1, false);
  // Kept aside because the system is gone after the room end, while its element is expected to
  // remain.
  const int32_t leftElement = Draw_PartSystemGet(endsOnRoomLayer)->layerElement;
  Invoke(F_part_system_position, {Num(named), Num(12), Num(13)});

  PartSystems_RoomEnd();
  EXPECT_FALSE(PartSystem_Exists(endsOnRoomLayer));
  EXPECT_FALSE(PartSystem_Exists(endsOnAutoLayer));
  LayerElement* stays = RoomLayers_FindElement(Room(), leftElement, nullptr);
  ASSERT_NE(stays, nullptr) << "an element on the room's own layer stays there";
  EXPECT_EQ(static_cast<ParticleSystemElement*>(stays)->system, -1);
  // The one element left is that of the ended system; the persistent system's element was taken
  // off the layer.
  EXPECT_EQ(fx->elementCount, 1);
  EXPECT_EQ(Depths(), (std::vector<int32_t>{100})) << "the auto-created layers went with their elements";
  ASSERT_TRUE(PartSystem_Exists(named));
  ASSERT_TRUE(PartSystem_Exists(atDepth));
  // Between the room end and the next room start a persistent system has no element, which -1
  // records.
  EXPECT_EQ(Draw_PartSystemGet(named)->layerElement, -1);
  EXPECT_EQ(Draw_PartSystemGet(named)->x, 12) << "a persistent system keeps its state";

  // The next room has a layer of that name (case ignored): the system goes there.
  CRoom* next = NewRoom();
  // Its depth of 7 is far from the system's 100, so finding the system here proves that the name
  // decides and not the depth.
  RoomLayer* nextFx = RoomLayers_CreateLayer(next, 7, "FX");
  g_currentRoom = next;
  PartSystems_RoomStart();
  EXPECT_EQ(LayerOf(named), nextFx);
  RoomLayer* depthLayer = LayerOf(atDepth);
  ASSERT_NE(depthLayer, nullptr);
  EXPECT_TRUE(depthLayer->autoCreated);
  EXPECT_EQ(depthLayer->depth, 30);

  // A room without the name: a layer of that name (the one it was on last) is made at the
  // system's depth.
  PartSystems_RoomEnd();
  CRoom* third = NewRoom();
  g_currentRoom = third;
  PartSystems_RoomStart();
  RoomLayer* made = LayerOf(named);
  ASSERT_NE(made, nullptr);
  // The spelling is "FX" from the second room and not "Fx" from the first: the remembered name was
  // renewed when the second room ended.
  EXPECT_STREQ(made->name, "FX");
  EXPECT_FALSE(made->autoCreated);
  // Still 100, although the layer in the second room was at 7. Being placed at a room start does
  // not change the system's depth.
  EXPECT_EQ(made->depth, 100);
  EXPECT_EQ(LayerOf(atDepth)->depth, 30);
  // Done while the third room is still current, so the elements are removed from the room that
  // holds them before the fixture's room is put back.
  PartSystem_DestroyAll();
  g_currentRoom = Room();
}

TEST_F(ParticleSystems, ResetAndShutdownEmptyBothTables) {
  PartSystem_CreateOnLayer(-1, true);
  // Reset takes the system's element away too: its auto-created layer is gone afterwards, which
  // the empty depth list shows.
  Particles_Reset();
  EXPECT_EQ(PartSystem_TableSize(), 0);
  EXPECT_TRUE(Depths().empty());
  PartSystem_CreateOnLayer(-1, false);
  Particles_Shutdown();
  EXPECT_EQ(PartSystem_TableSize(), 0);
  // Without a room a system is still made; the next room start places it at its depth.
  g_currentRoom = nullptr;
  const int32_t s = PartSystem_CreateOnLayer(-1, true);
  // With no room there is nothing to put an element in, so the system exists with element id -1
  // until PartSystems_RoomStart gives it one.
  EXPECT_EQ(Draw_PartSystemGet(s)->layerElement, -1);
  g_currentRoom = Room();
  PartSystems_RoomStart();
  ASSERT_NE(LayerOf(s), nullptr);
  EXPECT_EQ(LayerOf(s)->depth, 0);
}

}  // namespace bw::layer_test

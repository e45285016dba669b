// The two rooms' creation code: the start-up room gets the start-up object; the dungeon room looks
// up its layers first and then creates one of each controller at (0, 0), in the order their Create
// events rely on (music, hero and camera before the game controller), the hero on "Objs_Upper".

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/fixtures/game/core/controller_test_world.h"

namespace bw::game::room_creation_test {

constexpr int oInit = 154;

int g_instancesAtLayerLookup = -1;
int InstanceCount() {
  int n = 0;
  for (CInstance* i = g_currentRoom->firstActive; i != nullptr; i = i->roomNext) ++n;
  return n;
}
RValue& RecordLayerLookup(CInstance*, CInstance*, RValue& result, int, RValue**) {
  g_instancesAtLayerLookup = InstanceCount();
  return result;
}

class RoomCreation : public test::ControllerWorld {
 protected:
  void SetUp() override {
    g_instancesAtLayerLookup = -1;
    test::TestReplacements() = {{"bws_Script_InitLayers", &RecordLayerLookup, nullptr}};
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame({}));
    for (const char* name : {"Instances", "System", "Objs_Upper"}) layers_.push_back(AddLayer(name));
  }
  void TearDown() override {
    ControllerWorld::TearDown();
    test::TestReplacements().clear();
  }
  // (object, layer name) of the room's instances in creation order.
  std::vector<std::pair<int, std::string>> Created() {
    std::vector<std::pair<CInstance*, int>> byId;
    for (CInstance* i = g_currentRoom->firstActive; i != nullptr; i = i->roomNext) byId.push_back({i, i->id});
    std::sort(byId.begin(), byId.end(), [](auto& a, auto& b) { return a.second < b.second; });
    std::vector<std::pair<int, std::string>> out;
    for (auto& [inst, id] : byId) {
      EXPECT_EQ(inst->x, 0);
      EXPECT_EQ(inst->y, 0);
      std::string layer;
      for (RoomLayer* l : layers_)
        if (l->id == inst->layer) layer = l->name;
      out.push_back({inst->objectIndex, layer});
    }
    return out;
  }
  std::vector<RoomLayer*> layers_;
};

TEST_F(RoomCreation, TheStartUpRoomCreatesTheStartUpObject) {
  AddObject(oInit, "oInit");
  ASSERT_EQ(RunEvent("bws_Room_Room_Init_Create", nullptr), "");
  EXPECT_EQ(Created(), (std::vector<std::pair<int, std::string>>{{oInit, "Instances"}}));
}

TEST_F(RoomCreation, TheDungeonRoomLooksUpItsLayersThenCreatesItsControllersInOrder) {
  for (auto [index, name] : {std::pair{267, "oRender"}, {233, "oMusic"}, {150, "oHUD"}, {218, "oTavin"}, {43, "oCamera"},
                             {143, "oGame"}})
    AddObject(index, name);
  ASSERT_EQ(RunEvent("bws_Room_Room_Dungeon_Create", nullptr), "");
  EXPECT_EQ(g_instancesAtLayerLookup, 0) << "the layers are looked up before anything is created";
  EXPECT_EQ(Created(), (std::vector<std::pair<int, std::string>>{
                           {267, "System"}, {233, "System"}, {150, "System"}, {218, "Objs_Upper"}, {43, "System"}, {143, "System"}}));
}

}  // namespace bw::game::room_creation_test

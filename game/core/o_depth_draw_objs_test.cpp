// The depth-sorted drawing object: which instances of its layer it collects each frame, the order
// it runs their Draw events in, and nothing while the hero is dead.

#include <gtest/gtest.h>

#include <vector>

#include "tests/fixtures/game/core/controller_test_world.h"
#include "runner/builtins/ds_builtins.h"
#include "tests/fixtures/runner/instance/event_test_support.h"

namespace bw::game::o_depth_draw_objs_test {

// 130, 218 and 212 are among the ids the Create event puts in its type list. 131 is not, so the
// rat can be collected only through its parent 130.
constexpr int oDepthDrawObjs = 61;
constexpr int oEnemy = 130;
constexpr int oEnemyChild = 131;
constexpr int oTavin = 218;
constexpr int oItem = 212;

BW_VAR(State);
BW_VAR(ObjGrid);
BW_VAR(ObjTypeList);
BW_VAR(y_base);

class DepthDrawing : public test::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame({}));
    event_test::Records().clear();
    AddObject(oDepthDrawObjs, "oDepthDrawObjs");
    ObjectAsset* enemy = AddObject(oEnemy, "oEnemy");
    // Drawn objects record their Draw event.
    for (ObjectAsset* o : {AddObject(oTavin, "oTavin"), AddObject(oEnemyChild, "oEnemy_Rat", enemy), AddObject(oItem, "oItem")}) {
      // events_ owns the recording event while the object's map gets the raw pointer, so the
      // vector has to live as long as the fixture. Key(8, 0) is the pair the drawer passes to
      // event_perform.
      events_.push_back(event_test::RecordingEvent(o->index));
      o->events.Insert(ObjectEventMap::Key(8, 0), events_.back().get());
    }
    here_ = AddLayer("Objs_Upper", 100);
    elsewhere_ = AddLayer("Objs_Lower", 200);
    drawer_ = Spawn(oDepthDrawObjs, 0, 0, here_);
    ASSERT_EQ(RunEvent("bws_Object_oDepthDrawObjs_Create_0", drawer_), "");
    hero_ = Spawn(oTavin, 0, 50, here_);
    Var(hero_, State) = 1;
    rat_ = Spawn(oEnemyChild, 0, 30, here_);
    lifted_ = Spawn(oItem, 0, 80, here_);
    // Drawn at y 80 but standing at 10, so it sorts ahead of the rat at 30 and the hero at 50.
    // Sorted by y it would come last.
    Var(lifted_, y_base) = 10;
    // On the other layer. With y 5 it would come first in the result if the layer test let it
    // through.
    Spawn(oItem, 0, 5, elsewhere_);
  }
  // Runs one frame and returns the instances in the order their Draw events ran. Pre-Draw has to
  // come first, because Draw reads the grid, the count and the Draw flag it leaves.
  std::vector<CInstance*> Frame() {
    event_test::Records().clear();
    EXPECT_EQ(RunEvent("bws_Object_oDepthDrawObjs_Draw_76", drawer_), "");
    EXPECT_EQ(RunEvent("bws_Object_oDepthDrawObjs_Draw_0", drawer_), "");
    std::vector<CInstance*> drawn;
    for (const event_test::EventRecord& r : event_test::Records()) drawn.push_back(r.self);
    return drawn;
  }
  std::vector<std::unique_ptr<CEvent>> events_;
  RoomLayer* here_ = nullptr;
  RoomLayer* elsewhere_ = nullptr;
  CInstance *drawer_ = nullptr, *hero_ = nullptr, *rat_ = nullptr, *lifted_ = nullptr;
};

TEST_F(DepthDrawing, ItsLayersInstancesDrawByTheirBaseLineWithEnemiesThroughTheirParent) {
  EXPECT_EQ(Frame(), (std::vector<CInstance*>{lifted_, rat_, hero_}));
  // Moved and collected again next frame.
  hero_->y = 20;
  // The keys are now 10, 20 and 30, so the hero passes behind the rat.
  EXPECT_EQ(Frame(), (std::vector<CInstance*>{lifted_, hero_, rat_}));
}

TEST_F(DepthDrawing, NothingIsDrawnWhileTheHeroIsDead) {
  Var(hero_, State) = 4;
  EXPECT_TRUE(Frame().empty());
}

TEST_F(DepthDrawing, CleanUpReleasesItsGridAndList) {
  // The handles are read before the event runs, so the checks below ask about the same grid and
  // list that Create made.
  const Value grid = Var(drawer_, ObjGrid), list = Var(drawer_, ObjTypeList);
  ASSERT_EQ(RunEvent("bws_Object_oDepthDrawObjs_CleanUp_0", drawer_), "");
  EXPECT_FALSE(testing_io::Call(ds_exists, {*grid.Raw(), testing_io::Num(5)}).value.real != 0) << "grid";
  EXPECT_FALSE(testing_io::Call(ds_exists, {*list.Raw(), testing_io::Num(2)}).value.real != 0) << "list";
}

}  // namespace bw::game::o_depth_draw_objs_test

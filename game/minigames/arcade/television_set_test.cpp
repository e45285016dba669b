// The television set: its own blocker in place of the world cabinet's, the programme's cycle of
// face, overlay and strip, a visit that opens without coins and replaces the surface the idle
// cabinet kept rather than leaving it behind.

#include <gtest/gtest.h>

#include "tests/fixtures/game/minigames/arcade/arcade_test_world.h"

namespace bw::game::television_set_test {

using namespace test::arcade_world;
using test::Recorder;

BW_VAR(MiniScreenY);
BW_VAR(AnimationIndex);
BW_VAR(GameSurface);

class TelevisionSet : public test::ArcadeWorld {
 protected:
  void SetUp() override {
    ArcadeWorld::SetUp();
    c_ = Cabinet(asset::oArcade_ShredderTV, "oArcade_ShredderTV",
                 {"bws_Object_oArcades_Create_0", "bws_Object_oArcade_ShredderTV_Create_0"});
  }
  void Frame() {
    TickAlarms(c_, "oArcade_ShredderTV", {1});
    Run(c_, {"bws_Object_oArcades_Step_1", "bws_Object_oArcades_Step_0", "bws_Object_oArcade_ShredderTV_Step_0",
             "bws_Object_oArcades_Step_2"});
  }
  CInstance* c_ = nullptr;
};

TEST_F(TelevisionSet, ItSwapsTheBlockerAndPlaysItsProgrammeWhereverTheCycleStands) {
  EXPECT_EQ(Calls()[0], "WallObj_Create(\"ObjsHigher_Upper\", 88, 72, 3, 2.5)");
  const std::string own = Calls().back();
  EXPECT_TRUE(own.rfind("WallObj_Create(\"ObjsHigher_Upper\", ", 0) == 0 && own.find(", 3.75, 2)") != std::string::npos)
      << own;
  EXPECT_EQ(Recorder().Of("instance_destroy").size(), 1u) << "the world cabinet's blocker goes";
  EXPECT_EQ(Var(c_, MiniScreenY).Real(), 75);
  // The strip shows at positions 4..11, 4 pixels further left at 8..11; the overlay drops one
  // pixel on odd positions.
  const struct {
    int index;
    const char* face;
    const char* overlay;
    const char* strip;  // "" when not drawn
  } cases[] = {{0, "draw_sprite(694, 0, 50, 48)", "draw_sprite(696, 0, 48, 53)", ""},
               {3, "draw_sprite(694, 1, 50, 48)", "draw_sprite(696, 1, 48, 54)", ""},
               {4, "draw_sprite(694, 2, 50, 48)", "draw_sprite(696, 0, 48, 53)", "draw_sprite(695, 0, 0, 80)"},
               {8, "draw_sprite(694, 4, 50, 48)", "draw_sprite(696, 0, 48, 53)", "draw_sprite(695, 0, -4, 80)"},
               {11, "draw_sprite(694, 5, 50, 48)", "draw_sprite(696, 1, 48, 54)", "draw_sprite(695, 0, -4, 80)"}};
  PlaceHero(0, 6);
  Frame();
  ASSERT_EQ(Var(c_, State).Real(), 2) << "no coins: the programme opens at once";
  for (const auto& k : cases) {
    Var(c_, AnimationIndex) = k.index - 1;
    Run(c_, {"bws_Object_oArcade_ShredderTV_Alarm_1"});
    Recorder().calls.clear();
    Run(c_, {"bws_Object_oArcade_ShredderTV_Draw_73"});
    std::vector<std::string> want = {k.face, k.overlay};
    if (*k.strip) want.push_back(k.strip);
    EXPECT_EQ(Recorder().Of("draw_sprite"), want) << k.index;
  }
  Var(c_, AnimationIndex) = 11;
  Run(c_, {"bws_Object_oArcade_ShredderTV_Alarm_1"});
  EXPECT_EQ(Var(c_, AnimationIndex).Real(), 0) << "a cycle of 12";
}

TEST_F(TelevisionSet, EachVisitHoldsOneGameSurface) {
  for (int visit = 0; visit < 3; ++visit) {
    PlaceHero(20, 6);
    Frame();
    Frame();  // idle: the Begin Step keeps a surface of the programme's size
    PlaceHero(0, 6);
    Frame();
    EXPECT_EQ(Var(c_, State).Real(), 2);
    EXPECT_EQ(surfaces_.count(Var(c_, GameSurface).Int()), 1u);
    PlaceHero(0, 20);
    Frame();
    EXPECT_EQ(Var(c_, State).Real(), 0);
    EXPECT_FALSE(Glob(ArcadeVP_Show).Truthy());
  }
  // The viewport and, while idle, the programme's surface: nothing piles up visit after visit.
  EXPECT_LE(surfaces_.size(), 2u);
}

}  // namespace bw::game::television_set_test

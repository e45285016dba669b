#pragma once
// Test support for the platformer cabinet: its objects at the game's numbers with their events
// and parents, their pictures as boxes whose masks are the whole picture with the origin at the
// top left, and a cabinet standing in the room with the arcade screen shown. The cabinet has no
// parent here, so the world cabinet's and the credit base's events, which move the visit's
// states, are left out: a test sets `State` itself.

#include "game/core/asset_ids.h"
#include "game/minigames/minigame_test_world.h"

namespace bw::game::test {

namespace pitfall_world {
inline BW_VAR(State);
inline BW_VAR(ArcadeVP_Show);
inline BW_VAR(Arcade_ActiveInst);
inline BW_VAR(Harry);
inline BW_VAR(GameSurface);
}  // namespace pitfall_world

class PitfallWorld : public MinigameWorld {
 protected:
  std::vector<TestObject> ExtraObjects() const override {
    using namespace asset;
    const std::vector<std::pair<int32_t, int32_t>> creature = {{0, 0}, {3, 0}, {8, 0}};
    return {
        {oArcade_Pitfall, "oArcade_Pitfall", -1, -1, {{0, 0}, {3, 0}, {3, 2}, {8, 72}, {8, 73}}, true},
        {oPitfall_Harry, "oPitfall_Harry", sPitfall_HarryStand, -1, {{0, 0}, {2, 0}, {3, 0}, {8, 0}}, true},
        {oPitfall_Enemy, "oPitfall_Enemy", -1, -1, creature, true},
        {oPitfall_Bat, "oPitfall_Bat", sPitfall_Bat, oPitfall_Enemy, {{0, 0}, {3, 0}}, true},
        {oPitfall_Eagle, "oPitfall_Eagle", sPitfall_Eagle, oPitfall_Enemy, {{0, 0}, {3, 0}}, true},
        {oPitfall_Frog, "oPitfall_Frog", sPitfall_Frog, oPitfall_Enemy, {{0, 0}, {2, 0}, {2, 1}, {3, 0}, {8, 0}}, true},
        {oPitfall_Scorpion, "oPitfall_Scorpion", sPitfall_Scorpion, oPitfall_Enemy, {{0, 0}}, true},
        {oPitfall_Treasure, "oPitfall_Treasure", sPitfall_Gold, -1, {{0, 0}, {8, 0}}, true},
        {oPitfall_Gold, "oPitfall_Gold", sPitfall_Gold, oPitfall_Treasure, {{0, 0}}, true},
        {oPitfall_Ring, "oPitfall_Ring", sPitfall_Ring, oPitfall_Treasure, {{0, 0}}, true},
    };
  }
  std::vector<TestSprite> ExtraSprites() const override {
    using namespace asset;
    return {{sPitfall_HarryAir, 8, 16, 1}, {sPitfall_HarryRun, 8, 16, 1}, {sPitfall_HarryStand, 8, 16, 1},
            {sPitfall_Bat, 8, 6, 1},       {sPitfall_Eagle, 12, 8, 1},    {sPitfall_Frog, 8, 6, 2},
            {sPitfall_Scorpion, 8, 6, 1},  {sPitfall_Gold, 8, 6, 1},      {sPitfall_Ring, 6, 6, 1}};
  }
  void SetUp() override {
    MinigameWorld::SetUp();
    Answers()["Arcade_Hiscore_Load"] = -1;
    Answers()["Arcade_Hiscore_Check"] = false;
    Glob(pitfall_world::ArcadeVP_Show) = true;
    Glob(pitfall_world::Arcade_ActiveInst) = -4;
    cabinet_ = Inst(Create(0, 0, "Objs_Upper", asset::oArcade_Pitfall));
    ASSERT_NE(cabinet_, nullptr);
    // What the world cabinet's Create gives every cabinet.
    Var(cabinet_, pitfall_world::State) = 0;
    Var(cabinet_, pitfall_world::GameSurface) = 0;
  }

  // A visit opened (state 1 taken to the title screen) and, when `play`, a game started and
  // running; the calls made so far are forgotten.
  void OpenVisit(bool play = true) {
    Var(cabinet_, pitfall_world::State) = 1;
    Frame();
    if (play) {
      Var(cabinet_, pitfall_world::State) = 3;
      Frame();
      Var(cabinet_, pitfall_world::State) = 4;
    }
    ForgetCalls();
  }
  CInstance* Hero() const { return Inst(Var(cabinet_, pitfall_world::Harry).Get()); }
  static CInstance* Make(int32_t object, double x, double y) { return Inst(Create(x, y, "System", object)); }

  CInstance* cabinet_ = nullptr;
};

}  // namespace bw::game::test

// The two NPC kinds between the parent and the characters: the sitting one turning to a hero
// nearby (looking up only with an "up" sprite) and back to its own direction 45 steps after he
// has gone; the walking one moving along its path at its pace, snapping to a node as soon as one
// axis reaches it, stopping to face the hero who talks to it and going on to the same node once
// the box has closed, and standing still while the game is paused.

#include "tests/fixtures/game/npcs/npc_test_world.h"

namespace bw::game::npc_kinds_test {

using namespace npc_test;

BW_VAR(Dir);
BW_VAR(MainDir);
BW_VAR(SprUp);
BW_VAR(DB_Init);
BW_VAR(PathX);
BW_VAR(PathY);
BW_VAR(Path);
BW_VAR(PathNodes);
BW_VAR(PathIndex_To);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);

// The walker's coin always says "walk on" rather than "look around".
RValue& NeverLookAround(CInstance*, CInstance*, RValue& result, int, RValue**) {
  RValue_InitBool(&result, false);
  return result;
}

class NpcKinds : public NpcWorld {
 protected:
  std::vector<CompiledRoutineEntry> MoreReplacements() const override {
    return {{"bws_Script_Prob", &NeverLookAround, nullptr}};
  }
  void PutHero(double hx, double hy) {
    Var(hero_, x) = hx;
    Var(hero_, y) = hy;
  }
  static double Number(CInstance* i, VariableName& v) { return Var(i, v).Get().Real(); }
};

TEST_F(NpcKinds, ASittingNpcLooksAtTheHeroNearbyAndBackAfterHeHasGone) {
  struct Case {
    const char* what;
    double upSprite, heroDx, heroDy, dir;
  } cases[] = {
      {"beside it, to the right", -1, 20, 0, 4},
      {"above it, with an up sprite", 140, 0, -12, 1},
      {"above it, without one", -1, 0, -12, 2},
      {"far off", 140, 60, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CInstance* npc = MakeNpc(asset::oNPC_Sitting, 100, 80, {"Hi."});
    Var(npc, SprUp) = c.upSprite;
    const double nx = Number(npc, x), ny = Number(npc, y);
    PutHero(nx + c.heroDx, ny + c.heroDy);
    ASSERT_EQ(GameStep(), "");
    EXPECT_EQ(Number(npc, Dir), c.dir);
    CallScript("instance_destroy", {double(npc->id)});
  }
  // Turned to him, it keeps looking for 45 steps once he has walked off, then faces its own way.
  CInstance* npc = MakeNpc(asset::oNPC_Sitting, 100, 80, {"Hi."});
  Var(npc, MainDir) = 3;
  PutHero(Number(npc, x) + 20, Number(npc, y));
  ASSERT_EQ(GameStep(), "");
  ASSERT_EQ(Number(npc, Dir), 4);
  PutHero(Number(npc, x) + 200, Number(npc, y));
  int back = -1;
  for (int s = 1; s <= 60 && back < 0; ++s) {
    ASSERT_EQ(GameStep(), "");
    if (Number(npc, Dir) == 3) back = s;
  }
  EXPECT_EQ(back, 47) << "the alarm starts on the first step away and the turn follows its end";
}

TEST_F(NpcKinds, AWalkingNpcWalksItsPathStopsToTalkAndGoesOnToTheSameNode) {
  CInstance* npc = MakeNpc(asset::oNPC_Walking, 100, 80, {"Hello."});
  const double sx = Number(npc, x), sy = Number(npc, y);
  // Two nodes apart by 4 across and 2 down: it walks diagonally until y arrives, then snaps.
  Var(npc, PathX) = Array({sx, sx + 4});
  Var(npc, PathY) = Array({sy, sy + 2});
  Var(npc, Path) = Array({0, 1});
  Var(npc, PathNodes) = 2;
  Var(npc, PathIndex_To) = 1;  // as a character sets out its walk
  Var(npc, alarm)[0] = 1;
  PutHero(sx + 100, sy);
  ASSERT_EQ(GameStep(), "");  // the alarm sets it walking, and the step moves it at once
  ASSERT_EQ(GameStep(), "");
  EXPECT_EQ(Number(npc, x), sx + 0.5);
  EXPECT_EQ(Number(npc, y), sy + 0.5);
  // Paused: nothing moves and the alarms hold.
  Glob(Paused) = true;
  for (int s = 0; s < 5; ++s) ASSERT_EQ(GameStep(), "");
  EXPECT_EQ(Number(npc, x), sx + 0.5);
  Glob(Paused) = false;
  // Spoken to: it stops at once, facing the hero, until the box has closed.
  Var(npc, DB_Init) = true;
  ASSERT_EQ(GameStep(), "");
  ASSERT_EQ(GameStep(), "");
  ASSERT_NE(Box(), nullptr);
  const double stoppedX = Number(npc, x);
  EXPECT_EQ(Number(npc, Dir), 4) << "facing the hero to its right";
  ASSERT_TRUE(TalkThrough());
  EXPECT_EQ(Number(npc, x), stoppedX);
  // It waits 45 to 75 steps, then heads on to the node it was walking to and stands there.
  int arrived = -1;
  for (int s = 1; s <= 120 && arrived < 0; ++s) {
    ASSERT_EQ(GameStep(), "");
    if (Number(npc, y) == sy + 2) arrived = s;
  }
  ASSERT_GT(arrived, 45);
  EXPECT_EQ(Number(npc, x), sx + 4) << "snapped to the node when y reached it";
  EXPECT_EQ(Number(npc, PathIndex_To), 0) << "the next node is the first again";
}

}  // namespace bw::game::npc_kinds_test

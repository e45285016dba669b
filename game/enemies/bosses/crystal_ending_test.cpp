// The crystal scene and the final gate in process: the scene waits for the hero at the gate,
// sends its three crystals one by one, lifts the curse once at the third flash's peak and opens
// the gate when that flash has faded; the gate bursts once and is open 40 steps later.

#include "tests/fixtures/game/enemies/bosses/final_boss_test_world.h"

namespace bw::game::crystal_ending_test {

using test::EnemyCallsOf;

BW_VAR(AttackTurn);
BW_VAR(Attack);
BW_VAR_AS(SceneSetup, "Setup");
BW_VAR(Start);
BW_VAR(Destroyed);
BW_VAR(DestroyedInit);
BW_VAR(ShowBeam);
BW_VAR(LightIndex);
BW_VAR(BatX);
BW_VAR(GateX);
BW_VAR(GateY);
BW_VAR(CVisible);
BW_VAR(ShowCrystals);
BW_VAR(ShakeAmount);
BW_VAR(State);
BW_VAR(Facing);
BW_VAR(Paused);
BW_VAR_AS(BeamFrame, "Frame");
BW_BUILTIN_VAR(layer);

class CrystalEnding : public test::FinalBossWorld {
 protected:
  void SetUp() override {
    FinalBossWorld::SetUp();
    hud_ = Make(kHud, 0, 0, "System");
    Var(hud_, ShowCrystals) = true;
    AddLayer("ObjsFloor_Upper");
    // Room 0 of the final level, as the level builder sets it: the gate first, then the scene.
    gate_ = Create(kRoomX + 93, kRoomY + 60, "Objs_Upper", kGate);
    scene_ = Create(kRoomX, kRoomY, "ObjsFloor_Upper", kCrystalEnd);
    Var(hero_, x) = kRoomX + 128;
    Var(hero_, y) = 1200;
  }
  // One step of both, the scene first.
  std::string Both() {
    if (Alive(scene_)) {
      const std::string error = Frame(scene_);
      if (!error.empty()) return error;
    }
    return Frame(gate_);
  }
  static int Visible(CInstance* scene) {
    int n = 0;
    for (int i = 0; i < 3; ++i) n += CallScript("array_get", {Var(scene, CVisible).Get(), i}).Truthy();
    return n;
  }
  CInstance* hud_ = nullptr;
  CInstance* gate_ = nullptr;
  CInstance* scene_ = nullptr;
};

TEST_F(CrystalEnding, ThreeCrystalsHitTheGateThenTheCurseLiftsAndTheGateOpens) {
  EXPECT_EQ(Var(scene_, GateX).Real(), kRoomX + 93 + 34);
  EXPECT_EQ(Var(scene_, GateY).Real(), kRoomY + 60 - 10);
  ASSERT_EQ(Frames(scene_, 20), "");
  EXPECT_FALSE(Var(scene_, SceneSetup).Truthy()) << "the hero is not at the gate yet";
  Var(hero_, y) = 1156;  // exactly at the line starts it
  Glob(Paused) = true;   // the scene runs on while the game is paused
  ASSERT_EQ(Both(), "");
  EXPECT_TRUE(Var(scene_, SceneSetup).Truthy());
  EXPECT_EQ(Var(hero_, Facing).Real(), 1);
  EXPECT_EQ(Var(hero_, State).Real(), 0);
  EXPECT_EQ(EnemyCallsOf("Music_Fade"), 1);
  ASSERT_EQ(Frames(scene_, 60), "");
  EXPECT_TRUE(Var(scene_, Start).Truthy());
  EXPECT_FALSE(Var(hud_, ShowCrystals).Truthy());
  EXPECT_EQ(EnemyCallsOf("Music_Stop"), 1);
  std::vector<int> hits;
  int curseAt = -1, openAt = -1;
  for (int step = 61; step <= 2000 && openAt < 0; ++step) {
    const double turn = Var(scene_, AttackTurn).Real();
    const int cursesBefore = EnemyCallsOf("Curse_Done");
    ASSERT_EQ(Both(), "");
    if (Alive(scene_) && Var(scene_, AttackTurn).Real() > turn) {
      hits.push_back(step);
      EXPECT_EQ(Visible(scene_), 3 - int(hits.size()));
      EXPECT_EQ(Var(camera_, ShakeAmount).Real(), 2);
    }
    if (EnemyCallsOf("Curse_Done") > cursesBefore) curseAt = step;
    if (!Alive(scene_)) openAt = step;
  }
  ASSERT_EQ(hits.size(), 3u) << "the gate's crystal count";
  EXPECT_EQ(EnemyCallsOf("Curse_Done"), 1);
  EXPECT_EQ(curseAt, hits[2] + 19) << "at the peak of the third flash";
  EXPECT_EQ(openAt, hits[2] + 39) << "when the third flash has faded";
  EXPECT_EQ(hits[1] - hits[0] > 60, true) << "the next crystal flies 60 steps after a hit";
  EXPECT_TRUE(Var(gate_, Destroyed).Truthy());
  EXPECT_EQ(Var(hero_, State).Real(), 1) << "the hero is free again";
  EXPECT_EQ(Count(kDeathEffect), 1) << "the gate burst";
  ASSERT_EQ(Frames(gate_, 39), "");
  EXPECT_TRUE(Var(gate_, ShowBeam).Truthy());
  ASSERT_EQ(Frames(gate_, 1), "");
  EXPECT_FALSE(Var(gate_, ShowBeam).Truthy()) << "open 40 steps after the burst";
  EXPECT_EQ(Var(gate_, LightIndex).Real(), -1);
  Var(gate_, Destroyed) = true;
  ASSERT_EQ(Frames(gate_, 50), "");
  EXPECT_EQ(Count(kDeathEffect), 1) << "it bursts once";
  Glob(Paused) = false;
}

TEST_F(CrystalEnding, TheGateBeamFlickersHalfTheTimeInAnEightStepCycle) {
  CallScript("instance_destroy", {scene_->id});
  EXPECT_EQ(Var(gate_, BatX).Real(), kRoomX + 93 + 34.5);
  std::vector<double> frames;
  for (int i = 0; i < 9; ++i) {
    ASSERT_EQ(Frame(gate_), "");
    frames.push_back(Var(gate_, BeamFrame).Real());
  }
  EXPECT_EQ(frames, (std::vector<double>{0.5, 1, 1.5, 2, 2.5, 3, 3.5, 0, 0.5}));
}

}  // namespace bw::game::crystal_ending_test

// What every species from the rolling spike to the zol shares, in process: the pause and the held
// states stop its animation and hold its alarms; a knock-back that ends in a paused step still
// sends it to its resume state; and spent energy at the end of a knock-back destroys it.

#include "tests/fixtures/game/enemies/species/species_lz_test_world.h"

namespace bw::game::species_lz_frame_test {

BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(SpawnWait);
BW_VAR(Dir_Init);
BW_VAR_AS(SetupPending, "Setup");
BW_VAR(Energy);
BW_VAR(Type);
BW_VAR(LastImageSpeed);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_speed);

class SpeciesLzFrame : public test::SpeciesLzWorld {
 protected:
  void SetUp() override {
    SpeciesLzWorld::SetUp();
    Glob(TransitionRoomIndex) = -1;
    Value room = Struct();
    Field(room, TemplateClass) = 0;
    Field(room, TemplateSubClass) = 0;
    Field(room, TemplateIndex) = 0;
    Value tmpl = Struct();
    Field(tmpl, Sections) = Array({Struct()});
    Glob(Templates_Room) = Array({Array({Array({tmpl})})});
    SetLevelIndex(1, Array({room}));
  }
  // One of the species, past what it does only once (the hand's spawn wait; the spike's mask,
  // whose surface needs a device, is tested with the spike).
  CInstance* Active(int32_t object) {
    CInstance* e = Species(object, 60, 40);
    if (object == kWallmaster) {
      Var(e, SpawnWait) = false;
      Var(e, Dir_Init) = 90;  // what its creators hand it
    }
    if (object == kRollingSpike) Var(e, SetupPending) = false;
    return e;
  }
  static std::vector<int32_t> All() {
    std::vector<int32_t> all;
    for (const auto& [index, name] : Names()) all.push_back(index);
    return all;
  }

  inline static BW_VAR(TransitionRoomIndex);
  inline static BW_VAR(Templates_Room);
  inline static BW_VAR(TemplateClass);
  inline static BW_VAR(TemplateSubClass);
  inline static BW_VAR(TemplateIndex);
  inline static BW_VAR(Sections);
};

TEST_F(SpeciesLzFrame, PausedOrHeldEachStandsStillWithItsAlarmsHeld) {
  for (int32_t object : All()) {
    for (int held : {-1, 11, 13, 15, 16, 17}) {
      SCOPED_TRACE(testing::Message() << Names().at(object) << (held < 0 ? " paused" : " held in ") << held);
      CInstance* e = Active(object);
      if (held < 0) Glob(Paused) = true;
      else Var(e, State) = held;
      Var(e, StunCounter) = 100;  // a stun that does not end now
      for (int n = 0; n < 5; ++n) Var(e, alarm)[n] = 5 + n;
      Var(e, LastImageSpeed) = 1;
      ASSERT_EQ(Frame(e), "");
      ASSERT_EQ(Frame(e), "");
      for (int n = 0; n < 5; ++n) EXPECT_EQ(Var(e, alarm)[n].Real(), 5 + n) << n;
      EXPECT_EQ(Var(e, image_speed).Real(), 0);
      if (held >= 0) { EXPECT_EQ(Var(e, State).Real(), held); }
      Glob(Paused) = false;
      CallScript("instance_destroy", {e->id});
    }
  }
}

TEST_F(SpeciesLzFrame, AKnockBackOrStunEndingInAPausedStepStillSendsEachToItsResumeState) {
  // The resume state of each; the rolling spike has none and stays where the framework left it.
  const struct {
    int32_t object;
    int type;  // -1: as created
    int state;
  } cases[] = {{kRollingSpike, -1, 10}, {kRopa, -1, 2},     {kRope, -1, 4},     {kSkeleton, 0, 3},
               {kSkeleton, 1, 7},       {kSnapDragon, -1, 3}, {kTektite, -1, 2}, {kWallmaster, -1, 0},
               {kWizzrobe, -1, 8},      {kZazak, -1, 7},      {kVezud, -1, 3},   {kZol, -1, 3}};
  for (const auto& c : cases) {
    for (VariableName* flag : {&KnockBackDone, &StunDone}) {
      SCOPED_TRACE(testing::Message() << Names().at(c.object) << " kind " << c.type << " " << flag->Name());
      CInstance* e = Active(c.object);
      if (c.type >= 0) Var(e, Type) = c.type;
      Var(e, State) = 10;
      Var(e, *flag) = true;  // set by the last unpaused step, which the pause leaves standing
      Glob(Paused) = true;
      ASSERT_EQ(Frame(e), "");
      EXPECT_EQ(Var(e, State).Real(), c.state);
      Glob(Paused) = false;
      CallScript("instance_destroy", {e->id});
    }
  }
}

TEST_F(SpeciesLzFrame, SpentAtTheEndOfAKnockBackEachIsDestroyed) {
  for (int32_t object : All()) {
    SCOPED_TRACE(Names().at(object));
    CInstance* e = Active(object);
    Var(e, Energy) = 0;
    EndingKnockBack(e);
    for (int i = 0; i < 20 && Alive(e); ++i) ASSERT_EQ(Frame(e), "");
    EXPECT_FALSE(Alive(e));
    // Only the hand comes back, as a fresh one.
    EXPECT_EQ(Count(object), object == kWallmaster ? 1 : 0);
    for (int k = Count(object) - 1; k >= 0; --k)
      CallScript("instance_destroy", {CallScript("instance_find", {object, k})});
  }
}

}  // namespace bw::game::species_lz_frame_test

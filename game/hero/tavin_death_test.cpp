// The death sequence frame by frame (alarms, the sequences phase, then Step, as the runner orders
// them): its fixed timing, the choice of ending (game over unless a Pendant of Revival is in the
// bags and pendants work), the deaths counted only on a game over, the revival's restored hero
// and inventory, and the game-over menu handing its choice to the quit object.

#include "tests/fixtures/game/hero/hero_object_test_world.h"
#include "runner/sequence/sequence_update.h"
#include "tools/datawin/sequence_chunks.h"

namespace bw::game::tavin_death_test {
namespace {

using namespace hero_test;

BW_VAR(StatsToAdd);
BW_VAR(TavinDead);
BW_VAR(ShowRed);
BW_VAR(Falling);
BW_VAR(GameOver);
BW_VAR(ShowMenu);
BW_VAR(Quit);
BW_VAR(QuitTo);
BW_VAR(Selector_Index);
BW_VAR(SongPlaying_Index);
BW_VAR(Invincible);
BW_VAR(TavinSpr_Dead);
BW_VAR(TavinSpr_Stand_Up);
BW_VAR(TavinSpr_Stand_Down);
BW_VAR(TavinSpr_Stand_Left);
BW_VAR(TavinSpr_Stand_Right);
BW_VAR(X);
BW_VAR(Y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(sprite_index);

class DeathSequence : public HeroWorld {
 protected:
  std::function<void(datawin::Writer&)> MoreChunks() override {
    return [](datawin::Writer& w) {
      // Slot 2, the game-over sequence: 10 frames, one a game frame.
      std::vector<datawin::SequenceDesc> s(3);
      s[0].name = "sequence0";
      s[1].name = "seqTitle";
      s[2].name = "seqGameOver";
      s[2].length = 10;
      s[2].playbackSpeed = 1;
      s[2].playbackSpeedType = 1;
      datawin::WriteSequenceChunk(w, s);
    };
  }
  void SetUp() override {
    HeroWorld::SetUp();
    frame_ = 0;
    BindEvent(oTavinRevive, 0, 0, "bws_Object_oTavinRevive_Create_0");
    Glob(StatsToAdd) = Array({0, 0, 0, 0});
    Glob(TavinDead) = false;
    Glob(TavinSpr_Dead) = 510;
    Glob(TavinSpr_Stand_Up) = 511;
    Glob(TavinSpr_Stand_Down) = 512;
    Glob(TavinSpr_Stand_Left) = 513;
    Glob(TavinSpr_Stand_Right) = 514;
    Var(camera_, X) = 0;
    Var(camera_, Y) = 0;
    music_ = Spawn(oMusic, 0, 0, upper_);
    Var(music_, SongPlaying_Index) = 7;
    hero_ = MakeHero(128, 100);
    Var(hero_, State) = 4;
    Field(Item(18), Amount) = 6;
    Field(Item(17), Amount) = 0;
  }

  // One frame as the runner orders it: each alarm index over the death objects (an alarm armed by
  // a lower one's event is counted in the same pass), the sequences, the hero's animation, then
  // their Step events.
  void Frame() {
    ++frame_;
    std::vector<CInstance*> live;
    for (CInstance* i = g_currentRoom->firstActive; i != nullptr; i = i->roomNext)
      if ((i->objectIndex == oTavinDeath || i->objectIndex == oTavinRevive) && Instance_CountsForWith(i)) live.push_back(i);
    for (int a = 0; a < 12; ++a) {
      for (CInstance* i : live) {
        const bool death = i->objectIndex == oTavinDeath;
        if (!Instance_CountsForWith(i) || (!death && a > 1)) continue;
        const double left = Value(Var(i, alarm)[a]).Real();
        if (left < 0) continue;
        Var(i, alarm)[a] = left - 1;
        if (left - 1 == 0) {
          const std::string event =
              std::string("bws_Object_") + (death ? "oTavinDeath" : "oTavinRevive") + "_Alarm_" + std::to_string(a);
          ASSERT_EQ(RunEvent(event.c_str(), i), "") << event;
        }
      }
    }
    Sequences_UpdateRoom(room_.get());
    Var(hero_, image_index) = Var(hero_, image_index).Real() + Var(hero_, image_speed).Real() * 0.25;
    for (CInstance* i : live) {
      if (!Instance_CountsForWith(i)) continue;
      const std::string event = std::string("bws_Object_") + (i->objectIndex == oTavinDeath ? "oTavinDeath" : "oTavinRevive") + "_Step_0";
      ASSERT_EQ(RunEvent(event.c_str(), i), "") << event;
    }
  }
  // Frames until the flag of the death object is set (or it is gone); the frame number.
  int RunUntil(VariableName& flag, int limit = 2000) {
    while (frame_ < limit) {
      Frame();
      CInstance* d = First(oTavinDeath);
      if (d == nullptr || Var(d, flag).Truthy()) return frame_;
    }
    ADD_FAILURE() << "no " << flag.Name() << " within " << limit << " frames";
    return frame_;
  }
  // A fresh world for the next case of a table (the first case has the test's own).
  void Restart() {
    if (fresh_) {
      fresh_ = false;
      return;
    }
    TearDown();
    SetUp();
  }
  CInstance* Die() {
    CInstance* death = Spawn(oTavinDeath, 0, 0, upper_);
    EXPECT_EQ(RunEvent("bws_Object_oTavinDeath_Create_0", death), "");
    return death;
  }
  int Recorded(const char* name) { return int(std::count(Calls().begin(), Calls().end(), std::string(name))); }

  CInstance* hero_ = nullptr;
  CInstance* music_ = nullptr;
  int frame_ = 0;
  bool fresh_ = true;
};

TEST_F(DeathSequence, EndsInGameOverOrRevivesWithAWorkingPendant) {
  struct Case {
    const char* what;
    bool pendant, pendantsDisabled, revives;
  };
  for (const Case& c : {Case{"no pendant", false, false, false}, Case{"a Pendant of Revival", true, false, true},
                        Case{"pendants disabled by the curse", true, true, false}}) {
    SCOPED_TRACE(c.what);
    Restart();
    Answers()["Inventory_ItemExists"] = c.pendant;
    Answers()["Curse_Check"] = c.pendantsDisabled;
    CInstance* death = Die();
    EXPECT_TRUE(Value(Glob(Paused)).Truthy());
    EXPECT_TRUE(Value(Glob(TavinDead)).Truthy());
    EXPECT_EQ(Var(music_, SongPlaying_Index).Real(), -1);
    // The first fade reaches black on its 29th step after the 40 of waiting; 67 steps of spin.
    EXPECT_EQ(RunUntil(ShowRed), 68);
    EXPECT_EQ(RunUntil(Falling) - 68, 67);
    EXPECT_EQ(Var(hero_, sprite_index).Real(), 510);
    if (!c.revives) {
      RunUntil(GameOver);
      EXPECT_FALSE(Var(death, ShowRed).Truthy());
      EXPECT_EQ(Value(Glob(StatsToAdd)[2]).Real(), 1);
      RunUntil(ShowMenu);
      EXPECT_FALSE(Var(death, GameOver).Truthy());
      EXPECT_EQ(Recorded("Inventory_DeleteItemIndex"), 0);
      EXPECT_TRUE(Value(Glob(Paused)).Truthy());
    } else {
      // The revival runs to the end and the death object goes. The alarm phase goes index by
      // index, so alarms 7, 8 and 9, each armed by the alarm before it, are counted in the frame
      // they are armed: 681 steps after the branch, not the 684 of separate frames.
      while (Var(death, ShowRed).Truthy()) Frame();
      const int branch = frame_;
      int frames = 0;
      while (First(oTavinDeath) != nullptr && frames++ < 2000) {
        Frame();
        if (First(oTavinRevive) != nullptr) { EXPECT_FALSE(Value(Glob(TavinDead)).Truthy()); }
      }
      EXPECT_EQ(First(oTavinDeath), nullptr);
      EXPECT_EQ(frame_ - branch, 681);
      EXPECT_EQ(First(oTavinRevive), nullptr);
      EXPECT_EQ(Value(Glob(StatsToAdd)[2]).Real(), 0);
      EXPECT_EQ(Recorded("Inventory_DeleteItemIndex"), 1);
      EXPECT_EQ(Field(Item(17), Amount).Real(), 6);
      EXPECT_EQ(Var(hero_, State).Real(), 1);
      EXPECT_TRUE(Var(hero_, Invincible).Truthy());
      EXPECT_EQ(Recorded("TavinEnableFlashing"), 1);
      EXPECT_FALSE(Value(Glob(Paused)).Truthy());
      // The song of the death starts again 10 steps later.
      const auto it = std::find(Calls().begin(), Calls().end(), "Music_Play");
      ASSERT_NE(it, Calls().end());
      const auto& args = CallArgs()[size_t(it - Calls().begin())];
      EXPECT_EQ(args[0].Real(), 7);
      EXPECT_EQ(args[1].Real(), 10);
    }
  }
}

TEST_F(DeathSequence, TheMenuHandsTheChosenEntryToTheQuitObject) {
  struct Case {
    std::vector<std::set<std::string>> presses;  // one set a frame
    int quitTo;
  };
  const Case cases[] = {
      {{{"menu_input"}}, 0},
      {{{"down"}, {"down"}, {"menu_input"}}, 2},
      {{{"down"}, {"down"}, {"down"}, {"menu_input"}}, 0},  // wraps from the last entry to the first
      {{{"up"}, {"menu_input"}}, 2},                       // and from the first to the last
      {{{"down", "up", "menu_input"}}, 0},                 // both moves apply, then the confirm
      {{{"down"}, {"menu_input"}, {"down"}, {"down"}}, 1}, // nothing moves after the confirm
  };
  for (const Case& c : cases) {
    Restart();
    CInstance* death = Die();
    RunUntil(ShowMenu);
    for (const auto& press : c.presses) {
      Pressed() = press;
      Frame();
    }
    Pressed().clear();
    EXPECT_TRUE(Var(death, Quit).Truthy());
    EXPECT_EQ(Count(oQuit), 0);
    for (int i = 0; i < 45 && Count(oQuit) == 0; ++i) Frame();
    ASSERT_EQ(Count(oQuit), 1);
    EXPECT_EQ(Var(First(oQuit), QuitTo).Real(), c.quitTo);
  }
}

}  // namespace
}  // namespace bw::game::tavin_death_test

// The sand worms' fight in process: the game's three flight paths against what the flight needs,
// where a worm surfaces, the controller's timers and energies (a lifted curse included), a whole
// surfacing from the dirt mounds to the tail's dive, the head's headings, its registered hits and
// its death, the bursting of the beaten worm and the heart crystal at the end.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/fixtures/game/enemies/bosses/boss_test_world.h"
#include "runner/main/asset_ids.h"

namespace bw::game::rovozaz_fight_test {

using test::EnemyCallsOf;

BW_VAR(ID);
BW_VAR(Path);
BW_VAR(Time);
BW_VAR(z);
BW_VAR(vz);
BW_VAR(y_base);
BW_VAR(Hit);
BW_VAR(Energy);
BW_VAR(EnergyIndex);
BW_VAR(EnergyMax);
BW_VAR(Destroyed);
BW_VAR(BossCount);
BW_VAR(FlashFrame);
BW_VAR(DirtSplashInst);
BW_VAR(SectionInstList);
BW_VAR(HeartSpawn_X);
BW_VAR(HeartSpawn_Y);
BW_VAR(StartAngle);
BW_VAR(CanHurtTavin);
BW_VAR(Hit_Allowed);
BW_VAR(Cursed);
BW_VAR(CurseEffect);
BW_VAR(paths);
BW_VAR(points);
BW_VAR(kind);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);

constexpr int kBody = 28, kController = 29, kDirt1 = 30, kDirt2 = 31, kSplash = 32, kRock = 33, kTail = 34, kHead = 35,
              kHeartCrystal = 40, kExplosion = 132;

class RovozazFight : public test::BossWorld {
 protected:
  CInstance* controller_ = nullptr;

  void SetUp() override {
    BossWorld::SetUp();
    // The game's own three flight paths, from its data file's source.
    const std::filesystem::path file = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data" /
                                       "game.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const Value manifest = CallScript("json_parse", {text.str().c_str()});
    const Value list = Field(manifest, paths).Get();
    ASSERT_EQ(CallScript("array_length", {list}).Real(), 3);
    for (int k = 0; k < 3; ++k) {
      const Value p = CallScript("path_add");
      ASSERT_EQ(p.Real(), k);
      CallScript("path_set_kind", {p, Field(list[k], kind).Get()});
      CallScript("path_set_closed", {p, false});
      const Value pts = Field(list[k], points).Get();
      for (int i = 0; i < CallScript("array_length", {pts}).Int(); ++i)
        CallScript("path_add_point", {p, pts[i][0], pts[i][1], 100});
    }
  }
  void MakeFight() {
    controller_ = Create(kController, kRoomX + 20, kRoomY + 20, "System", BossVars());
    ASSERT_NE(controller_, nullptr);
    ASSERT_EQ(GameStep(), "");  // its first begin step sets the energies
  }
  static Value PathAsset(int k) { return Value::Asset(ASSET_PATH, k); }
  // Runs steps until `done` holds; the number of steps, or -1 past `limit`.
  template <class Done>
  int StepsUntil(Done done, int limit) {
    for (int n = 1; n <= limit; ++n) {
      EXPECT_EQ(GameStep(), "");
      if (done()) return n;
    }
    return -1;
  }
  CInstance* Surface(int worm) {
    Var(controller_, alarm)[worm] = 1;
    if (StepsUntil([&] { return Count(kHead) > 0; }, 200) < 0) return nullptr;
    return Find(kHead);
  }
};

TEST_F(RovozazFight, TheFlightPathsClimbFirstAndDiveOnlyAfterTheTailIsOut) {
  struct Flight {
    int path;
    int minSteps, maxSteps;  // the head's flight must outlast the 56 steps of releasing its sections
  } flights[] = {{0, 57, 300}, {1, 57, 300}, {2, 57, 200}};
  for (const Flight& fl : flights) {
    SCOPED_TRACE(testing::Message() << "path " << fl.path);
    CInstance* s = Create(kBody, kRoomX + 128, kRoomY + 128, "Objs_Upper", BossVars());
    Var(s, Path) = PathAsset(fl.path);
    double firstClimb = 0, peak = 0, zAtDive = 0;
    bool fell = false, removedWhileRising = false;
    int steps = 0;
    for (; steps < 1000 && Alive(s); ++steps) {
      ASSERT_EQ(CallAs(s, "Rovozaz_Update"), "");
      const double climb = Var(s, vz).Real();
      if (firstClimb == 0 && climb != 0) firstClimb = climb;
      fell |= climb < 0;
      peak = std::max(peak, Var(s, z).Real());
      if (!Alive(s)) {
        zAtDive = Var(s, z).Real();
        removedWhileRising = climb >= 0;
      }
    }
    EXPECT_GT(firstClimb, 0) << "the path's y is positive at its start";
    EXPECT_TRUE(fell) << "and turns negative later";
    EXPECT_GT(peak, 8);
    EXPECT_FALSE(removedWhileRising);
    EXPECT_LE(zAtDive, 8);
    EXPECT_GE(steps, fl.minSteps);
    EXPECT_LE(steps, fl.maxSteps);
  }
  // A path that is none of the three changes neither the climb nor the path position.
  CInstance* s = Create(kBody, kRoomX + 128, kRoomY + 128, "Objs_Upper", BossVars());
  Var(s, Path) = -4;
  Var(s, vz) = 1.5;
  ASSERT_EQ(CallAs(s, "Rovozaz_Update"), "");
  EXPECT_EQ(Var(s, vz).Real(), 1.5);
  EXPECT_EQ(Var(s, z).Real(), 1.5);
  EXPECT_EQ(Var(s, Time).Real(), 0);
}

TEST_F(RovozazFight, AWormSurfacesAtLeast64PixelsInsideTheRoom) {
  MakeFight();
  struct Room {
    double width, height;
  } rooms[] = {{128, 128}, {256, 176}, {512, 256}};
  for (const Room& r : rooms) {
    Field(Glob(CurrentRoom).Get(), width) = r.width;
    Field(Glob(CurrentRoom).Get(), height) = r.height;
    for (int n = 0; n < 25; ++n) {
      ASSERT_EQ(CallAs(controller_, "Rovozaz_Spawn", {2}), "");
      CInstance* dirt = Find(kDirt1, Count(kDirt1) - 1);
      ASSERT_NE(dirt, nullptr);
      EXPECT_EQ(Var(dirt, ID).Real(), 2);
      EXPECT_GE(Var(dirt, x).Real(), kRoomX + 64);
      EXPECT_LE(Var(dirt, x).Real(), kRoomX + r.width - 64);
      EXPECT_GE(Var(dirt, y).Real(), kRoomY + 64);
      EXPECT_LE(Var(dirt, y).Real(), kRoomY + r.height - 64);
    }
  }
  for (int n = 0; n < 50; ++n) {
    const double delay = CallScript("Rovozaz_SpawnDelay").Real();
    EXPECT_GE(delay, 30);
    EXPECT_LE(delay, 60);
  }
}

TEST_F(RovozazFight, TheControllerTimesTheSurfacingsFlashesAndKeepsTheEnergies) {
  MakeFight();
  for (int worm = 0; worm < 3; ++worm) {
    EXPECT_GE(Var(controller_, alarm)[worm].Real(), 159) << worm;  // counted once by the first step
    EXPECT_LE(Var(controller_, alarm)[worm].Real(), 239) << worm;
    EXPECT_EQ(Var(controller_, Energy)[worm].Real(), Var(controller_, EnergyMax).Real());
  }
  EXPECT_EQ(Var(controller_, EnergyIndex).Real(), 11);
  std::vector<double> flash;
  for (int n = 0; n < 8; ++n) {
    ASSERT_EQ(GameStep(), "");
    flash.push_back(Var(controller_, FlashFrame).Real());
  }
  for (int n = 0; n + 2 < 8; n += 2) {  // flipped every 2 steps
    EXPECT_EQ(flash[n], flash[n + 1]) << n;
    EXPECT_EQ(flash[n + 2], 1 - flash[n]) << n;
  }
  // While paused no alarm runs down.
  // (An alarm due in the pause's first step still fires: the hold comes after the countdown.)
  Glob(Paused) = true;
  ASSERT_EQ(GameStep(), "");
  const double a0 = Var(controller_, alarm)[0].Real(), held = Var(controller_, FlashFrame).Real();
  ASSERT_EQ(GameSteps(50), "");
  EXPECT_EQ(Var(controller_, alarm)[0].Real(), a0);
  EXPECT_EQ(Var(controller_, FlashFrame).Real(), held);
  Glob(Paused) = false;

  // A lifted curse that had made the enemies tougher lowers the worms' energy row within the
  // table: never below its first row.
  struct Lift {
    double index, expected;
  } lifts[] = {{12, 11}, {0, 0}};
  for (const Lift& l : lifts) {
    Var(controller_, EnergyIndex) = l.index;
    Glob(Cursed) = true;
    Glob(CurseEffect) = 12;
    ASSERT_EQ(CallReporting("Curse_Done"), "");
    EXPECT_EQ(Var(controller_, EnergyIndex).Real(), l.expected) << l.index;
    for (int worm = 0; worm < 3; ++worm)
      EXPECT_LE(Var(controller_, Energy)[worm].Real(), Var(controller_, EnergyMax).Real());
  }
}

TEST_F(RovozazFight, AWormSurfacesFliesAndDivesAndItsTailTimesTheNext) {
  MakeFight();
  Var(controller_, Energy)[0] = 5.5;  // left from an earlier surfacing
  Var(controller_, alarm)[0] = 1;
  ASSERT_EQ(GameStep(), "");
  ASSERT_EQ(Count(kDirt1), 1);
  ASSERT_GT(StepsUntil([&] { return Count(kDirt2) > 0; }, 50), 0);
  EXPECT_EQ(Count(kDirt1), 0);
  const int wait = StepsUntil([&] { return Count(kHead) > 0; }, 200);
  EXPECT_EQ(wait, 59);  // 60 from the step the mound came in, counted once in that step
  CInstance* head = Find(kHead);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(Count(kDirt2), 0);
  EXPECT_EQ(Var(head, Energy).Real(), 5.5);
  EXPECT_EQ(Var(head, State).Real(), 5);
  EXPECT_EQ(Count(kRock), 4);
  EXPECT_EQ(Count(kSplash), 1);
  const Value list = Var(controller_, SectionInstList)[0].Get();
  EXPECT_EQ(CallScript("ds_list_size", {list}).Real(), 1);
  // Six bodies and the tail, every 8 steps; the tail's release takes the emergence splash away.
  ASSERT_EQ(GameSteps(56), "");
  EXPECT_EQ(CallScript("ds_list_size", {list}).Real(), 8);
  EXPECT_EQ(Count(kBody), 6);
  EXPECT_EQ(Count(kTail), 1);
  EXPECT_EQ(Count(kSplash), 0);
  // The head's dive leaves a splash; the tail's removes it and times the next surfacing.
  ASSERT_GT(StepsUntil([&] { return !Alive(head); }, 400), 0);
  EXPECT_EQ(Count(kSplash), 1);
  ASSERT_GT(StepsUntil([&] { return Count(kTail) == 0; }, 400), 0);
  EXPECT_EQ(Count(kSplash), 0);
  EXPECT_EQ(Count(kBody), 0);
  EXPECT_GE(Var(controller_, alarm)[0].Real(), 29);
  EXPECT_LE(Var(controller_, alarm)[0].Real(), 60);
}

TEST_F(RovozazFight, TheLastWormThrowsEightRocks) {
  MakeFight();
  for (double count : {3, 2, 1}) {
    for (int k = CallScript("instance_number", {kRock}).Int(); k > 0; --k) CallScript("instance_destroy", {double(Find(kRock)->id)});
    Var(controller_, BossCount) = count;
    CInstance* dirt = Create(kDirt2, kRoomX + 128, kRoomY + 128, "Objs_Upper");
    ASSERT_EQ(RunEvent("bws_Object_oBoss_Rovozaz_Dirt2_Alarm_0", dirt), "");
    EXPECT_EQ(Count(kRock), count == 1 ? 8 : 4) << count;
    for (CInstance* h = Find(kHead); h != nullptr; h = Find(kHead)) CallScript("instance_destroy", {double(h->id)});
  }
}

TEST_F(RovozazFight, AHeadNeverHeadsDownTheScreenAndBoxedInTakesTheShortPath) {
  MakeFight();
  for (int n = 0; n < 40; ++n) {
    CInstance* h = Create(kHead, kRoomX + 128, kRoomY + 128, "Objs_Upper", BossVars());
    const double a = Var(h, StartAngle).Real();
    EXPECT_FALSE(a >= 240 && a <= 300) << a;
    EXPECT_EQ(std::fmod(a, 5), 0) << a;
    CallScript("instance_destroy", {double(h->id)});
  }
  // Walls within reach all around: the short arc, any heading but the downward ones.
  Wall(kRoomX + 100, kRoomY + 90, 56, 8);
  Wall(kRoomX + 100, kRoomY + 160, 56, 8);
  Wall(kRoomX + 90, kRoomY + 90, 8, 80);
  Wall(kRoomX + 160, kRoomY + 90, 8, 80);
  for (int n = 0; n < 10; ++n) {
    CInstance* h = Create(kHead, kRoomX + 128, kRoomY + 128, "Objs_Upper", BossVars());
    EXPECT_TRUE(Var(h, Path).Get() == PathAsset(2));
    const double a = Var(h, StartAngle).Real();
    EXPECT_FALSE(a >= 240 && a <= 300) << a;
    CallScript("instance_destroy", {double(h->id)});
  }
}

TEST_F(RovozazFight, RegisteredHitsThenTheKillBurstTheWormAndTheLastLeavesTheCrystal) {
  MakeFight();
  Var(controller_, alarm)[1] = -1;  // the other two worms stay under the sand
  Var(controller_, alarm)[2] = -1;
  CInstance* head = Surface(0);
  ASSERT_NE(head, nullptr);
  Var(head, Path) = PathAsset(1);  // the longest flight, so that the worm is still out when beaten
  const double full = Var(head, Energy).Real();
  ASSERT_TRUE(SwordHit(head));
  ASSERT_EQ(GameStep(), "");
  EXPECT_TRUE(Var(controller_, Hit)[0].Truthy());
  EXPECT_LT(Var(controller_, Energy)[0].Real(), full);
  EXPECT_EQ(Var(controller_, Energy)[0].Real(), Var(head, Energy).Real());
  EXPECT_EQ(Var(controller_, alarm)[3].Real(), 40);
  EXPECT_EQ(Var(head, image_index).Real(), Var(controller_, FlashFrame).Real());
  // A stroke while the hit is shown lowers the head's energy but is not stored.
  const double stored = Var(controller_, Energy)[0].Real();
  ASSERT_GT(StepsUntil([&] { return Var(head, Hit_Allowed).Truthy(); }, 30), 0);
  ASSERT_TRUE(Var(controller_, Hit)[0].Truthy());
  const double before = Var(head, Energy).Real();
  ASSERT_TRUE(SwordHit(head));
  ASSERT_EQ(GameStep(), "");
  EXPECT_LT(Var(head, Energy).Real(), before);
  EXPECT_EQ(Var(controller_, Energy)[0].Real(), stored);
  ASSERT_GT(StepsUntil([&] { return !Var(controller_, Hit)[0].Truthy(); }, 60), 0);

  // Let the sections out, then the killing stroke: the worm stops in the air and flashes.
  ASSERT_EQ(GameSteps(20), "");
  ASSERT_GT(StepsUntil([&] { return Var(head, Hit_Allowed).Truthy(); }, 30), 0);
  Var(head, Energy) = 0.01;
  ASSERT_TRUE(SwordHit(head));
  ASSERT_EQ(GameStep(), "");
  ASSERT_TRUE(Var(controller_, Destroyed)[0].Truthy());
  EXPECT_EQ(Var(controller_, BossCount).Real(), 2);
  EXPECT_EQ(Var(controller_, HeartSpawn_X).Real(), Var(head, x).Real());
  EXPECT_EQ(Var(controller_, HeartSpawn_Y).Real(), Var(head, y_base).Real());
  EXPECT_FALSE(Var(head, CanHurtTavin).Truthy());
  EXPECT_EQ(Var(controller_, alarm)[3].Real(), 120);
  const double hz = Var(head, z).Real();
  const int sections = CallScript("ds_list_size", {Var(controller_, SectionInstList)[0].Get()}).Int();
  ASSERT_EQ(GameSteps(100), "");
  EXPECT_EQ(Var(head, z).Real(), hz);
  EXPECT_EQ(Count(kExplosion), 0);
  // Bursting from 120 steps on, one every 16 steps, the head last, one kill counted.
  const int kills = EnemyCallsOf("Curse_CheckTask");
  ASSERT_GT(StepsUntil([&] { return !Alive(head); }, 400), 0);
  EXPECT_EQ(Count(kExplosion), sections);
  EXPECT_EQ(EnemyCallsOf("Curse_CheckTask"), kills + 1);
  EXPECT_EQ(Glob(StatsToAdd)[3].Real(), 1);

  // The other two worms beaten too: the crystal waits for every explosion to have gone.
  Var(controller_, Destroyed)[1] = true;
  Var(controller_, Destroyed)[2] = true;
  ASSERT_EQ(GameSteps(3), "");
  EXPECT_EQ(Count(kHeartCrystal), 0);
  for (CInstance* e = Find(kExplosion); e != nullptr; e = Find(kExplosion)) CallScript("instance_destroy", {double(e->id)});
  const double heartX = Var(controller_, HeartSpawn_X).Real(), heartY = Var(controller_, HeartSpawn_Y).Real();
  ASSERT_EQ(GameStep(), "");
  EXPECT_FALSE(Alive(controller_));
  CInstance* crystal = Find(kHeartCrystal);
  ASSERT_NE(crystal, nullptr);
  EXPECT_FLOAT_EQ(Var(crystal, x).Real(), heartX);  // an instance keeps its position in single precision
  EXPECT_FLOAT_EQ(Var(crystal, y).Real(), heartY);
}

}  // namespace bw::game::rovozaz_fight_test

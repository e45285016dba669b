// The health fairy and the fairy queen: the fairy's talk, its trail to the hero, the heal to the
// most the heart challenge allows, its leaving (the map, the room's song, its light) and its grid
// freed when it goes; its sparkles; the queen's scene from the wish to the two items and the
// camera back where it was, and a draw that allows no class.

#include "tests/fixtures/game/npcs/lone_figures_test_world.h"

namespace bw::game::fairies_test {

using namespace test;

BW_VAR(DB_Script);
BW_VAR(DB_Started);
BW_VAR(AddStart);
BW_VAR(Add);
BW_VAR(End);
BW_VAR(WaitForSoundEnd);
BW_VAR(SparkleX);
BW_VAR(SparkleY);
BW_VAR(SparkleDelay);
BW_VAR(LightIndex);
BW_VAR(AddHealth);
BW_VAR(State);
BW_VAR(Paused);
BW_VAR(ChallengeOptions);
BW_VAR(LargeMapItems);
BW_VAR(RoomSongIndex);
BW_VAR(Lights_RGB);
BW_VAR(Lights_LastIndex);
BW_VAR(RoomIndex);
BW_VAR(Override);
BW_VAR(Y);
BW_VAR(ItemInst1);
BW_VAR(ItemInst2);
BW_VAR(Lighting);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(image_alpha);

constexpr int kHealth = 17, kMaxHealth = 18;
constexpr const char* kFairyStep = "bws_Object_oFairy_Health_Step_0";
constexpr const char* kFairyLine = "I will sooth your wounds and comfort your weariness...Close your eyes and relax...";

class Fairies : public LoneFiguresWorld {
 protected:
  CInstance* Fairy() {
    CInstance* f = Inst(Create(100, 120, "Objs_Lower", asset::oFairy_Health));
    EXPECT_NE(f, nullptr);
    CallScript("ds_list_add", {Glob(LargeMapItems), double(f->id)});
    return f;
  }
  bool GridExists(const Value& grid) { return CallScript("ds_exists", {grid, 5}).Truthy(); }
};

TEST_F(Fairies, TheFairyHealsToTheHeartLimitThenFlickersAndLeavesTheLevel) {
  struct Case {
    int option;        // the max-hearts challenge level
    double health, maxHealth;
    double healed, shown;  // health afterwards, AddHealth handed to the HUD
  } cases[] = {{0, 2, 10, 10, 8}, {3, 2, 10, 7, 5}, {1, 3.5, 12, 11.5, 8}, {2, 10, 10, 10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.option << " health " << c.health);
    Figures() = FigureRecord();
    Value options = Zeros(9);
    options.Set(1, c.option);
    Glob(ChallengeOptions) = options;
    SetItemAmount(kHealth, c.health);
    SetItemAmount(kMaxHealth, c.maxHealth);
    Field(room_, RoomSongIndex) = 13;
    Var(hud_, AddHealth) = 0;
    Var(hero_, State) = 1;
    CInstance* fairy = Fairy();
    const double light = Var(fairy, LightIndex).Get().Real();
    EXPECT_NE(light, -1) << "the fairy's light in its room";
    const Value grid = Var(fairy, DB_Script);
    const Talk talk = Converse(fairy, kFairyStep);
    EXPECT_EQ(talk.pages, std::vector<std::string>{kFairyLine});
    // The box is gone: the hero is held and the tune loops while the trail flies to him.
    EXPECT_EQ(Var(hero_, State).Get().Real(), 0);
    EXPECT_EQ(FigureCalls("sound 96"), 1);
    EXPECT_TRUE(Var(fairy, AddStart).Get().Truthy());
    int steps = 0;
    while (!Var(fairy, Add).Get().Truthy() && steps < 200) {
      Frame(fairy, "oFairy_Health");
      ++steps;
    }
    // From (100, 120) to 12 above the hero at (128, 160): 28 across and 28 down at 0.5 a step.
    EXPECT_NEAR(steps, std::sqrt(2.0) * 28 / 0.5, 1.0);
    EXPECT_EQ(Var(fairy, SparkleX).Get().Real(), 128);
    EXPECT_EQ(Var(fairy, SparkleY).Get().Real(), 148);
    EXPECT_DOUBLE_EQ(ItemAmount(kHealth), c.healed);
    EXPECT_DOUBLE_EQ(Var(hud_, AddHealth).Get().Real(), c.shown);
    // The fairy waits for the HUD to show the refill.
    EXPECT_EQ(Var(fairy, End).Get().Truthy(), c.shown == 0);
    for (int s = 0; s < 5; ++s) Frame(fairy, "oFairy_Health");
    EXPECT_EQ(Var(fairy, End).Get().Truthy(), c.shown == 0);
    Var(hud_, AddHealth) = 0;
    Frame(fairy, "oFairy_Health");
    ASSERT_TRUE(Var(fairy, End).Get().Truthy());
    // It flickers every step; 85 steps on, it hides and fades its tune.
    const bool before = Var(fairy, visible).Get().Truthy();
    Frame(fairy, "oFairy_Health");
    EXPECT_NE(Var(fairy, visible).Get().Truthy(), before);
    for (int s = 0; s < 84; ++s) Frame(fairy, "oFairy_Health");
    EXPECT_TRUE(Var(fairy, WaitForSoundEnd).Get().Truthy());
    EXPECT_EQ(FigureCalls("gain 96 to 0 in 500"), 1);
    for (int s = 0; s < 3; ++s) Frame(fairy, "oFairy_Health");
    ASSERT_TRUE(Exists(double(fairy->id))) << "the tune is still fading";
    EXPECT_EQ(Var(hero_, State).Get().Real(), 0);
    Figures().gain = 0;
    const double id = fairy->id;
    Frame(fairy, "oFairy_Health");
    EXPECT_FALSE(Exists(id));
    EXPECT_EQ(FigureCalls("stop 96"), 1);
    EXPECT_EQ(Figures().gain, 1) << "the tune's gain is back at once for its next use";
    EXPECT_EQ(Var(hero_, State).Get().Real(), 1);
    EXPECT_EQ(CallScript("ds_list_find_index", {Glob(LargeMapItems), id}).Real(), -1);
    EXPECT_EQ(Field(room_, RoomSongIndex).Get().Real(), 3) << "the level's own song";
    EXPECT_EQ(Field(room_, Lights_LastIndex).Get().Real(), -1) << "its light is freed";
    EXPECT_FALSE(GridExists(grid)) << "its dialogue grid goes with it";
  }
}

TEST_F(Fairies, SparklesAppearNearTheFairyUntilItTalksAndTheGridOutlivesAnOpenBox) {
  CInstance* fairy = Fairy();
  EXPECT_EQ(Value(Var(fairy, alarm)[0]).Real(), 4);
  for (int s = 0; s < 12; ++s) Frame(fairy, "oFairy_Health");
  ASSERT_EQ(Count(asset::oSparkle), 3);
  for (int i = 0; i < 3; ++i) {
    CInstance* sparkle = Inst(CallScript("instance_find", {asset::oSparkle, i}));
    EXPECT_LE(std::abs(Var(sparkle, x).Get().Real() - 100), 10);
    EXPECT_LE(std::abs(Var(sparkle, y).Get().Real() - 120), 10);
  }
  // Talking, the alarm stays off once it fires.
  Var(fairy, lone_figures_world::DB_Init) = true;
  Frame(fairy, "oFairy_Health");
  for (int s = 0; s < 8; ++s) ASSERT_EQ(RunEvent("bws_Object_oFairy_Health_Alarm_0", fairy), "");
  EXPECT_EQ(Count(asset::oSparkle), 3);
  // Cleared with the level while its box runs: the box keeps the grid; once it has gone, the
  // grid goes with the fairy.
  const Value grid = Var(fairy, DB_Script);
  ASSERT_EQ(RunEvent("bws_Object_oFairy_Health_CleanUp_0", fairy), "");
  EXPECT_TRUE(GridExists(grid));
  CallScript("instance_destroy", {Glob(lone_figures_world::DB_Inst)});
  CallScript("instance_destroy", {double(fairy->id)});
  EXPECT_FALSE(GridExists(grid));
}

TEST_F(Fairies, TheQueensSceneGrantsTwoItemsAndGivesTheCameraBack) {
  struct Case {
    double first, second;  // the classes drawn
    int spawned;
  } cases[] = {{18, 27, 2}, {-1, 27, 1}, {-1, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ", " << c.second);
    Figures() = FigureRecord();
    Figures().itemClasses = {c.first, c.second};
    Var(camera_, Y) = 100;
    Var(camera_, Override) = false;
    Value init = Struct();
    Field(init, RoomIndex) = 0;
    CInstance* queen = Inst(CallScript("instance_create_layer", {128, 64, "System", asset::oFairy_Queen, init}));
    ASSERT_NE(queen, nullptr);
    EXPECT_TRUE(Glob(Paused).Get().Truthy());
    const int light = Var(queen, LightIndex).Get().Int();
    ASSERT_NE(light, -1);
    EXPECT_EQ(Value(Field(room_, Lights_RGB)[light * 3]).Real(), 0) << "her light starts black";
    const double id = queen->id;
    int step = 0, spawnedAt = -1;
    double brightest = 0;
    while (Exists(id) && step < 1000) {
      ++step;
      Frame(queen, "oFairy_Queen");
      if (!Exists(id)) break;
      brightest = std::max(brightest, Value(Field(room_, Lights_RGB)[light * 3]).Real());
      if (spawnedAt == -1 && FigureCalls("sound 172") == 1) spawnedAt = step;
      EXPECT_TRUE(Glob(Paused).Get().Truthy());
    }
    // The wish at 40 and the glide up from 100 to 16 starting in the same step, 80 steps' hold, 100
    // steps of fading in, 45 steps' hold, the glide down to 140 (its first pixel as alarm 2 fires)
    // with the items at its end, 180 steps, the glide back.
    EXPECT_EQ(spawnedAt, 40 + 83 + 80 + 99 + 45 + 123);
    EXPECT_EQ(step, spawnedAt + 180 + 39);
    EXPECT_FALSE(Exists(id));
    EXPECT_NEAR(brightest, 0.8, 1e-9);
    EXPECT_EQ(FigureCalls("MsgBox(I wish for some new items.)"), 1);
    EXPECT_EQ(FigureCalls("MsgBox(Young traveller, you have risked\\your life to bring me that stone,\\your wish is "
                          "now granted.\\May these help you along your\\path.)"),
              1);
    EXPECT_EQ(FigureCalls("Music_Fade(0, 80, 13)"), 1);
    EXPECT_EQ(FigureCalls("Music_Fade(0, 60, 15)"), 1);
    ASSERT_EQ(int(Figures().spawns.size()), c.spawned);
    const double xs[] = {c.first == -1 ? 168.0 : 88.0, 168};
    for (int i = 0; i < c.spawned; ++i) {
      const std::vector<Value>& s = Figures().spawns[size_t(i)];
      EXPECT_EQ(s[1].Real(), xs[i]);
      EXPECT_EQ(s[2].Real(), 64 + 140);
      EXPECT_EQ(s[3].Real(), 13);
      EXPECT_EQ(s[4].Real(), 10);
      EXPECT_EQ(s[5].Real(), 0);
    }
    for (int i = 0; i < Count(kCoin); ++i)
      EXPECT_TRUE(Var(Inst(CallScript("instance_find", {kCoin, i})), Lighting).Get().Truthy()) << "lit at the end";
    EXPECT_EQ(Var(camera_, Y).Get().Real(), 100);
    EXPECT_FALSE(Var(camera_, Override).Get().Truthy());
    EXPECT_FALSE(Glob(Paused).Get().Truthy());
    EXPECT_EQ(Var(hero_, State).Get().Real(), 1);
    EXPECT_EQ(Field(room_, Lights_LastIndex).Get().Real(), -1) << "her light is freed";
    CallScript("instance_destroy", {kCoin});
  }
}

}  // namespace bw::game::fairies_test

// A run's side of the user record: statistics flushed into the user, his bindings and sound
// switches, the play-time clock across pauses, and the saved game taken and given back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/core/controller_test_world.h"
#include "tests/fixtures/game/save/packlet_test_world.h"
#include "runner/input/input_state.h"
#include "runner/value/objects/function_registry.h"

namespace bw::game::user_session_test {

// These object numbers are registered by SavedGame through AddObject before it spawns the HUD and
// the hero.
constexpr int oHUD = 150;
constexpr int oTavin = 218;

BW_FUNCTION(User_Create);
BW_FUNCTION(json_stringify);
BW_FUNCTION(array_create);
BW_FUNCTION(is_struct);
BW_FUNCTION(variable_struct_get_names);
BW_FUNCTION(array_length);
BW_BUILTIN_VAR(alarm);

BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(StatsToAdd);
BW_VAR(Stats);
BW_VAR(Prefs);
BW_VAR(SaveData);
BW_VAR(Time_PlayingTotalEnd);
BW_VAR(Time_PlayingTotalSaved);
BW_VAR(Time_PausedTotal);
BW_VAR(MusicVol);
BW_VAR(SFXVol);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(TavinCharacterIndex);
BW_VAR(ItemData);
BW_VAR(Inventory);
BW_VAR(ChallengeOptions);
BW_VAR(Challenges);
BW_VAR(Cursed);
BW_VAR(CurseEffect);
BW_VAR(CurseEffectStr);
BW_VAR(CurseTask);
BW_VAR(CurseTaskStr);
BW_VAR(CurseTaskItem);
BW_VAR(CurseTaskCount);
BW_VAR(CurseLastEffect);
BW_VAR(CurseLastTask);
BW_VAR(CurseLastTaskItem);
BW_VAR(BossesDefeated);
BW_VAR(TimePlayed);
BW_VAR(Swordless);
BW_VAR(StartingGear);
BW_VAR(ContinueLevel);
BW_VAR(GameVersion);
BW_VAR(BonusItem);
BW_VAR(CurseHealthDrainAlarm);
BW_VAR(Owns);
BW_VAR(Type);
BW_VAR(Amount);

// The clock the routines read: get_timer answers this many microseconds.
double g_now = 0;
// Time stands still between assignments to g_now, so a test can expect exact totals instead of
// allowing for elapsed time.
void FakeTimer(RValue& result, CInstance*, CInstance*, int, RValue*) { RValue_InitReal(&result, g_now); }
// The gains set on the audio groups: group -> gain.
std::vector<std::pair<int, double>> g_gains;
// Keeps the group and the gain in call order and drops any further argument; comparisons with
// g_gains therefore check the order of the calls too.
void RecordGain(RValue&, CInstance*, CInstance*, int, RValue* args) {
  g_gains.emplace_back(Value(args[0]).Int(), Value(args[1]).Real());
}
// What the hero's and the curses' routines were asked (they have tests of their own).
std::vector<std::string> g_calls;
// Switches AnswerCurseCheck between its two answers; SetUp turns it off so that no test inherits
// it.
bool g_drainCurse = false;
RValue& RecordCharacter(CInstance*, CInstance*, RValue& result, int, RValue**) {
  g_calls.push_back("character");
  return result;
}
RValue& RecordAttackDefence(CInstance*, CInstance*, RValue& result, int, RValue**) {
  g_calls.push_back("attack and defence");
  return result;
}
// Answers true for effect 5 while g_drainCurse is set, and false for any other effect or an empty
// argument list. The 5 matches the CurseEffect that SavedGame puts in the running game, so the two
// must change together.
RValue& AnswerCurseCheck(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  RValue_InitBool(&result, g_drainCurse && argc > 0 && Value(*args[0]).Int() == 5);
  return result;
}
// Two-digit padding for the clock's text, while the HUD's routine is built elsewhere.
RValue& PadScore(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  // Pads on the left up to the width asked for and never cuts: 5 at width 2 gives "05", while 100
  // at width 2 stays "100".
  std::string s = std::to_string(Value(*args[0]).Int());
  while (int(s.size()) < Value(*args[1]).Int()) s = "0" + s;
  RValue_AssignString(&result, s.c_str());
  return result;
}

// Loads the user and clock scripts over a faked timer, a recorded gain setter and replaced hero
// and curse routines. The fakes and the recordings are process-wide, so SetUp resets them and
// TearDown puts the two built-in functions back.
class UserSession : public test::ControllerWorld {
 protected:
  void SetUp() override {
    test::ProvideIfMissing("ScoreText", &PadScore);
    test::TestReplacements() = {{"bws_Script_Tavin_LoadCharacterIndex", &RecordCharacter, nullptr},
                                {"bws_Script_Tavin_UpdateAttackDefence", &RecordAttackDefence, nullptr},
                                {"bws_Script_Curse_Check", &AnswerCurseCheck, nullptr}};
    g_calls.clear();
    g_gains.clear();
    g_drainCurse = false;
    g_now = 0;
    ControllerWorld::SetUp();
    Input_Init();
    ASSERT_NO_FATAL_FAILURE(LoadGame({"__Input", "__Packlet", "__FileTree", "__Users", "__Time"}));
    int id = -1;
    ASSERT_TRUE(Function_Find("get_timer", &id));
    const char* name = nullptr;
    int argc = 0;
    // The routine in place is fetched before the fake goes in, because TearDown needs it to undo
    // the replacement.
    Function_GetInfo(id, &name, &timer_, &argc);
    Function_Replace("get_timer", FakeTimer);
    ASSERT_TRUE(Function_Find("audio_group_set_gain", &id));
    Function_GetInfo(id, &name, &gain_, &argc);
    Function_Replace("audio_group_set_gain", RecordGain);
    RoutineFrame f(nullptr, nullptr, "test");
    Value users = f.Call(array_create, 0);
    // Five separate users fill the list, and the one at index 1 is current. User() reads that
    // index as a literal, so it has to agree with UserIndex.
    for (int i = 0; i < 5; ++i) users.Set(i, f.New(User_Create));
    Glob(Users) = users;
    Glob(UserIndex) = 1;
  }
  void TearDown() override {
    Function_Replace("get_timer", timer_);
    Function_Replace("audio_group_set_gain", gain_);
    IO_Clear();
    ControllerWorld::TearDown();
    test::TestReplacements().clear();
  }
  static Value User() { return Value(Glob(Users))[1]; }
  // Compares whole values as JSON text, with whole numbers written without decimals, so that one
  // expectation covers an array and its length.
  static std::string Json(const Value& v) {
    RoutineFrame f(nullptr, nullptr, "test");
    return test::WholeNumbers(f.Call(json_stringify, v).Text());
  }

  // The routines that stood under the two names before SetUp replaced them.
  BuiltinRoutine timer_ = nullptr, gain_ = nullptr;
};

TEST_F(UserSession, ARunsStatisticsAreAddedOnceAndTheBestTimeIsTheShortestWin) {
  // Slots 0 to 5 are sums, for example 500 + 35 = 535 in slot 3. The flush also zeroes StatsToAdd,
  // which is why the second call below adds nothing.
  Field(User(), Stats) = Array({4, 1, 6, 500, 9000, 40, 0, 0});
  Glob(StatsToAdd) = Array({1, 0, 2, 35, 120, 3, 0, 0});
  CallScript("User_UpdateStats");
  EXPECT_EQ(Json(Field(User(), Stats)), "[5,1,8,535,9120,43,0,0]");
  EXPECT_EQ(Json(Glob(StatsToAdd)), "[0,0,0,0,0,0,0,0]");
  CallScript("User_UpdateStats");
  EXPECT_EQ(Json(Field(User(), Stats)), "[5,1,8,535,9120,43,0,0]") << "the counts are added once";
  struct Case {
    // The rows run in order and each best carries over to the next. A win of 0 means no win and
    // leaves the best alone; a best of 0 means none yet, so 3600000000 is taken at once;
    // 4000000000 is longer and is ignored; 3000000000 is shorter and replaces it.
    double win;
    double best;
  } wins[] = {{0, 0}, {3600000000, 3600000000}, {4000000000, 3600000000}, {3000000000, 3000000000}, {0, 3000000000}};
  for (const Case& c : wins) {
    Glob(Time_PlayingTotalEnd) = c.win;
    CallScript("User_UpdateStats");
    EXPECT_EQ(Field(User(), Stats)[6].Real(), c.best) << c.win;
  }
  EXPECT_EQ(Field(User(), Stats)[7].Real(), 0) << "slot 7 is never touched";
}

TEST_F(UserSession, TheSoundSwitchesSilenceTheirGroupsOrGiveBackTheVolumes) {
  // The two volumes differ, so a gain sent to the wrong group shows up in the comparison.
  Glob(MusicVol) = 0.7;
  Glob(SFXVol) = 1;
  struct Case {
    bool sfx, music;
    std::vector<std::pair<int, double>> gains;  // music group 2 first, then effects group 1
  } cases[] = {{false, true, {{2, 0.7}, {1, 0}}}, {true, false, {{2, 0}, {1, 1}}}, {true, true, {{2, 0.7}, {1, 1}}}};
  for (const Case& c : cases) {
    g_gains.clear();
    // Prefs slot 0 switches the effects and slot 1 the music, the reverse of the order in which
    // the gains are set.
    Field(User(), Prefs)[0] = c.sfx;
    Field(User(), Prefs)[1] = c.music;
    CallScript("User_UpdateMusicSFX");
    EXPECT_EQ(g_gains, c.gains) << c.sfx << c.music;
  }
}

TEST_F(UserSession, TheClockLeavesOutClosedPausesAndCarriesASavedTotal) {
  g_now = 5000000;
  CallScript("Time_PlayingStart");
  g_now = 6000000;
  CallScript("Time_PauseEnd");
  EXPECT_EQ(Value(Glob(Time_PausedTotal)).Real(), 0) << "no pause was open";
  CallScript("Time_PauseStart");
  g_now = 16000000;
  CallScript("Time_PauseStart");  // moves the open pause's start
  // The clock started at 5 s and reads 16 s, giving 11 s: nothing is taken off until the pause is
  // closed.
  EXPECT_EQ(CallScript("Time_PlayingTotal").Real(), 11000000) << "an open pause still counts";
  g_now = 21000000;
  CallScript("Time_PauseEnd");
  // The pause counts from its moved start, 21 - 16 = 5 s, not from the first start at 6 s. The
  // total is then 21 - 5 - 5 = 11 s, the same as when the pause began.
  EXPECT_EQ(Value(Glob(Time_PausedTotal)).Real(), 5000000);
  EXPECT_EQ(CallScript("Time_PlayingTotal").Real(), 11000000);
  Glob(Time_PlayingTotalSaved) = 1000000000;
  g_now = 22000000;
  // 22 - 5 - 5 = 12 s of this session, plus the 1000 s carried over from the save.
  EXPECT_EQ(CallScript("Time_PlayingTotal").Real(), 1012000000);
  CallScript("Time_PlayingStart");
  EXPECT_EQ(CallScript("Time_PlayingTotal").Real(), 0) << "a new start forgets the saved total and the pauses";
}

TEST_F(UserSession, TimesAreWrittenWithOnlyThePartsTheyNeed) {
  // Times are in microseconds and shown to the hundredth. The leading part is not padded but those
  // after it are: 3725070000 is 3725.07 s, or 1 hour, 2 minutes and 5.07 seconds, written
  // 1:02:05.07. Hours keep counting past a day, as the last row shows.
  struct Case {
    double t;
    const char* text;
  } cases[] = {{0, "0.00"},           {5250000, "5.25"},           {59990000, "59.99"},
               {65500000, "1:05.50"}, {600000000, "10:00.00"},     {3725070000, "1:02:05.07"},
               {3600000000, "1:00:00.00"}, {360000000000, "100:00:00.00"}};
  for (const Case& c : cases) EXPECT_EQ(std::string(CallScript("Time_Str", {c.t}).Text()), c.text) << c.t;
}

// The running game that a save takes: level 7, character 2, a catalogue and inventory with the
// quiver owned, the challenges, a curse, the hero's drain timer and the HUD's boss count.
class SavedGame : public UserSession {
 protected:
  void SetUp() override {
    // The base fixture has to come first: it sets up the world and the users that everything below
    // writes into.
    UserSession::SetUp();
    AddObject(oHUD, "oHUD");
    AddObject(oTavin, "oTavin");
    hero_ = Spawn(oTavin);
    hud_ = Spawn(oHUD);
    Value level = RoutineFrame::NewStruct();
    Field(level, Index) = 7;
    Glob(Level) = level;
    Glob(TavinCharacterIndex) = 2;
    Value arrows = RoutineFrame::NewStruct();
    Field(arrows, Type) = 3;
    // The arrows sit at index 1 of the catalogue, where the tests look for them; the record at
    // index 0 is a filler.
    Glob(ItemData) = Array({RoutineFrame::NewStruct(), arrows});
    Value quiver = RoutineFrame::NewStruct();
    Field(quiver, Owns) = Array({true});  // per level, as the inventory keeps it
    Field(quiver, Amount) = Array({1, 2});
    Value inventory = RoutineFrame::NewStruct();
    Field(inventory, ItemData) = Array({quiver});
    Glob(Inventory) = inventory;
    Glob(ChallengeOptions) = Array({0, 1, 2, 0, 0, 0, 0, 0, 0});
    Glob(Challenges) = Array({true, false, false});
    VariableName* curse[] = {&Cursed, &CurseEffect, &CurseEffectStr, &CurseTask, &CurseTaskStr,
                             &CurseTaskItem, &CurseTaskCount, &CurseLastEffect, &CurseLastTask, &CurseLastTaskItem};
    // Matched to the names above by position, so both lists need the same order and ten entries
    // each.
    const Value values[] = {true, 5, "Drain", 2, "Task", 13, 4, 3, 1, 9};
    for (int i = 0; i < 10; ++i) Glob(*curse[i]) = values[i];
    // Alarm 3 of the hero is the drain timer, which the save keeps as CurseHealthDrainAlarm.
    Var(hero_, alarm)[3] = 240;
    Var(hud_, BossesDefeated) = 3;
    Glob(Swordless) = true;
    // Saved under another name, BonusItem, and given back to StartingGear on loading.
    Glob(StartingGear) = 4;
    // One count is left pending so that a test can see saving flush the statistics.
    Glob(StatsToAdd) = Array({1, 0, 0, 0, 0, 0, 0, 0});
    g_now = 90000000;
    CallScript("Time_PlayingStart");
    // Play started at 90 s, so a save made now records 60 s.
    g_now = 150000000;
  }
  CInstance *hero_ = nullptr, *hud_ = nullptr;
};

TEST_F(SavedGame, ASnapshotHoldsEveryFieldAndSharesNothingWithTheGame) {
  CallScript("User_SaveGame");
  const Value save = Field(User(), SaveData);
  ASSERT_TRUE(CallScript("is_struct", {save}).Truthy());
  // The exact count catches a field added to or dropped from the save that the table below does
  // not list.
  EXPECT_EQ(CallScript("array_length", {CallScript("variable_struct_get_names", {save})}).Int(), 22);
  struct Expected {
    VariableName* field;
    const char* json;
  } fields[] = {{&Level, "7"},           {&TavinCharacterIndex, "2"},     {&ChallengeOptions, "[0,1,2,0,0,0,0,0,0]"},
                {&Challenges, "[true,false,false]"}, {&Cursed, "true"},    {&CurseEffectStr, "\"Drain\""},
                {&CurseLastTaskItem, "9"}, {&CurseHealthDrainAlarm, "240"}, {&BossesDefeated, "3"},
                {&TimePlayed, "60000000"}, {&Swordless, "true"},           {&BonusItem, "4"},
                {&GameVersion, "\"1.2.1\""}};
  for (const Expected& e : fields) EXPECT_EQ(Json(Field(save, *e.field)), e.json) << e.field->Name();
  EXPECT_EQ(Json(Field(User(), Stats)), "[1,0,0,0,0,0,0,0]") << "the run's statistics went in with it";
  // Changing the game afterwards leaves the snapshot alone.
  Field(Value(Glob(Inventory)), ItemData)[0] = 0;
  // Together these changes replace an element of a nested array, a whole global and a field inside
  // a catalogue record. A save that copied just the outer records would show the first and the
  // last of them.
  Glob(ChallengeOptions) = 0;
  Field(Value(Glob(ItemData))[1], Type) = 8;
  EXPECT_TRUE(CallScript("is_struct", {Field(Field(save, Inventory).Get(), ItemData)[0].Get()}).Truthy());
  EXPECT_EQ(Json(Field(Value(Field(save, ItemData))[1], Type)), "3");
  // Saving again replaces it, with the later total.
  g_now = 170000000;
  CallScript("User_SaveGame");
  // 170 - 90 = 80 s, counted from the same start as the first save.
  EXPECT_EQ(Field(Field(User(), SaveData).Get(), TimePlayed).Real(), 80000000);
}

TEST_F(SavedGame, RestoringGivesBackTheStateAndTheDrainTimerOnlyForTheDrainCurse) {
  CallScript("User_SaveGame");
  for (bool drain : {false, true}) {
    g_calls.clear();
    g_drainCurse = drain;
    // The live state is overwritten with other values first, so what is found after loading can
    // only have come from the save.
    Glob(Inventory) = 0;
    Glob(ItemData) = 0;
    Glob(CurseEffectStr) = "";
    Glob(StartingGear) = 0;
    // A value unlike the saved 240, so that a timer left alone can be told from one restored.
    Var(hero_, alarm)[3] = 10;
    Var(hud_, BossesDefeated) = 0;
    g_now = 500000000;
    // The clock starts before the load because a new start forgets the saved total; in the other
    // order the 60 s checked below would be lost.
    CallScript("Time_PlayingStart");
    CallScript("User_LoadGame");
    EXPECT_EQ(Value(Glob(ContinueLevel)).Int(), 7);
    EXPECT_EQ(Value(Glob(TavinCharacterIndex)).Int(), 2);
    EXPECT_EQ(std::string(Value(Glob(CurseEffectStr)).Text()), "Drain");
    EXPECT_EQ(Value(Glob(StartingGear)).Int(), 4);
    EXPECT_EQ(Value(Var(hero_, alarm)[3]).Int(), drain ? 240 : 10) << drain;
    EXPECT_EQ(Value(Var(hud_, BossesDefeated)).Int(), 3);
    EXPECT_EQ(Value(Glob(Time_PlayingTotalSaved)).Real(), 60000000);
    EXPECT_EQ(Json(Field(Value(Glob(ItemData))[1], Type)), "0") << "the quiver is owned: arrows are its contents";
    // Each routine is asked once per load, the character before attack and defence.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"character", "attack and defence"}));
    // The restored state is a copy: changing it leaves the snapshot as it was.
    Field(Value(Glob(ItemData))[1], Type) = 6;
    // The save still says 3, so neither the change to 0 made while loading nor the 6 set here
    // reached it.
    EXPECT_EQ(Json(Field(Value(Field(Field(User(), SaveData).Get(), ItemData))[1], Type)), "3");
  }
  // Without the quiver the arrows keep their kind.
  Field(Value(Field(Field(Field(User(), SaveData).Get(), Inventory).Get(), ItemData)[0]), Owns) = Array({false});
  // This time the quiver was taken away in the save itself, since loading replaces the live
  // inventory with the saved one.
  CallScript("User_LoadGame");
  EXPECT_EQ(Json(Field(Value(Glob(ItemData))[1], Type)), "3") << "no quiver: the arrows stay as saved";
  // Used once: dropped after the level is built, in memory only.
  CallScript("User_DelSaveData");
  // A user without a saved game holds -1 here, not an undefined value or an empty record.
  EXPECT_EQ(Value(Field(User(), SaveData)).Int(), -1);
}

}  // namespace bw::game::user_session_test

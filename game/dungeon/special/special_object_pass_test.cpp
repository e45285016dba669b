// The special-object pass over one room: which spawners it calls, with which arguments and in
// which order, what it does with their answers, the level's counters and the clear-ups. Every
// spawner is recorded in place of the real one, answering what the case sets.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/fixtures/game/dungeon/painting/painting_test_world.h"

namespace bw::game::special_object_pass_test {

// Cases build a one-room level with Room, adjust it with LevelField, preset g_answers, run Pass
// and compare the text gathered in g_calls. The doubles place nothing: they log the request and
// reply from g_answers, so a refusal or success is entirely the case's choice. Both globals
// outlive a single Pass, so a case that runs several clears g_calls in between, while answers stay
// in force until they are assigned again. Room sets the level's counters and limits afresh, which
// is why LevelField has to follow it.
BW_VAR(Level);
BW_VAR(UsedObjs);
BW_VAR(AltarData);
BW_VAR(SpawnedBlocks);
BW_VAR(EnemyHasSpecialItem);
BW_VAR(SpawnedMonumentSpecialObj);
BW_VAR(RoomIndex);

std::vector<std::string> g_calls;
std::map<std::string, double> g_answers;  // by routine name; 0 (false) when not set

// Turns the arguments into compact text so that a whole call can be compared as one string. The
// values 0, true, -1, 20, undefined become "0,T,-1,20,u". Anything neither undefined nor boolean
// is read as a number, so a string argument would need a branch of its own.
std::string Render(int argc, RValue** args) {
  std::string out;
  for (int i = 0; i < argc; ++i) {
    const Value v(*args[i]);
    if (i > 0) out += ",";
    if (v.IsUndefined()) out += "u";
    else if (v.Kind() == KIND_BOOL) out += v.Truthy() ? "T" : "F";
    else {
      char text[32];
      snprintf(text, sizeof text, "%g", v.Real());
      out += text;
    }
  }
  return out;
}
// The request is logged before the reply is chosen, so refused calls show up in g_calls too. A
// routine with no entry in g_answers refuses.
RValue& Answer(const char* name, RValue& result, int argc, RValue** args) {
  g_calls.push_back(std::string(name) + "(" + Render(argc, args) + ")");
  const auto it = g_answers.find(name);
  const double answer = it == g_answers.end() ? 0 : it->second;
  // SpawnSwitch replies with a number instead of a boolean, and 3 is the reply that makes the pass
  // fail the room. An unset answer, or one set to 0, therefore becomes 3 to keep "not set" meaning
  // "refused" here as well.
  if (std::string(name) == "SpawnSwitch") RValue_InitReal(&result, answer == 0 ? 3 : answer);
  else RValue_InitBool(&result, answer != 0);
  return result;
}
// The stringized name is both the text in g_calls and the key looked up in g_answers, so cases
// must spell a routine exactly as it is listed below.
#define BW_SPAWNER(Name)                                                                    \
  RValue& Name##Double(CInstance*, CInstance*, RValue& result, int argc, RValue** args) { \
    return Answer(#Name, result, argc, args);                                             \
  }
BW_SPAWNER(SpawnSwitchBlocks)
BW_SPAWNER(SpawnJail)
BW_SPAWNER(SpawnRollingSpikes)
BW_SPAWNER(SpawnMonuments)
BW_SPAWNER(SpawnPots)
BW_SPAWNER(SpawnObj)
BW_SPAWNER(SpawnEnemies)
BW_SPAWNER(SpawnAltar)
BW_SPAWNER(SpawnWarp)
BW_SPAWNER(SpawnSwitch)
BW_SPAWNER(SpawnShop)
BW_SPAWNER(SpawnWarpDest)
BW_SPAWNER(SpawnVuderedo)
BW_SPAWNER(SpawnGuruBars)
BW_SPAWNER(SpawnTorches)
BW_SPAWNER(SpawnMovingSpikeBlocks)
BW_SPAWNER(SpawnSpikes)
#undef BW_SPAWNER

// A monument asked to hide something says it did, as the real one marks it.
RValue& MonumentHides(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  Answer("SpawnMonuments", result, argc, args);
  // The flag follows the reply just written to the result, so a refusing monument leaves the
  // global untouched.
  if (RValue_ToBool(&result)) VariableRef::OfGlobal(SpawnedMonumentSpecialObj) = true;
  return result;
}

class SpecialObjectPass : public test::PaintingWorld {
 protected:
  std::vector<std::string> GlobalScripts() const override { return {"__Tiles", "__Chance"}; }
  std::vector<TestObject> ExtraObjects() const override {
    // The wall enemy and the chicken have 130 as their parent, which lets Count(130) count both
    // kinds together.
    return {{130, "oEnemy", -1, -1, {}}, {76, "oEnemy_Wall", -1, 130, {}}, {77, "oEnemy_Chicken", -1, 130, {}}};
  }
  void SetUp() override {
    // The replacements are registered before the base SetUp and removed only after the base
    // TearDown, so they cover the world's whole lifetime and do not reach the next fixture.
    auto& r = test::TestReplacements();
    r.clear();
#define BW_REPLACE(Name) r.push_back({"bws_Script_" #Name, &Name##Double, nullptr});
    BW_REPLACE(SpawnSwitchBlocks) BW_REPLACE(SpawnJail) BW_REPLACE(SpawnRollingSpikes) BW_REPLACE(SpawnPots)
    BW_REPLACE(SpawnObj) BW_REPLACE(SpawnEnemies) BW_REPLACE(SpawnAltar) BW_REPLACE(SpawnWarp) BW_REPLACE(SpawnSwitch)
    BW_REPLACE(SpawnShop) BW_REPLACE(SpawnWarpDest) BW_REPLACE(SpawnVuderedo) BW_REPLACE(SpawnGuruBars)
    BW_REPLACE(SpawnTorches) BW_REPLACE(SpawnMovingSpikeBlocks) BW_REPLACE(SpawnSpikes)
#undef BW_REPLACE
    r.push_back({"bws_Script_SpawnMonuments", &MonumentHides, nullptr});
    g_calls.clear();
    g_answers.clear();
    PaintingWorld::SetUp();
    Glob(SpawnedBlocks) = false;
    // The seed is set once per test, not per Room, so adding or moving a Pass can change the
    // random draws of the cases after it.
    CallScript("random_set_seed", {5});
  }
  void TearDown() override {
    PaintingWorld::TearDown();
    test::TestReplacements().clear();
  }
  // Level `index` with room 0; `room` adds or replaces members of the room record.
  void Room(int index, const std::string& room = "") {
    // The case's members are appended last and rely on the later of two equal names winning: with
    // "SpecialObject":1 passed in, the record holds both 0 and 1, and 1 counts.
    LevelWithRoom(index, R"("Sections":[{}])",
                  R"("SpecialObject":0,"SpecialObject_InSection":false,"UnusedZone":-1,"Secret":-1,"LowerDoors":false,)"
                  R"("DoorCount":2,"WarpDest":false,"WarpDest_Created":false,"BonusTreasure":false,"StarEnemyCount":0,)"
                  R"("UsedSpace":[])" + (room.empty() ? "" : "," + room));
    // These defaults leave room for one shop and, with 0 of 99 rooms without enemies, keep the
    // pass from having to ask for a group.
    for (auto [name, value] : std::initializer_list<std::pair<const char*, Value>>{
             {"IsBossLevel", false}, {"ShopCount", 0}, {"MaxShops", 1}, {"AltarCount", 0}, {"BonusTreasureCount", 0},
             {"MaxBonusTreasures", 0}, {"NoEnemyRoomCount", 0}, {"MaxNoEnemyRooms", 99}, {"Stars", false}})
      CallScript("variable_struct_set", {Glob(Level).Get(), name, value});
  }
  static void LevelField(const char* name, Value value) { CallScript("variable_struct_set", {Global("Level"), name, value}); }
  static double LevelValue(const char* name) { return CallScript("variable_struct_get", {Global("Level"), name}).Real(); }
  Value Pass() { return CallScriptAs(self_, "Dungeon_Draw_SpecialObjs", {0}); }
  // The calls of the given routine, in order.
  static std::vector<std::string> CallsOf(const std::string& name) {
    std::vector<std::string> out;
    // The opening bracket is part of the prefix, so asking for "SpawnWarp" does not also return
    // "SpawnWarpDest", nor "SpawnSwitch" the "SpawnSwitchBlocks" calls.
    for (const std::string& c : g_calls)
      if (c.rfind(name + "(", 0) == 0) out.push_back(c);
    return out;
  }
  static bool Released() { return Value(Glob(AltarData)).IsUndefined(); }
};

// Level 13 has to come first: it is expected to leave UsedObjs uncreated, which could no longer be
// seen once another pass had made it.
TEST_F(SpecialObjectPass, LevelThirteenAndTheBossNeighbourGetNothingFurther) {
  Room(13);
  EXPECT_TRUE(Pass().Truthy());
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(CallScript("variable_global_exists", {"UsedObjs"}).Truthy());

  Room(4);
  LevelField("IsBossLevel", true);
  LevelField("RoomIndex_BossAdjacent", 0);
  EXPECT_TRUE(Pass().Truthy());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"SpawnSwitchBlocks(0)"}));
  EXPECT_TRUE(Released());
  // The global still holds a handle after the clear-up, so the check is on the list itself and not
  // on the variable.
  EXPECT_FALSE(CallScript("ds_exists", {Glob(UsedObjs).Get(), 2}).Truthy());
}

TEST_F(SpecialObjectPass, TheSpecialItemTriesEachContainerOnceAndFailsTheRoomWhenNoneHoldsIt) {
  struct Case {
    int level;
    std::string room;
    size_t tries;
  } cases[] = {{1, "", 4},                                      // no enemy group on level 1
               {2, "", 5},                                      // from level 2 on, one more
               {2, R"("Section_ID":0,"LowerDoors":true)", 4}};  // size 0 with lower doors: none
  for (const Case& c : cases) {
    // The section flag is set to true here so that the T in the expected calls shows it being
    // handed on to the containers.
    Room(c.level, R"("SpecialObject":1,"SpecialObject_InSection":true)" + (c.room.empty() ? "" : "," + c.room));
    g_calls.clear();
    EXPECT_FALSE(Pass().Truthy());
    std::vector<std::string> tried;
    for (const std::string& call : g_calls)
      if (call.rfind("SpawnSwitchBlocks", 0) != 0 && call.rfind("SpawnRollingSpikes", 0) != 0) tried.push_back(call);
    // The size together with the searches below proves one try each: four distinct calls found
    // among four, or those plus one SpawnEnemies among five. The order of the tries is left open.
    EXPECT_EQ(tried.size(), c.tries) << c.level << " " << c.room;
    for (const char* call : {"SpawnPots(0,T,20)", "SpawnObj(0,1,T,-1,20,u)", "SpawnMonuments(0,T,-1,20,u)",
                             "SpawnAltar(0,T,-1,20)"})
      EXPECT_NE(std::find(tried.begin(), tried.end(), call), tried.end()) << call;
    EXPECT_EQ(CallsOf("SpawnEnemies").size(), c.tries == 5 ? 1u : 0u);
    EXPECT_TRUE(Released());
  }

  // An enemy group placed without the item does not count; the next container is tried, and the
  // group stands, so no second group is asked for later.
  Room(2, R"("SpecialObject":1,"SizeIndex":1)");
  LevelField("MaxNoEnemyRooms", 0);  // every room without a group asks for one
  g_calls.clear();
  // The double says yes without setting EnemyHasSpecialItem, which makes this a group placed
  // without the item; the altar then accepts it and the room passes.
  g_answers = {{"SpawnEnemies", 1}, {"SpawnAltar", 1}};
  EXPECT_TRUE(Pass().Truthy());
  EXPECT_EQ(CallsOf("SpawnEnemies").size(), 1u);
}

TEST_F(SpecialObjectPass, CrystalWarpAndSwitchRoomsAskTheirOwnContainers) {
  Room(2, R"("SpecialObject":2)");
  EXPECT_FALSE(Pass().Truthy());
  // Two equal entries mean the same crystal request is made again after a refusal. CallsOf keeps
  // the order within one routine only, so nothing is said about where the monument came in
  // between.
  EXPECT_EQ(CallsOf("SpawnObj"), (std::vector<std::string>{"SpawnObj(0,2,F,-1,-1,u)", "SpawnObj(0,2,F,-1,-1,u)"}));
  EXPECT_EQ(CallsOf("SpawnMonuments"), (std::vector<std::string>{"SpawnMonuments(0,F,-1,11,u)"}));

  Room(2, R"("SpecialObject":4)");
  g_calls.clear();
  EXPECT_FALSE(Pass().Truthy());
  EXPECT_EQ(CallsOf("SpawnWarp").size(), 2u);
  EXPECT_EQ(CallsOf("SpawnMonuments"), (std::vector<std::string>{"SpawnMonuments(0,F,-1,47,u)"}));

  // A reply of 1 or 2 passes the room and 3 fails it, so the pass cannot treat the reply as a
  // plain truth value.
  for (auto [answer, passes] : {std::pair{3.0, false}, {2.0, true}, {1.0, true}}) {
    Room(2, R"("SpecialObject":3)");
    g_calls.clear();
    g_answers = {{"SpawnSwitch", answer}};
    EXPECT_EQ(Pass().Truthy(), passes) << answer;
    EXPECT_EQ(CallsOf("SpawnSwitch")[0], "SpawnSwitch(0,1,u,u,u)");
  }
}

TEST_F(SpecialObjectPass, ShopsTryTheOtherSideAndCountTowardsTheLevelsLimit) {
  Room(2);
  // A shop is optional: both sides refuse, yet the room passes and the count stays 0.
  EXPECT_TRUE(Pass().Truthy());
  EXPECT_EQ(CallsOf("SpawnShop"), (std::vector<std::string>{"SpawnShop(0,F,-1)", "SpawnShop(0,T,-1)"}));
  EXPECT_EQ(LevelValue("ShopCount"), 0);

  Room(2);
  g_calls.clear();
  g_answers = {{"SpawnShop", 1}};
  EXPECT_TRUE(Pass().Truthy());
  EXPECT_EQ(CallsOf("SpawnShop").size(), 1u);
  EXPECT_EQ(LevelValue("ShopCount"), 1);
  EXPECT_TRUE(CallsOf("SpawnEnemies").empty());  // a shop room gets no enemy group
  EXPECT_TRUE(CallsOf("SpawnMovingSpikeBlocks").empty());

  // At the limit, on level 1, or in a larger room, no shop is asked for.
  for (std::string room : {std::string(R"("SizeIndex":1)"), std::string(R"("Secret":2)")}) {
    // Room puts ShopCount back to 0 and SpawnShop would still say yes, so only the room's own size
    // or Secret value can be what holds the request back.
    Room(2, room);
    g_calls.clear();
    Pass();
    EXPECT_TRUE(CallsOf("SpawnShop").empty()) << room;
  }
  Room(1);
  g_calls.clear();
  Pass();
  EXPECT_TRUE(CallsOf("SpawnShop").empty());
}

TEST_F(SpecialObjectPass, EnemyGroupsAreDrawnUntilTheLevelRunsOutOfEmptyRooms) {
  // A small room below the limit draws nothing and counts as a room without enemies.
  Room(2, R"("Secret":1)");
  EXPECT_TRUE(Pass().Truthy());
  EXPECT_TRUE(CallsOf("SpawnEnemies").empty());
  EXPECT_EQ(LevelValue("NoEnemyRoomCount"), 1);

  // At the limit every eligible room asks, and the count stays.
  Room(2, R"("Secret":1)");
  // With 3 of 3 the limit is reached, so a group is requested. The double refuses it, and still
  // the count does not go to 4.
  LevelField("NoEnemyRoomCount", 3);
  LevelField("MaxNoEnemyRooms", 3);
  g_calls.clear();
  EXPECT_TRUE(Pass().Truthy());
  EXPECT_EQ(CallsOf("SpawnEnemies"), (std::vector<std::string>{"SpawnEnemies(0,u)"}));
  EXPECT_EQ(LevelValue("NoEnemyRoomCount"), 3);

  // The entrance never gets a group.
  Room(2, R"("Secret":1,"SizeIndex":1)");
  LevelField("RoomIndex_Entrance", 0);
  // A limit of 0 would make any other eligible room ask, which leaves the entrance index as the
  // reason for the silence.
  LevelField("MaxNoEnemyRooms", 0);
  g_calls.clear();
  Pass();
  EXPECT_TRUE(CallsOf("SpawnEnemies").empty());
}

TEST_F(SpecialObjectPass, TheStarIsTriedOnceALevelAndALoneWallEnemyLeaves) {
  Room(2, R"("Secret":1,"SizeIndex":1,"StarEnemyCount":9)");
  LevelField("Stars", true);
  EXPECT_TRUE(Pass().Truthy());
  EXPECT_EQ(CallsOf("SpawnObj"), (std::vector<std::string>{"SpawnObj(0,8,F,-1,-1,u)"}));
  // The star was refused, but the level's flag is cleared all the same: the try is what counts,
  // not the success.
  EXPECT_EQ(LevelValue("Stars"), 0);
  g_calls.clear();
  // The second pass runs on the same level without Room, which would reset Stars itself and so
  // hide whether the pass had cleared it.
  Pass();
  EXPECT_TRUE(CallsOf("SpawnObj").empty());

  // A wall enemy is removed only when it is the room's sole enemy: 76 alone leaves 0, 76 with 77
  // leaves both, and 77 alone stays.
  struct Case {
    std::vector<int> enemies;
    int left;
  } cases[] = {{{76}, 0}, {{76, 77}, 2}, {{77}, 1}};
  for (const Case& c : cases) {
    Room(2, R"("Secret":1)");
    for (int e : c.enemies) {
      CInstance* inst = PaintingWorld::Spawn(e, 300, 300, layers_[0]);
      // The instances are tied to room 0 by hand because the recorded spawners create none;
      // survivors are destroyed after each round so the next count starts from zero.
      VariableRef::OfObject(Value_AsObject(inst), RoomIndex) = 0;
    }
    Pass();
    EXPECT_EQ(Count(130), c.left);
    while (Count(130) > 0) CallScript("instance_destroy", {Nth(130, 0)});
  }
}

}  // namespace bw::game::special_object_pass_test

// The hand-placed object pass: which handler each tile id and name reaches, the values each
// handler is given, the room-wide values, the draws the pass makes itself, and the asset's
// global function.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/dungeon/handlers/hand_placed_test_world.h"

namespace bw::game::template_object_pass_test {

// Every handler name the pass's table reaches; each is replaced by a recorder for these tests.
constexpr const char* kHandlers[] = {
    "ForcedObj_Pot",          "ForcedObj_Chest",         "ForcedObj_Instance",       "ForcedObj_Monument",
    "ForcedObj_Pedestal",     "ForcedObj_RaisedPlatform", "ForcedObj_TallPiece",     "ForcedObj_FairyCentrepiece",
    "ForcedObj_Shop",         "ForcedObj_Pond",          "ForcedObj_Coins",          "ForcedObj_Character",
    "ForcedObj_Sign",         "ForcedObj_SizedHouse",    "ForcedObj_FixedHouse",     "ForcedObj_RailedWalkway",
    "ForcedObj_SizeDrivenPiece", "ForcedObj_HotCoalEnclosure", "ForcedObj_TileStampPiece", "ForcedObj_SceneryPiece",
    "ForcedObj_TwoLevelPiece", "ForcedObj_Bridge",       "ForcedObj_Light",          "ForcedObj_Door",
    "ForcedObj_MineCartAction", "ForcedObj_Container",   "ForcedObj_CabinetOrJail",  "ForcedObj_MineFire",
};
// Taken from the array, so a name added to kHandlers gets its recorder without another edit.
constexpr int kHandlerCount = int(sizeof kHandlers / sizeof kHandlers[0]);

struct Seen {
  std::string handler;
  double room;
  Value pass;  // a copy of the values as the handler saw them
};
// Recorders are plain function pointers with no state of their own, so their calls are collected
// here, in call order. Tests that run the pass several times must clear it before each run.
std::vector<Seen> g_seen;

BW_FUNCTION(variable_struct_get_names);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_set);

// One instance exists per entry of kHandlers. N is the only thing that tells a recorder which
// handler it stands in for, as the call itself does not carry the name.
template <int N>
RValue& Record(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  // The pass rewrites its struct for the next object: keep what this handler saw.
  RoutineFrame f(nullptr, nullptr, "test");
  const Value pass(*args[1]);
  const Value copy = RoutineFrame::NewStruct();
  const Value names = f.Call(variable_struct_get_names, pass);
  // The copy is one level deep: later assignments to the pass's members do not reach it, but
  // structs held in those members are still shared with the template.
  for (int32_t i = 0; i < names.Raw()->arr->length; ++i)
    f.Call(variable_struct_set, copy, names[i], f.Call(variable_struct_get, pass, names[i]));
  g_seen.push_back({kHandlers[N], argc > 0 ? Value(*args[0]).Real() : -1, copy});
  return result;
}

// Expands to one entry per index, each registered under the script name with its "bws_Script_"
// prefix. The name is duplicated with strdup because the std::string it is built from is gone once
// the entry has been made.
template <int... N>
std::vector<CompiledRoutineEntry> Recorders(std::integer_sequence<int, N...>) {
  return {CompiledRoutineEntry{strdup((std::string("bws_Script_") + kHandlers[N]).c_str()), &Record<N>, nullptr}...};
}

// Runs the real pass with every handler replaced. The replacements go in before the base SetUp and
// come out after the base TearDown, so the recorders are in force for the world's whole life.
class HandPlacedPass : public test::HandPlacedWorld {
 protected:
  void SetUp() override {
    test::TestReplacements() = Recorders(std::make_integer_sequence<int, kHandlerCount>());
    g_seen.clear();
    HandPlacedWorld::SetUp();
  }
  void TearDown() override {
    HandPlacedWorld::TearDown();
    test::TestReplacements().clear();
    g_seen.clear();
  }
  static Value Field(const Value& pass, const char* name) { return CallScript("variable_struct_get", {pass, name}); }
  // Keeps call order and repeats, so comparing against it checks the sequence as well as the set
  // of handlers.
  std::vector<std::string> Handlers() const {
    std::vector<std::string> out;
    for (const Seen& s : g_seen) out.push_back(s.handler);
    return out;
  }
};

// Each row is a room with a single object. The id's handler must come before the name's, and names
// match by exact case. Ids 0 and 5 are in range but have no row, and 200000 lies past the last id,
// 317. The text "34" is refused by its kind, while 34.5 rounds to 34 and then fails the equality
// check.
TEST_F(HandPlacedPass, EachTileIdReachesItsHandlerAndTheNameDispatchFollowsEveryObject) {
  const struct {
    std::string object;
    std::vector<std::string> handlers;
  } cases[] = {
      {Obj(34, 0, 0, 16, 16), {"ForcedObj_Pot"}},
      {Obj(34, 0, 0, 16, 16, "", R"("name":"MineCartAction")"), {"ForcedObj_Pot", "ForcedObj_MineCartAction"}},
      {Obj(-1, 0, 0, 16, 16, "", R"("name":"MineCartAction")"), {"ForcedObj_MineCartAction"}},
      {Obj(-1, 0, 0, 16, 16, "", R"("name":"minecartaction")"), {}},
      {Obj(-1, 0, 0, 16, 16, "", R"("name":"MineFire")"), {"ForcedObj_MineFire"}},
      {Obj(265, 0, 0, 16, 16, "", R"("name":"MineFire")"), {"ForcedObj_Light", "ForcedObj_MineFire"}},
      {Obj(0, 0, 0, 8, 8), {}},
      {Obj(5, 0, 0, 8, 8), {}},
      {Obj(200000, 0, 0, 8, 8), {}},
      {Obj(-1, 0, 0, 8, 8), {}},
      {R"({"gid":"34","x":0,"y":0,"width":8,"height":8,"rotation":0,"properties":[]})", {}},
      {R"({"gid":34.5,"x":0,"y":0,"width":8,"height":8,"rotation":0,"properties":[]})", {}},
      {Obj(86, 0, 0, 16, 16), {"ForcedObj_Coins"}},
      {Obj(87, 0, 0, 16, 16), {"ForcedObj_Coins"}},
      {Obj(88, 0, 0, 16, 16), {"ForcedObj_Coins"}},
      {Obj(262, 0, 0, 24, 24), {"ForcedObj_Pond"}},
      {Obj(314, 0, 0, 24, 24), {"ForcedObj_Pond"}},
      {Obj(41, 0, 0, 32, 32), {"ForcedObj_Monument"}},
      {Obj(83, 0, 0, 32, 32), {"ForcedObj_Pedestal"}},
      {Obj(35, 0, 0, 16, 16), {"ForcedObj_Chest"}},
      {Obj(42, 0, 0, 64, 48), {"ForcedObj_RaisedPlatform"}},
      {Obj(60, 0, 0, 16, 32), {"ForcedObj_TallPiece"}},
      {Obj(85, 0, 0, 64, 32), {"ForcedObj_Shop"}},
      {Obj(92, 0, 0, 32, 32), {"ForcedObj_FairyCentrepiece"}},
      {Obj(94, 0, 0, 80, 80), {"ForcedObj_SizedHouse"}},
      {Obj(214, 0, 0, 80, 80), {"ForcedObj_FixedHouse"}},
      {Obj(209, 0, 0, 16, 16), {"ForcedObj_Character"}},
      {Obj(216, 0, 0, 16, 16), {"ForcedObj_Sign"}},
      {Obj(236, 0, 0, 32, 32), {"ForcedObj_Instance"}},
      {Obj(317, 0, 0, 40, 8), {"ForcedObj_Instance"}},
      {Obj(96, 0, 0, 32, 32), {"ForcedObj_RailedWalkway"}},
      {Obj(273, 0, 0, 32, 32), {"ForcedObj_HotCoalEnclosure"}},
      {Obj(1, 0, 0, 32, 16), {"ForcedObj_Door"}},
      {Obj(84, 0, 0, 32, 32), {"ForcedObj_CabinetOrJail"}},
      {Obj(182, 0, 0, 32, 32), {"ForcedObj_CabinetOrJail"}},
      {Obj(301, 0, 0, 16, 32), {"ForcedObj_Bridge"}},
      {Obj(265, 0, 0, 16, 16), {"ForcedObj_Light"}},
  };
  for (const auto& c : cases) {
    g_seen.clear();
    RoomWithObjs(5, c.object);
    RunPass();
    EXPECT_EQ(Handlers(), c.handlers) << c.object;
  }
}

// The room stands at 256, 256, so the first object, at 40, 16 with size 12 by 24, gets PosX 296
// and PosY 272. RightX is 296 + 12 - 8 = 300 and BottomY is 272 + 24 - 8 = 288. The width of 12
// gives 1.5 tiles, which shows that the division keeps its fraction.
TEST_F(HandPlacedPass, HandlersSeeTheObjectsValuesInListOrderAndShareTheRoomsValues) {
  RoomWithObjs(5, Obj(41, 40, 16, 12, 24, Prop("Type", R"("x")"), R"("name":"N","type":"T","rotation":90)") + "," +
                      Obj(41, 100, 120, 32, 32) + "," + Obj(-1, 8, 8, 8, 8, "", R"("name":"MineCartAction")"));
  // A floor tile on the upper map under the first object's corner puts that object on the upper
  // level; the second object's corner has none and stays on the lower one. It has to be set before
  // the pass runs.
  CallScript("tilemap_set_at_pixel", {Global("TMID_Floor_Upper"), 5, 256 + 40, 256 + 16});
  RunPass(0);
  // An assertion that stops the test, because the lines below index the first three calls
  // directly.
  ASSERT_EQ(g_seen.size(), 3u);
  const Value first = g_seen[0].pass;
  EXPECT_EQ(g_seen[0].room, 0);
  const struct {
    const char* field;
    Value expected;
  } values[] = {{"PosX", 296},       {"PosY", 272},       {"ObjW", 12},          {"ObjH", 24},
                {"TilesW", 1.5},     {"TilesH", 3},       {"ObjRot", 90},        {"RightX", 300},
                {"BottomY", 288},    {"Gid", 41},         {"FloorID", 1},        {"FloorStr", "Upper"},
                {"ObjName", "N"},    {"ObjType", "T"},    {"TmWalls", Global("TMID_Walls_Upper")},
                {"TmFloor", Global("TMID_Floor_Upper")},  {"TmDecor", Global("TMID_Decor_Upper")},
                {"TmWater", Global("TMID_Water_Upper")},  {"MonumentStyleChosen", false}};
  for (const auto& v : values) EXPECT_EQ(Field(first, v.field), v.expected) << v.field;
  // The pass reuses one struct for all objects, so the undefined name and type also prove that "N"
  // and "T" were not left over from the first object.
  const Value second = g_seen[1].pass;
  EXPECT_EQ(Field(second, "PosX"), 356);
  EXPECT_EQ(Field(second, "FloorStr"), "Lower");
  EXPECT_EQ(Field(second, "TmWalls"), Global("TMID_Walls_Lower"));
  EXPECT_TRUE(Field(second, "ObjName").IsUndefined());
  EXPECT_TRUE(Field(second, "ObjType").IsUndefined());
  EXPECT_EQ(Field(g_seen[2].pass, "Gid"), -1);
  // The coin is random, so it is compared with the first handler's value instead of a fixed one.
  for (const Seen& s : g_seen) EXPECT_EQ(Field(s.pass, "VariantCoin"), Field(first, "VariantCoin"));
}

// Every row is named MineCartAction so that one recorder is reached whatever the id; without it,
// ids that have no handler would leave nothing to inspect.
TEST_F(HandPlacedPass, AnObjectsIdIsItsOwnValueWhateverItsKindAndMinusOneWithoutOne) {
  const struct {
    std::string gid;
    Value expected;
  } cases[] = {{R"("gid":0,)", 0}, {"", -1}, {R"("gid":"door",)", "door"}, {R"("gid":-1,)", -1}};
  for (const auto& c : cases) {
    g_seen.clear();
    // Each gid text brings its own trailing comma, so the row without an id still forms valid
    // JSON.
    RoomWithObjs(5, "{" + c.gid + R"("x":0,"y":0,"width":8,"height":8,"rotation":0,"properties":[],"name":"MineCartAction"})");
    RunPass();
    ASSERT_EQ(g_seen.size(), 1u) << c.gid;
    EXPECT_EQ(Field(g_seen[0].pass, "Gid"), c.expected) << c.gid;
  }
}

// Counts draws through the random stream. After seeding, the expected number of irandom(1) calls
// is made and the next large draw noted; the pass, run from the same seed, must leave the stream
// at that same point. An "Objs" of 7 passes the existence check and draws the coin, but counts as
// an empty list because it is not an array.
TEST_F(HandPlacedPass, OnlyARoomWithAListOrOnLevelsZeroAndThirteenDrawsTheVariantCoin) {
  const struct {
    int level;
    std::string members;
    int draws;
  } cases[] = {{5, R"("name":"t")", 0}, {5, R"("Objs":[])", 1}, {5, R"("Objs":7)", 1},
               {0, R"("name":"t")", 1}, {13, R"("name":"t")", 1}, {13, R"("Objs":[])", 1}};
  for (const auto& c : cases) {
    // Built before seeding, so nothing drawn during set-up can shift the compared stream.
    LevelWithRoom(c.level, c.members);
    CallScript("random_set_seed", {7});
    for (int i = 0; i < c.draws; ++i) CallScript("irandom", {1});
    const double expected = CallScript("irandom", {1000000}).Real();
    CallScript("random_set_seed", {7});
    RunPass();
    EXPECT_EQ(CallScript("irandom", {1000000}).Real(), expected) << c.level << " " << c.members;
    EXPECT_TRUE(g_seen.empty());
  }
}

// Calls the pass through the method value stored in the global, with room index 0 as its argument.
// Reaching the pot handler shows that the value leads to the pass itself.
TEST_F(HandPlacedPass, TheAssetsGlobalScriptMakesTheFunctionCallableThroughItsGlobal) {
  const Value method = Global("Dungeon_Draw_SpecialObjs_Forced");
  EXPECT_TRUE(CallScript("is_method", {method}).Truthy());
  RoomWithObjs(5, Obj(34, 0, 0, 16, 16));
  RoutineFrame f(self_, self_, "test");
  f.CallMethod(method, 0);
  EXPECT_EQ(Handlers(), std::vector<std::string>{"ForcedObj_Pot"});
}

}  // namespace bw::game::template_object_pass_test

/*
 * Builds a small game world in which the hero's event routines run for real while much of what
 * they call is replaced by fakes. Recorders note a call's name in Calls and its arguments in
 * CallArgs, and both recorders and quiet fakes take their result from Answers; the input fakes
 * look in Held and Pressed. These containers are static and outlast a test, so SetUp clears them
 * before it fills the replacement table, sets up the base world and makes layers, globals and
 * controllers. A test then makes the hero with MakeHero, sets answers and verbs, runs an event and
 * reads the two lists.
 */
#pragma once
// Test support for the hero's objects: the game's table with the controller routines, the item
// and input calls they make and the level build standing in as recorders (each call is noted by
// name, UpdateState with its state and setting it, as the real one does), a dungeon room with the
// layers, controllers and globals the hero's events read, and the hero made by his own Create
// event.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/core/controller_test_world.h"
#include "runner/base/cevent.h"
#include "runner/instance/object_event_map.h"
#include "runner/instance/with_iteration.h"
#include "runner/value/code_unit.h"

// Internal to each test file: the names below are declared once per file, as routine files do.
namespace bw::game::hero_test {
namespace {

// Object indexes as the game's routines use them. SetUp registers each one under its name, so a
// new constant needs an entry there too before it can be spawned or bound.
constexpr int oCamera = 43;
constexpr int oCursed = 56;
constexpr int oDialogueBox = 64;
constexpr int oEnemy = 130;
constexpr int oItem = 212;
constexpr int oDoor = 65;
constexpr int oHUD = 150;
constexpr int oInputRemap = 155;
constexpr int oIntro = 156;
constexpr int oTavin_HitBox = 217;
constexpr int oTavin = 218;
constexpr int oTavinDeath = 219;
constexpr int oTavinRevive = 220;
constexpr int oMusic = 233;
constexpr int oQuit = 262;
constexpr int oRender = 267;
constexpr int oRollingSpike = 113;
constexpr int oOrb = 239;
constexpr int oSword = 292;
constexpr int oVillager_Treeman = 333;
constexpr int oMenu = 224;
constexpr int oPotExplosion = 256;
constexpr int oSparkle = 285;
constexpr int oWall = 337;

inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}
// What a recorded routine answers, by name (undefined when not set).
inline std::map<std::string, Value>& Answers() {
  static std::map<std::string, Value> answers;
  return answers;
}
// The verbs held and pressed this step.
inline std::set<std::string>& Held() {
  static std::set<std::string> held;
  return held;
}
// Kept apart from Held: a verb that should count as both held and pressed must be put in both
// sets.
inline std::set<std::string>& Pressed() {
  static std::set<std::string> pressed;
  return pressed;
}
// The arguments of each recorded call, in call order.
inline std::vector<std::vector<Value>>& CallArgs() {
  // Entry i belongs to entry i of Calls. A fake that notes a call must therefore add to both
  // lists, even when it has no arguments to give.
  static std::vector<std::vector<Value>> args;
  return args;
}

// Routines recorded by name; the answer is Answers()[name].
inline constexpr const char* kRecorded[] = {
    "Interact", "Facing_Check", "UpdateSprites", "CheckDoors", "CheckRoomTransition", "CheckHoles",
    "CheckGravityBall", "CheckEnemies", "CheckMovingFloor", "CheckSpikes", "WallCollision", "CheckMoveAssist",
    "CheckStairs", "CheckItems", "CheckSpecialItems", "UpdateCarryItem", "Tavin_SetAutoMove",
    "Dungeon_InitLevel", "Dungeon_InitSaveLevel", "DrawTileBlock", "Lighting_UpdateTavinLight", "HealthAdd",
    "TavinEnableFlashing", "Music_Play", "Music_Stop", "Inventory_DeleteItemIndex", "Tavin_UpdateAttackDefence",
    "Enemy_SetEnergy", "User_SaveControls", "input_binding_set", "input_binding_scan_abort", "MsgBox", "TavinHit",
    "Item_Get", "Item_GetDialogue", "Curse_CheckTask", "Curse_GetItemUncurseMsg", "ItemDrop", "TreasureLimiter_Update",
    "Music_Mute", "GenerateCurse", "Arrow_Create", "StopStar", "Music_Fade", "input_binding_get_icon",
    "Tavin_LoadCharacterIndex", "Shield_InitData", "Tavin_SetStartingItems", "Item_FallInHole", "Item_SetIndex",
    "Tavin_PickupObjPos", "oCamera_SetToRoomIndex", "Enemy_Reset", "Map_UpdateExploredRooms",
    "Dungeon_RoomDeActivate"};
// Routines that answer without being noted.
inline constexpr const char* kQuiet[] = {"OnWaterTile", "Dungeon_GetRoomIndex", "Sorvane_TakingItems",
                                         "Inventory_ItemExists", "Curse_Check", "Pendant_Check", "FromAnyStore",
                                         "Item_GetDialogueClass", "Item_DropPos", "Time_PauseStart", "Time_PauseEnd",
                                         "TavinSprites_Destroy", "Dungeon_DestroyUnimportantObjs", "SwordLevel",
                                         "Sword_ResetCharge", "Tavin_PixelRender", "Shield_Draw", "Curse_Done", "Item_OverHole",
                                         "ItemFromObj", "GetFloorLevelID"};

// A routine is not told its own name, so each name gets its own instantiation and N finds it in
// kRecorded.
template <size_t N>
RValue& Recorded(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  Calls().emplace_back(kRecorded[N]);
  std::vector<Value> values;
  for (int i = 0; i < argc; ++i) values.emplace_back(*args[i]);
  CallArgs().push_back(std::move(values));
  // Looks up with find, because operator[] would add an undefined answer for each name asked.
  // Without an answer the result is left as the caller passed it.
  auto it = Answers().find(kRecorded[N]);
  if (it != Answers().end()) RValue_Assign(&result, it->second.Raw());
  return result;
}
// Answers like Recorded but leaves the lists alone, so a test can compare the whole of Calls
// without listing these helpers.
template <size_t N>
RValue& Quiet(CInstance*, CInstance*, RValue& result, int, RValue**) {
  auto it = Answers().find(kQuiet[N]);
  if (it != Answers().end()) RValue_Assign(&result, it->second.Raw());
  return result;
}

BW_VAR(State);
BW_BUILTIN_VAR(image_index);

// UpdateState as the controller's: the state is set on return and the animation restarts.
inline RValue& SetState(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  const Value state = argc > 0 ? Value(*args[0]) : Value();
  Calls().push_back("UpdateState " + std::to_string(state.Int()));
  CallArgs().push_back({state});
  VariableRef::OfObject(AsObject(self), State) = state;
  VariableRef::OfObject(AsObject(self), image_index) = 0;
  return result;
}
inline RValue& VerbHeld(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  const Value verb = argc > 0 ? Value(*args[0]) : Value();
  // Text is checked for null first, since a std::string can't be made from a null pointer. A
  // missing or non-text verb answers false.
  RValue_Assign(&result, Value(verb.Text() != nullptr && Held().count(verb.Text()) > 0).Raw());
  return result;
}
inline RValue& VerbPressed(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  const Value verb = argc > 0 ? Value(*args[0]) : Value();
  RValue_Assign(&result, Value(verb.Text() != nullptr && Pressed().count(verb.Text()) > 0).Raw());
  return result;
}

// Adds one table entry for each index, such as "bws_Script_Interact" with Recorded<0>. The entries
// hold bare c_str() pointers, so the strings are static and live as long as the table may be read.
template <size_t... I>
void AddRecorders(std::vector<CompiledRoutineEntry>& out, std::index_sequence<I...>) {
  static std::string names[sizeof...(I)] = {std::string("bws_Script_") + kRecorded[I]...};
  (out.push_back({names[I].c_str(), &Recorded<I>, nullptr}), ...);
}
template <size_t... I>
void AddQuiet(std::vector<CompiledRoutineEntry>& out, std::index_sequence<I...>) {
  static std::string names[sizeof...(I)] = {std::string("bws_Script_") + kQuiet[I]...};
  (out.push_back({names[I].c_str(), &Quiet<I>, nullptr}), ...);
}

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(StartDir);
BW_VAR(TemplateName);
BW_VAR(Heat);
BW_VAR(RoomSongIndex);
BW_VAR(CurrentRoomIndex);
BW_VAR(CurrentRoom);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(Owns);
BW_VAR(SlotEquiped);
BW_VAR(ChallengeOptions);
BW_VAR(ArcadeVP_Show);
BW_VAR(DB_Inst);
BW_VAR(LayerID_Objs_Upper);
BW_VAR(LayerID_Objs_Lower);
BW_VAR(TMID_Water_Upper);
BW_VAR(TMID_Water_Lower);
BW_VAR(TMID_Decor_Upper);
BW_VAR(TMID_Decor_Lower);
BW_VAR(RoomFadeBlackOut);
BW_VAR(Paused);
BW_VAR(MosaicDo);
BW_VAR(SaveLevel);
BW_VAR(RoomTransition);
BW_VAR(CurseHealthDrainDelay);
BW_VAR(width);
BW_VAR(height);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

// HealthAdd as the item scripts': the amount added to the hero's health, noted by name.
inline RValue& AddHealth(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  const Value amount = argc > 0 ? Value(*args[0]) : Value();
  Calls().push_back("HealthAdd");
  CallArgs().push_back({amount});
  // Class 17 holds the health. An Amount of 5 and an argument of -2 leave 3; no upper or lower
  // limit is applied.
  const Value item = Value(VariableRef::OfTarget(Value(VariableRef::OfGlobal(Inventory)), ItemData))[17];
  VariableRef::OfTarget(item, Amount) = Value(VariableRef::OfTarget(item, Amount)) + amount;
  return result;
}

class HeroWorld : public test::ControllerWorld {
 protected:
  void SetUp() override {
    Calls().clear();
    CallArgs().clear();
    Answers().clear();
    Held().clear();
    Pressed().clear();
    std::vector<CompiledRoutineEntry>& r = test::TestReplacements();
    // Starts from an empty table, so entries of an earlier test can't stay beside the new ones.
    r.clear();
    AddRecorders(r, std::make_index_sequence<std::size(kRecorded)>());
    AddQuiet(r, std::make_index_sequence<std::size(kQuiet)>());
    r.push_back({"bws_Script_UpdateState", &SetState, nullptr});
    r.push_back({"bws_Script_input_check", &VerbHeld, nullptr});
    r.push_back({"bws_Script_input_check_pressed", &VerbPressed, nullptr});
    for (const CompiledRoutineEntry& e : Replacements()) {
      // Drops the default fake before adding the suite's, so a name stands in the table once. The
      // names are compared as text because equal names may sit at different addresses.
      std::erase_if(r, [&](const CompiledRoutineEntry& old) { return std::strcmp(old.name, e.name) == 0; });
      r.push_back(e);
    }
    ControllerWorld::SetUp();
    // A fatal failure here leaves SetUp at once, and the test body is then not run on a half-built
    // world.
    ASSERT_TRUE(Load(GlobalScripts(), MoreChunks()));
    // The assets are kept by index because BindEvent needs them later to attach events.
    for (auto [index, name] : {std::pair{oSparkle, "oSparkle"}, {oPotExplosion, "oPotExplosion"}, {oCamera, "oCamera"}, {oDoor, "oDoor"}, {oHUD, "oHUD"}, {oIntro, "oIntro"},
                               {oTavin_HitBox, "oTavin_HitBox"}, {oTavin, "oTavin"}, {oTavinDeath, "oTavinDeath"},
                               {oTavinRevive, "oTavinRevive"}, {oRender, "oRender"}, {oWall, "oWall"}, {oMusic, "oMusic"},
                               {oQuit, "oQuit"}, {oCursed, "oCursed"}, {oDialogueBox, "oDialogueBox"},
                               {oEnemy, "oEnemy"}, {oItem, "oItem"}, {oMenu, "oMenu"}, {oInputRemap, "oInputRemap"},
                               {oSword, "oSword"}, {oVillager_Treeman, "oVillager_Treeman"},
                               {oRollingSpike, "oEnemy_RollingSpike"}, {oOrb, "oOrb"}})
      assets_[index] = AddObject(index, name);
    upper_ = AddLayer("Objs_Upper");
    lower_ = AddLayer("Objs_Lower");
    AddLayer("ObjsHigher_Upper");
    AddLayer("System");
    SetLevel(1);
    Glob(CurrentRoomIndex) = 0;
    Value room = Struct();
    Field(room, x) = 0;
    Field(room, y) = 0;
    Field(room, width) = 256;
    Field(room, height) = 256;
    Glob(CurrentRoom) = room;
    // Every item class with nothing owned.
    Value data;
    // Fills 47 classes, 46 down to 0. Each pass makes a new struct, so changing one class in a
    // test does not change another.
    for (int c = 46; c >= 0; --c) {
      Value item = Struct();
      // An Index of -1 stands for no item. The hero's code tests for >= 0 before it uses the
      // number to index a table.
      Field(item, Index) = -1;
      Field(item, Amount) = 0;
      Field(item, Owns) = Array({false});
      data.Set(c, item);
    }
    Value inventory = Struct();
    Field(inventory, ItemData) = data;
    Field(inventory, SlotEquiped) = Array({-1, -1});
    Glob(Inventory) = inventory;
    Glob(ChallengeOptions) = Array({0, 0, 0, 0});
    Glob(ArcadeVP_Show) = false;
    // -4 is the runner's value for no instance.
    Glob(DB_Inst) = -4;
    // The ids come from the layers made above, so this must stay after AddLayer.
    Glob(LayerID_Objs_Upper) = upper_->id;
    Glob(LayerID_Objs_Lower) = lower_->id;
    Glob(TMID_Water_Upper) = -1;
    Glob(TMID_Water_Lower) = -1;
    Glob(TMID_Decor_Upper) = 11;
    Glob(TMID_Decor_Lower) = 12;
    Glob(RoomFadeBlackOut) = false;
    Glob(Paused) = false;
    Glob(MosaicDo) = false;
    Glob(SaveLevel) = false;
    Glob(CurseHealthDrainDelay) = 420;
    camera_ = Spawn(oCamera, 0, 0, upper_);
    // 0 means that no room scroll is running; tests of a scroll set another value on camera_.
    Var(camera_, RoomTransition) = 0;
    Spawn(oHUD, 0, 0, upper_);
    Spawn(oRender, 0, 0, upper_);
  }
  void TearDown() override {
    ControllerWorld::TearDown();
    // Emptied after the base has been torn down, so that a later fixture does not pick up the
    // hero's fakes.
    test::TestReplacements().clear();
  }
  // This and the two hooks below are called from within SetUp, before the layers, globals and
  // instances exist, so an override must not use them.
  virtual std::vector<std::string> GlobalScripts() { return {}; }
  virtual std::function<void(datawin::Writer&)> MoreChunks() { return nullptr; }
  // A suite's own fakes, in place of the recorders of the same names.
  virtual std::vector<CompiledRoutineEntry> Replacements() { return {}; }

  // The current level record: its number, entrance side and one plain room.
  void SetLevel(int index, int startDir = 2) {
    Value level = Struct();
    Field(level, Index) = index;
    Field(level, StartDir) = startDir;
    Value room = Struct();
    Field(room, TemplateName) = "";
    Field(room, Heat) = false;
    Field(room, RoomSongIndex) = 3;
    Field(level, Rooms) = Array({room});
    Glob(Level) = level;
  }
  Value LevelRoom() { return Value(Field(Value(Glob(Level)), Rooms))[0]; }
  Value Item(int itemClass) { return Value(Field(Value(Glob(Inventory)), ItemData))[itemClass]; }

  // The hero made by his Create event, with the calls it made forgotten.
  CInstance* MakeHero(float hx = 128, float hy = 128) {
    CInstance* hero = Spawn(oTavin, hx, hy, upper_);
    EXPECT_EQ(RunEvent("bws_Object_oTavin_Create_0", hero), "");
    Calls().clear();
    CallArgs().clear();
    return hero;
  }
  // Compares the exact object index: an instance of a child object is not counted under its
  // parent. Instances that a with loop would pass over are left out.
  static int Count(int object) {
    int n = 0;
    for (CInstance* i = g_currentRoom->firstActive; i != nullptr; i = i->roomNext)
      n += i->objectIndex == object && Instance_CountsForWith(i);
    return n;
  }
  // Returns the first match in the room's list order, or null when there is none, so a test should
  // check the result before using it.
  static CInstance* First(int object) {
    for (CInstance* i = g_currentRoom->firstActive; i != nullptr; i = i->roomNext)
      if (i->objectIndex == object && Instance_CountsForWith(i)) return i;
    return nullptr;
  }

  // Makes instances of the object run the game's event routine of that name (type 0 Create).
  void BindEvent(int object, int type, int subtype, const char* routine) {
    int32_t count = 0;
    const CompiledRoutineEntry* table = CompiledRoutineTable(&count);
    for (int32_t i = 0; i < count; ++i) {
      if (std::strcmp(table[i].name, routine) != 0) continue;
      auto event = std::make_unique<CEvent>();
      event->objectIndex = object;
      event->code = new CCode(-1, 0);
      // Points into the compiled table itself, not at a copy, so the entry must stay in place
      // while the event can run.
      event->code->compiledEntry = &table[i];
      event->code->scriptForm = false;
      // The map gets a bare pointer and events_ becomes the owner. The insert has to come before
      // the move, which empties the local pointer but leaves the event at its address. An object
      // that SetUp did not register makes at() throw.
      assets_.at(object)->events.Insert(ObjectEventMap::Key(type, subtype), event.get());
      events_.push_back(std::move(event));
      return;
    }
    ADD_FAILURE() << "no routine " << routine;
  }

  std::map<int, ObjectAsset*> assets_;
  // Owns the events made by BindEvent; the objects' event maps point at them.
  std::vector<std::unique_ptr<CEvent>> events_;
  RoomLayer* upper_ = nullptr;
  RoomLayer* lower_ = nullptr;
  CInstance* camera_ = nullptr;
};

}  // namespace
}  // namespace bw::game::hero_test

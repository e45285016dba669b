/*
 * Lets a test run the maze shooter's event routines one at a time against a small room whose state
 * it controls. SetUp registers the fakes, loads an object table built by WriteObjects, registers
 * box sprites and spawns the cabinet, in that order. A test then places instances with Make, runs
 * events with Event and reads the results from instance variables, calling EndPhase where
 * destroyed instances must be gone. The fakes and the tests meet in the one Inputs object that
 * State returns, which SetUp resets so that no verb or score passes from one test to the next.
 */
#pragma once
// Test support for the maze shooter and its invaders game: the game's routines with the maze
// objects at the game's indices and their events bound from the game's table, box sprites that
// give them their collision masks, the "System" layer, a cabinet instance with the level
// geometry set as its Create event sets it and made the cabinet being played, and fakes for
// the verbs and the arcade high-score table.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/asset_ids.h"
#include "game/core/controller_test_world.h"
#include "runner/sprite/box_sprite_test_support.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/compiled_code.h"
#include "tools/datawin/objects_chunk.h"

namespace bw::game::test {

namespace zedazid_world {

// The verbs held and pressed this step, and the high-score table the fakes keep.
struct Inputs {
  // Two independent sets: a verb that should count as both held and newly pressed has to be put in
  // both.
  std::set<std::string> held, pressed;
  std::map<int, double> hiscores;  // slot -> stored score; a missing slot reads -1
  std::vector<int> checks;         // the slots Arcade_Hiscore_Check was called with
};
// A static inside an inline function is a single object for the whole program, so the fakes and
// every test source that includes this header see the same inputs.
inline Inputs& State() {
  static Inputs inputs;
  return inputs;
}
// Only the first argument counts. A missing or non-text verb reads as not held, and the null test
// must come before the lookup, since a std::string cannot be built from a null pointer.
inline RValue& Held(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  const Value verb = argc > 0 ? Value(*args[0]) : Value();
  RValue_Assign(&result, Value(verb.Text() != nullptr && State().held.count(verb.Text()) > 0).Raw());
  return result;
}
// Reading does not use up the press: a verb stays pressed over any number of steps until the test
// changes the set.
inline RValue& Pressed(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  const Value verb = argc > 0 ? Value(*args[0]) : Value();
  RValue_Assign(&result, Value(verb.Text() != nullptr && State().pressed.count(verb.Text()) > 0).Raw());
  return result;
}
// A call without arguments looks up slot -1, which also reads -1 unless a test has stored
// something there.
inline RValue& HiscoreLoad(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  const int slot = argc > 0 ? Value(*args[0]).Int() : -1;
  auto it = State().hiscores.find(slot);
  RValue_Assign(&result, Value(it == State().hiscores.end() ? -1.0 : it->second).Raw());
  return result;
}
// Declared at namespace level because HiscoreCheck is a free function and cannot use the fixture's
// own names. Being inline, they may be defined in a header that several sources include.
inline BW_VAR(Score);
inline BW_VAR(Hiscore);
// As the framework's check: a score above the high score becomes it and is stored in the slot.
inline RValue& HiscoreCheck(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  // The slot is recorded whether or not the score wins, so tests can check that the call was made
  // at all. Both scores are read from the calling instance. The comparison is strict: a score of
  // 100 against a high score of 100 returns false and stores nothing.
  const int slot = argc > 0 ? Value(*args[0]).Int() : -1;
  State().checks.push_back(slot);
  VariableRef score = VariableRef::OfObject(AsObject(self), Score);
  VariableRef best = VariableRef::OfObject(AsObject(self), Hiscore);
  const bool higher = score.Get() > best.Get();
  if (higher) {
    best = score.Get();
    State().hiscores[slot] = score.Real();
  }
  RValue_Assign(&result, Value(higher).Raw());
  return result;
}
// Leaves the result as the caller prepared it. Standing in for input_clear_momentary, it also
// means that the game's own clearing does not empty the pressed set.
inline RValue& Nothing(CInstance*, CInstance*, RValue& result, int, RValue**) { return result; }

}  // namespace zedazid_world

// Test sources derive from this class and use its variable names, cabinet_ and helpers directly. A
// derived SetUp has to call this one first, because cabinet_ is null until then.
class ZedazidWorld : public ControllerWorld {
 protected:
  void SetUp() override {
    zedazid_world::State() = zedazid_world::Inputs();
    // A reference to a list that outlives the fixture, so it is emptied here before filling and
    // again in TearDown. The names are those of the routines to be replaced by the fakes.
    std::vector<CompiledRoutineEntry>& r = TestReplacements();
    r.clear();
    r.push_back({"bws_Script_input_check", &zedazid_world::Held, nullptr});
    r.push_back({"bws_Script_input_check_pressed", &zedazid_world::Pressed, nullptr});
    r.push_back({"bws_Script_input_clear_momentary", &zedazid_world::Nothing, nullptr});
    r.push_back({"bws_Script_Arcade_Hiscore_Load", &zedazid_world::HiscoreLoad, nullptr});
    r.push_back({"bws_Script_Arcade_Hiscore_Check", &zedazid_world::HiscoreCheck, nullptr});
    ControllerWorld::SetUp();
    ASSERT_TRUE(Load({"__Zedazid", "__DS"}, [](datawin::Writer& w) { WriteObjects(w); }));
    // Size, origin and frame count of a sprite; the box covers x - ox to x - ox + w, and the same
    // for y.
    struct Box {
      int32_t index, w, h, ox, oy, frames;
    };
    // The hero's and robots' origin is at the bottom middle: a hero at (96, 90) covers x 92 to 100
    // and y 78 to 90. Lasers are centred. The robot mask is only 4 high, so a walking robot meets
    // walls with its feet. Tests work out contacts from these numbers, so changing a box shifts
    // their expected results.
    static const Box boxes[] = {
        {asset::sZedazid_Hero_Stand, 8, 12, 4, 12, 1},  {asset::sZedazid_Hero_Walk, 8, 12, 4, 12, 4},
        {asset::sZedazid_Hero_Shoot, 8, 12, 4, 12, 5},  {asset::sZedazid_Hero_Death, 8, 12, 4, 12, 4},
        {asset::sZedazid_Laser, 4, 4, 2, 2, 8},         {asset::sZedazid_Robot_Stand, 10, 12, 5, 12, 1},
        {asset::sZedazid_Robot_Up, 10, 12, 5, 12, 2},   {asset::sZedazid_Robot_Down, 10, 12, 5, 12, 2},
        {asset::sZedazid_Robot_Left, 10, 12, 5, 12, 2}, {asset::sZedazid_Robot_Right, 10, 12, 5, 12, 2},
        {asset::sZedazid_Robot_Mask, 8, 4, 4, 4, 1},    {asset::sZedazid_Robot_Explosion, 12, 12, 6, 12, 6},
        {asset::sZedazid_MiniArcade, 16, 20, 8, 10, 1}, {asset::sZedazid_MiniArcade_Frame, 5, 5, 0, 0, 1},
        {318, 8, 8, 4, 4, 2},                           {319, 8, 8, 4, 4, 2},
        {320, 8, 8, 4, 4, 2},                           {321, 8, 8, 4, 4, 2},
        {asset::sZedazid_MiniArcade_Ship, 9, 6, 4, 3, 1}, {asset::sZedazid_MiniArcade_Laser, 1, 4, 0, 2, 1},
        {asset::sZedazid_MiniArcade_Explosion, 8, 8, 4, 4, 4},
    };
    for (const Box& b : boxes) Sprite_PutTestBox(sprites_, b.index, b.w, b.h, b.ox, b.oy, b.frames);
    // The layer comes before the cabinet, which is spawned on it, as is everything from Make.
    system_ = AddLayer("System");
    cabinet_ = Spawn(asset::oArcade_Zedazid, 0, 0, system_);
    // The geometry the cabinet's Create sets, and the cabinet being played.
    Var(cabinet_, CamX) = 0;
    Var(cabinet_, CamY) = 0;
    Var(cabinet_, CamW) = 192;
    Var(cabinet_, CamH) = 168;
    Var(cabinet_, LevelCornersX) = Array({4, 60, 128, 184});
    Var(cabinet_, LevelCornersY) = Array({4, 48, 108, 152});
    // Each length is the gap between two corners plus 4, so a wall runs across the thickness of
    // the next corner: 60 - 4 + 4 = 60 and 128 - 60 + 4 = 72. The heights follow the same rule.
    Var(cabinet_, WallWidth) = Array({60, 72, 60});
    Var(cabinet_, WallHeight) = Array({48, 64, 48});
    Var(cabinet_, NextDoorStart) = 6;
    // -4 is the engine's value for no instance; a test that needs a hero sets this itself.
    Var(cabinet_, Hero) = -4;
    Var(cabinet_, Level) = 0;
    Var(cabinet_, Lives) = 2;
    Var(cabinet_, Score) = 0;
    Var(cabinet_, SpawnedArcade) = false;
    Var(cabinet_, SpawnArcadeScore) = 2000;
    // The robots' Draw event returns at once for any other state.
    Var(cabinet_, State) = int64_t{4};
    Var(cabinet_, GameSurface) = 0;
    // Lasers add to the score through this global, while the robots' shot pause finds the cabinet
    // by its object. With a single cabinet, both reach the same instance.
    Glob(Arcade_ActiveInst) = cabinet_->id;
  }
  // Undoes SetUp with the base class last. The sprite table is emptied before sprites_ frees the
  // sprites, so that no entry can outlast its sprite.
  void TearDown() override {
    TestReplacements().clear();
    SpriteTable_Clear();
    sprites_.clear();
    ControllerWorld::TearDown();
  }

  // Runs one of the objects' events by its table name, as the dispatch runs it.
  static std::string Event(const std::string& name, CInstance* self) { return RunEvent(name.c_str(), self); }
  // Returns the message of a thrown script exception, or an empty string on success. The result is
  // written on success only, so after a throw it keeps its old value. Other kinds of exception
  // pass through.
  static std::string CallAs(CInstance* self, const char* name, std::vector<Value> args = {}, Value* result = nullptr) {
    try {
      const Value v = CallScriptAs(self, name, std::move(args));
      if (result != nullptr) *result = v;
    } catch (const VxBWSException& e) {
      return testing_io::ThrownMessage(e.Value());
    }
    return "";
  }
  // Checks the flag as well as the id map, because a destroyed instance may still be found until
  // the phase ends. The pointer itself is read, so it must still refer to an instance in memory.
  static bool Alive(CInstance* inst) {
    return InstanceIdMap_Find(inst->id) != nullptr && (inst->instanceFlags & INSTANCE_DESTROYED) == 0;
  }
  int Count(int32_t object) { return CallScript("instance_number", {object}).Int(); }
  // The live instances of an object (its children included).
  std::vector<CInstance*> All(int32_t object) {
    // Copies the instances out first, so a test can destroy them in a loop without the
    // instance_find indices shifting under it.
    std::vector<CInstance*> found;
    const int n = Count(object);
    for (int i = 0; i < n; ++i) {
      const Value id = CallScript("instance_find", {object, i});
      if (CInstance* inst = InstanceIdMap_Find(id.Int())) found.push_back(inst);
    }
    return found;
  }
  CInstance* Make(int32_t object, double x, double y) {
    // The position is narrowed to single precision, so a value such as 10.6 is stored only
    // approximately. Tests that need Create's variables run that event themselves.
    CInstance* inst = Spawn(object, float(x), float(y), system_);
    return inst;
  }
  // Sets both status arrays, as a level build leaves them.
  void SetWalls(std::initializer_list<Value> horizontal, std::initializer_list<Value> vertical) {
    // Puts new arrays in place, twelve entries each in the tests' use: four rows of three
    // horizontal walls and three rows of four vertical ones. Anything that kept a reference to an
    // old array must be set again afterwards.
    Var(cabinet_, WallStatusX) = Array(horizontal);
    Var(cabinet_, WallStatusY) = Array(vertical);
  }
  // Removes the instances destroyed during a phase, as the runner does after it.
  void EndPhase() { room_->ApplyActivationChanges(); }

  // These names are what Var and Glob take to reach an instance or global variable; inline static
  // lets the header define them without a separate source file.
  inline static BW_VAR(Arcade_ActiveInst);
  inline static BW_VAR(CamX);
  inline static BW_VAR(CamY);
  inline static BW_VAR(CamW);
  inline static BW_VAR(CamH);
  inline static BW_VAR(LevelCornersX);
  inline static BW_VAR(LevelCornersY);
  inline static BW_VAR(WallWidth);
  inline static BW_VAR(WallHeight);
  inline static BW_VAR(WallStatusX);
  inline static BW_VAR(WallStatusY);
  inline static BW_VAR(LevelGrid);
  inline static BW_VAR(NextDoorStart);
  inline static BW_VAR(DoorStart);
  inline static BW_VAR(DoorEnd);
  inline static BW_VAR(StartWallData);
  inline static BW_VAR(EndWallData);
  inline static BW_VAR(Positions);
  inline static BW_VAR(WallData);
  inline static BW_VAR(Hero);
  inline static BW_VAR(MiniArcade);
  inline static BW_VAR(Level);
  inline static BW_VAR(Lives);
  inline static BW_VAR(Score);
  inline static BW_VAR(Hiscore);
  inline static BW_VAR(SpawnedArcade);
  inline static BW_VAR(SpawnArcadeScore);
  inline static BW_VAR(State);
  inline static BW_VAR(GameSurface);
  inline static BW_VAR(ZedazidRobotPhraseIndexes);
  inline static BW_VAR(Dir);
  inline static BW_VAR(Dead);
  inline static BW_VAR(Shooting);
  inline static BW_VAR(Destroyed);
  inline static BW_VAR(Points);
  inline static BW_VAR(From);
  inline static BW_VAR(vx);
  inline static BW_VAR(vy);
  inline static BW_VAR(Walk);
  inline static BW_VAR(HeroDir);
  inline static BW_VAR(MiniArcadeCheck);
  inline static BW_BUILTIN_VAR(x);
  inline static BW_BUILTIN_VAR(y);
  inline static BW_BUILTIN_VAR(alarm);
  inline static BW_BUILTIN_VAR(sprite_index);
  inline static BW_BUILTIN_VAR(image_index);

  RoomLayer* system_ = nullptr;
  CInstance* cabinet_ = nullptr;

 private:
  // The maze shooter's objects at the game's indices, each with the events the game's table
  // gives it (bound by routine name, as the data file build binds them).
  static void WriteObjects(datawin::Writer& w) {
    // A parent or sprite of -1 means none.
    struct Obj {
      int32_t index;
      const char* name;
      int32_t parent;
      int32_t sprite;
    };
    // The four numbered aliens have 347 as their parent, so counting or listing 347 includes them.
    static const Obj objects[] = {
        {asset::oArcade_Zedazid, "oArcade_Zedazid", -1, -1},
        {asset::oZedazid_Hero, "oZedazid_Hero", -1, asset::sZedazid_Hero_Stand},
        {asset::oZedazid_Laser, "oZedazid_Laser", -1, asset::sZedazid_Laser},
        {347, "oZedazid_MiniArcade_Alien", -1, 318},
        {348, "oZedazid_MiniArcade_Alien1", 347, 318},
        {349, "oZedazid_MiniArcade_Alien2", 347, 319},
        {350, "oZedazid_MiniArcade_Alien3", 347, 320},
        {351, "oZedazid_MiniArcade_Alien4", 347, 321},
        {352, "oZedazid_MiniArcade_Explosion", -1, asset::sZedazid_MiniArcade_Explosion},
        {353, "oZedazid_MiniArcade_Game", -1, asset::sZedazid_MiniArcade_Frame},
        {354, "oZedazid_MiniArcade_Laser", -1, asset::sZedazid_MiniArcade_Laser},
        {355, "oZedazid_MiniArcade_Ship", -1, asset::sZedazid_MiniArcade_Ship},
        {asset::oZedazid_MiniArcade, "oZedazid_MiniArcade", -1, asset::sZedazid_MiniArcade},
        {asset::oZedazid_Robot_Destroyed, "oZedazid_Robot_Destroyed", -1, asset::sZedazid_Robot_Explosion},
        {asset::oZedazid_Robot, "oZedazid_Robot", -1, asset::sZedazid_Robot_Stand},
    };
    // Records are stored by object index, so an index added to the table must stay below 365.
    // Slots not filled in the loop remain marked empty.
    std::vector<datawin::ObjectRecord> records(365);
    std::vector<bool> empty(records.size(), true);
    CompiledCodeInfo info;
    // Events refer to routines by their position in this list, which is why the loop below records
    // i and not a name.
    FillWithTestRoutines(&info);
    // The engine's event type numbers. A routine whose event word is not listed here is left
    // unbound, so a new kind of event needs an entry.
    static const std::map<std::string, int32_t> kEventTypes = {{"Create", 0}, {"Destroy", 1}, {"Alarm", 2},
                                                               {"Step", 3},   {"Other", 7},   {"Draw", 8}};
    for (const Obj& o : objects) {
      datawin::ObjectRecord& rec = records[size_t(o.index)];
      rec.name = o.name;
      rec.sprite = o.sprite;
      rec.parent = o.parent;
      rec.visible = true;
      empty[size_t(o.index)] = false;
      const std::string prefix = std::string("bws_Object_") + o.name + "_";
      for (int32_t i = 0; i < info.routineCount; ++i) {
        const std::string name = info.routines[i].name;
        if (name.rfind(prefix, 0) != 0) continue;
        // What follows the object's name, such as "Alarm_0", which becomes type 2, number 0. For
        // oZedazid_Robot the prefix also matches the routines of oZedazid_Robot_Destroyed; there
        // the first word is "Destroyed", which is not an event word, and the routine is skipped.
        const std::string rest = name.substr(prefix.size());
        const size_t cut = rest.find('_');
        if (cut == std::string::npos) continue;
        auto type = kEventTypes.find(rest.substr(0, cut));
        // "oZedazid_MiniArcade_" also prefixes the invaders objects' names: only an event word follows.
        if (type == kEventTypes.end() || rest.find('_', cut + 1) != std::string::npos) continue;
        rec.events.push_back({type->second, std::stoi(rest.substr(cut + 1)), i});
      }
    }
    datawin::WriteObjectsChunk(w, records, 17, empty);
  }

  // Owns the box sprites for the length of one test.
  std::vector<std::unique_ptr<CSprite>> sprites_;
};

}  // namespace bw::game::test

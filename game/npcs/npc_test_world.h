#pragma once
// Test support for the characters the hero talks to: the dungeon room world with the real
// dialogue box, the NPC parent and its two kinds, the hero and camera the box reads, the box's
// presses and sounds answered by the test, and whole game steps (alarms, step, end step, the
// box's draw) run through the runner's event phases.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/world/dungeon_room_test_world.h"
#include "runner/instance/event_dispatch.h"
#include "runner/main/event_phases.h"
#include "runner/value/function_registry.h"

namespace bw::game::npc_test {

inline BW_VAR(DB_Inst);
inline BW_VAR(DB_ExitCode);
inline BW_VAR(Status);
inline BW_VAR(DialogueArray);
inline BW_VAR(Paused);
inline BW_VAR(State);
inline BW_VAR(RoomTransition);
inline BW_VAR(X);
inline BW_VAR(Y);
inline BW_VAR(Font_Blue);
inline BW_VAR(Name);
inline BW_VAR(Dialogue);
inline BW_VAR(Response);
inline BW_VAR(AddWall);
inline BW_VAR(Level);
inline BW_VAR(Index);
inline BW_VAR(Rooms);
inline BW_VAR(Map_RoomIndex);
inline BW_VAR(ShopPriceMultiplier);
inline BW_VAR(Lighting);

// What the test answers for the box and records of it.
struct TalkRecord {
  std::set<std::string> pressed;  // verbs input_check_pressed answers true for this step
  std::vector<int> sounds;        // sounds played, typing sounds left out
  std::vector<std::string> shown; // each page of text the box has put up, its lines joined by " "
};
inline TalkRecord& Talk() {
  static TalkRecord r;
  return r;
}

inline RValue& TalkPressed(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  RValue_InitBool(&result, Talk().pressed.count(Value(*args[0]).Text()) > 0);
  return result;
}
inline RValue& TalkHeroState(CInstance* self, CInstance*, RValue& result, int, RValue** args) {
  VariableRef::OfObject(AsObject(self), State) = Value(*args[0]);
  return result;
}
inline void TalkPlaySound(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int sound = int(args[0].real);
  if (sound != 169 && sound != 170) Talk().sounds.push_back(sound);
  RValue_InitReal(&result, 1);
}
inline void TalkNotPlaying(RValue& result, CInstance*, CInstance*, int, RValue*) { RValue_InitBool(&result, false); }

class NpcWorld : public test::DungeonRoomWorld {
 protected:
  static constexpr int32_t kBox = asset::oDialogueBox;
  static constexpr int32_t kFrameSprite = 398;

  static void SetUpTestSuite() { OpenDevice(); }
  static void TearDownTestSuite() { CloseDevice(); }
  std::vector<std::string> GlobalScripts() const override { return {"DialogueBoxes", "__NPC"}; }
  std::vector<TestObject> ExtraObjects() const override {
    std::vector<TestObject> objects = {
        {kBox, "oDialogueBox", kFrameSprite, -1, {{0, 0}, {3, 2}, {8, 0}, {12, 0}}},
        {asset::oCamera, "oCamera", -1, -1, {}},
        {asset::oInventory, "oInventory", -1, -1, {}},
        {asset::oNPC, "oNPC", kNpcSprite, -1, {{0, 0}, {2, 0}, {3, 2}, {8, 0}, {12, 0}}},
        {asset::oNPC_Sitting, "oNPC_Sitting", kNpcSprite, asset::oNPC, {{0, 0}, {2, 1}, {3, 0}}},
        {asset::oNPC_Walking, "oNPC_Walking", kNpcSprite, asset::oNPC, {{0, 0}, {2, 0}, {3, 0}}},
    };
    for (const TestObject& o : MoreObjects()) objects.push_back(o);
    return objects;
  }
  virtual std::vector<TestObject> MoreObjects() const { return {}; }
  // The game's scripts a suite answers itself, by table name.
  virtual std::vector<CompiledRoutineEntry> MoreReplacements() const { return {}; }
  std::vector<TestSprite> ExtraSprites() const override { return {{kFrameSprite, 200, 62, 1}, {kNpcSprite, 16, 24, 2}}; }

  void SetUp() override {
    Talk() = TalkRecord();
    test::TestReplacements() = {{"bws_Script_input_check_pressed", &TalkPressed, nullptr},
                                {"bws_Script_UpdateState", &TalkHeroState, nullptr}};
    for (const CompiledRoutineEntry& e : MoreReplacements()) test::TestReplacements().push_back(e);
    DungeonRoomWorld::SetUp();
    layers_.push_back(AddLayer("System"));
    const std::pair<const char*, BuiltinRoutine> stubs[] = {{"audio_play_sound", TalkPlaySound},
                                                            {"audio_is_playing", TalkNotPlaying}};
    for (const auto& [name, routine] : stubs) {
      int id = -1;
      ASSERT_TRUE(Function_Find(name, &id)) << name;
      saved_.push_back({name, g_builtinFunctions.entries[id].routine});
      Function_Replace(name, routine);
    }
    EventLists_Build();
    Glob(Font_Blue) = -1;
    // One floor of 8 x 8 cells, all of them room 0.
    const Value level = Struct(), room = Struct();
    Field(room, ShopPriceMultiplier) = 1;
    Field(room, Lighting) = false;
    Value rows;
    for (int r = 7; r >= 0; --r) RValue_SetIndexed(rows.Raw(), Zeros(8).Raw(), nullptr, r);
    Field(level, Index) = 1;
    Field(level, Map_RoomIndex) = rows;
    Field(level, Rooms) = Array({room});
    Glob(Level) = level;
    Glob(Paused) = false;
    hero_ = Inst(Create(100, 120, "Instances", asset::oTavin));
    Var(hero_, State) = 1;
    camera_ = Inst(Create(0, 0, "Instances", asset::oCamera));
    Var(camera_, RoomTransition) = 0;
    Var(camera_, X) = 0;
    Var(camera_, Y) = 0;
  }
  void TearDown() override {
    for (const auto& s : saved_) Function_Replace(s.first, s.second);
    saved_.clear();
    Glob(Paused) = false;
    DungeonRoomWorld::TearDown();
    test::TestReplacements().clear();
  }

  // An NPC of `object` as the template creator makes it: its name, sentences and responses given
  // before its Create event runs.
  CInstance* MakeNpc(int32_t object, double x, double y, std::vector<std::string> dialogue,
                     std::vector<std::string> response = {""}, bool addWall = false, const char* name = "TestNPC") {
    const Value lines = Strings(dialogue), answers = Strings(response);
    Value vars = Struct();
    Field(vars, Name) = name;
    Field(vars, Dialogue) = lines;
    Field(vars, Response) = answers;
    Field(vars, AddWall) = addWall;
    return Inst(CallScript("instance_create_layer", {x, y, "Objs_Upper", object, vars}));
  }

  static Value Strings(const std::vector<std::string>& texts) {
    Value a;
    for (int i = int(texts.size()) - 1; i >= 0; --i) RValue_SetIndexed(a.Raw(), Value(texts[size_t(i)].c_str()).Raw(), nullptr, i);
    return a;
  }
  static bool Exists(const Value& id) { return CallScript("instance_exists", {id}).Truthy(); }
  CInstance* Box() {
    const Value box = Glob(DB_Inst).Get();
    return box == Value(-4) || !Exists(box) ? nullptr : Inst(box);
  }

  // One game step: alarms, begin step, step, end step, and the box's draw; "" or the error.
  std::string GameStep(std::set<std::string> pressed = {}) {
    Talk().pressed = std::move(pressed);
    try {
      EventPhase_Alarms();
      EventPhase_Step(1);
      EventPhase_Step(0);
      EventPhase_Step(2);
      if (CInstance* box = Box()) {
        PerformEvent(box, box, box->objectIndex, 8, 0);
        RecordPage(box);
      }
    } catch (const VxBWSException& e) {
      return testing_io::ThrownMessage(e.Value());
    }
    return "";
  }

  // Runs steps until the open box has closed, confirming each page and answering a prompt with
  // the answer `choice` places to the right of the first; false when it has not closed in time.
  bool TalkThrough(int choice = 0) {
    int moved = 0;
    for (int s = 0; s < 400; ++s) {
      CInstance* box = Box();
      if (box == nullptr) return true;
      std::set<std::string> press;
      const double status = Var(box, Status).Get().Real();
      if (status == 4 && moved < choice) {
        press = {"right"};
        ++moved;
      } else if (status == 1 || status == 4) {
        press = {"action"};
      }
      EXPECT_EQ(GameStep(press), "");
    }
    return Box() == nullptr;
  }

  CInstance* hero_ = nullptr;
  CInstance* camera_ = nullptr;

 private:
  static constexpr int32_t kNpcSprite = 140;

  void RecordPage(CInstance* box) {
    const Value a = Var(box, DialogueArray).Get();
    const int n = CallScript("array_length", {a}).Int();
    if (n == 0) return;
    std::string page;
    for (int i = 0; i < n; ++i) page += (i ? " " : "") + std::string(a[i].Text());
    if (Talk().shown.empty() || Talk().shown.back() != page) Talk().shown.push_back(page);
  }

  std::vector<std::pair<const char*, BuiltinRoutine>> saved_;
};

}  // namespace bw::game::npc_test

#pragma once
// Test support for the dungeon's lone figures: the dungeon room's world with the figures' events,
// the real dialogue box they talk through (driven by a conversation helper that reads each page
// and gives the answers asked for), the level's one room with its lights, the hero, camera and
// HUD, and recording fakes for what they call of the hero, the items, the music and the
// sounds. Fakes answer what the test sets in Figures().

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/core/asset_ids.h"
#include "game/world/dungeon_room_test_world.h"
#include "runner/value/function_registry.h"

namespace bw::game::test {

namespace lone_figures_world {
inline BW_VAR(DB_Init);
inline BW_VAR(DB_Inst);
inline BW_VAR(DB_ExitCode);
inline BW_VAR(Status);
inline BW_VAR(LinesLeft);
inline BW_VAR(ScriptCode);
inline BW_VAR(InputChoice);
inline BW_VAR(DialogueArray);
inline BW_VAR(State);
inline BW_VAR(RoomTransition);
inline BW_VAR(Font_Blue);
inline BW_VAR(Paused);
inline BW_VAR(Level);
inline BW_VAR(Index);
inline BW_VAR(Rooms);
inline BW_VAR(Map_RoomIndex);
inline BW_VAR(RoomSongIndex);
inline BW_VAR(Lights_Pos);
inline BW_VAR(Lights_RGB);
inline BW_VAR(Lights_RGBOld);
inline BW_VAR(Lights_UnusedIndexes);
inline BW_VAR(Lights_LastIndex);
inline BW_VAR(CurrentRoomIndex);
inline BW_VAR(CurrentRoomY);
inline BW_VAR(Music_LevelSongIndex);
inline BW_VAR(ChallengeOptions);
inline BW_VAR(ChallengeMaxArray_Hearts);
inline BW_VAR(ChallengeMaxArray_Curses);
inline BW_VAR(Cursed);
inline BW_VAR(CurseTreasure_HeartPiece);
inline BW_VAR(LargeMapItems);
inline BW_VAR(Inventory);
inline BW_VAR(ItemData);
inline BW_VAR(Amount);
inline BW_VAR(Class);
inline BW_VAR(InView);
inline BW_VAR(AddHealth);
inline BW_VAR(Y);
inline BW_BUILTIN_VAR(x);
inline BW_BUILTIN_VAR(y);
inline BW_BUILTIN_VAR(alarm);
inline BW_VAR(width);
inline BW_VAR(height);
inline BW_FUNCTION(LoneFiguresTest_InView);
}  // namespace lone_figures_world

// What the fakes saw and answer.
struct FigureRecord {
  std::vector<std::string> calls;         // "UpdateState(8)", "MsgBox(text)", "sound 108", ...
  std::deque<bool> probAnswers;           // Prob's answers in turn; false once used up
  std::vector<double> probAsked;          // the chances Prob was asked for
  std::deque<double> itemClasses;         // Probs_RandomItemClass's answers in turn; -1 once used up
  double itemIndex = 0;                   // the Index the test item objects take at creation
  std::set<std::string> pressed;          // verbs input_check_pressed answers true for
  double gain = 1;                        // audio_sound_get_gain's answer; a gain set at once sets it
  std::vector<std::vector<Value>> spawns;  // ItemSpawn's arguments
  std::map<std::string, int> sprites;     // asset_get_index's answers by name
};
inline FigureRecord& Figures() {
  static FigureRecord r;
  return r;
}
inline int FigureCalls(const std::string& prefix) {
  int n = 0;
  for (const std::string& c : Figures().calls) n += c.rfind(prefix, 0) == 0;
  return n;
}

namespace lone_figures_world {

inline std::string ArgText(const RValue& v) {
  const Value value(v);
  if (value.Text() != nullptr) return value.Text();
  if (value.IsUndefined()) return "undefined";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", value.Real());
  return buf;
}
inline RValue& UpdateState(CInstance* self, CInstance*, RValue& result, int, RValue** args) {
  Figures().calls.push_back("UpdateState(" + ArgText(*args[0]) + ")");
  VariableRef::OfObject(AsObject(self), State) = Value(*args[0]);
  return result;
}
inline RValue& MsgBox(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  Figures().calls.push_back("MsgBox(" + ArgText(*args[0]) + ")");
  return result;
}
inline RValue& HoldUpItem(CInstance*, CInstance*, RValue& result, int argc, RValue**) {
  Figures().calls.push_back("HoldUpItem(" + std::to_string(argc) + " argument)");
  return result;
}
inline RValue& Prob(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  Figures().probAsked.push_back(Value(*args[0]).Real());
  bool answer = false;
  if (!Figures().probAnswers.empty()) {
    answer = Figures().probAnswers.front();
    Figures().probAnswers.pop_front();
  }
  RValue_InitBool(&result, answer);
  return result;
}
inline RValue& RandomItemClass(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  Figures().calls.push_back("Probs_RandomItemClass(" + ArgText(*args[0]) + ")");
  double cls = -1;
  if (!Figures().itemClasses.empty()) {
    cls = Figures().itemClasses.front();
    Figures().itemClasses.pop_front();
  }
  RValue_InitReal(&result, cls);
  return result;
}
// Makes a plain coin object at the place asked for; its id.
inline RValue& ItemSpawn(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  std::vector<Value> values;
  for (int i = 0; i < argc; ++i) values.emplace_back(*args[i]);
  Figures().spawns.push_back(values);
  Figures().calls.push_back("ItemSpawn");
  std::vector<Value> create = {values[1], values[2], "Instances", 501};
  int id = -1;
  Function_Find("instance_create_layer", &id);
  Script_Run(id, nullptr, nullptr, int(create.size()), &result, create.front().Raw());
  return result;
}
inline RValue& MusicFade(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  std::string text = "Music_Fade(";
  for (int i = 0; i < argc; ++i) text += (i ? ", " : "") + ArgText(*args[i]);
  Figures().calls.push_back(text + ")");
  return result;
}
// Noted with the object it runs as.
inline RValue& RupeeInit(CInstance* s, CInstance*, RValue& r, int, RValue** a) {
  Figures().calls.push_back("Rupee_Init(" + ArgText(*a[0]) + ") as " + std::to_string(s != nullptr ? s->objectIndex : -1));
  return r;
}
inline RValue& InventoryAdd(CInstance*, CInstance*, RValue& r, int, RValue** a) {
  // [bag, slot] written out
  std::string text = "Inventory_Add(" + ArgText(*a[0]) + ", " + ArgText(*a[1]) + ", " + ArgText(*a[2]) + ", [";
  const Value at(*a[3]);
  text += std::to_string(at[0].Int()) + ", " + std::to_string(at[1].Int()) + "])";
  Figures().calls.push_back(text);
  return r;
}
// The camera's view test: every place is in view.
inline RValue& InViewTrue(CInstance*, CInstance*, RValue& result, int, RValue**) {
  RValue_InitBool(&result, true);
  return result;
}
inline RValue& Pressed(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  RValue_InitBool(&result, Figures().pressed.count(Value(*args[0]).Text()) > 0);
  return result;
}

// The item objects the dead explorer's draw can make take their class from their object and the
// index the test sets, as the item objects' own Create events would.
inline void ItemCreate(CInstance* self, CInstance*) {
  const std::map<int32_t, int> classes = {{197, 34}, {189, 27}, {180, 18}};
  VariableRef::OfObject(AsObject(self), Class) = classes.at(self->objectIndex);
  VariableRef::OfObject(AsObject(self), Index) = Figures().itemIndex;
}

// A sound given as a number or as an asset reference.
inline int SoundOf(const RValue& v) { return v.Kind() == KIND_REF ? int(v.i64 & 0xffffffff) : int(v.real); }
inline void PlaySound(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int sound = SoundOf(args[0]);
  if (sound != 169 && sound != 170) Figures().calls.push_back("sound " + std::to_string(sound));
  RValue_InitReal(&result, 1);
}
inline void StopSound(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Figures().calls.push_back("stop " + std::to_string(SoundOf(args[0])));
}
inline void SoundGain(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Figures().calls.push_back("gain " + std::to_string(SoundOf(args[0])) + " to " + ArgText(args[1]) + " in " +
                            ArgText(args[2]));
  if (args[2].real == 0) Figures().gain = args[1].real;
}
inline void GetGain(RValue& result, CInstance*, CInstance*, int, RValue*) { RValue_InitReal(&result, Figures().gain); }
inline void NotPlaying(RValue& result, CInstance*, CInstance*, int, RValue*) { RValue_InitBool(&result, false); }
inline void AssetIndex(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const auto it = Figures().sprites.find(Value(args[0]).Text());
  RValue_InitReal(&result, it != Figures().sprites.end() ? it->second : -1);
}

}  // namespace lone_figures_world

class LoneFiguresWorld : public DungeonRoomWorld {
 protected:
  static constexpr int32_t kCoin = 501;  // what the ItemSpawn fake makes

  static void SetUpTestSuite() { OpenDevice(); }
  static void TearDownTestSuite() { CloseDevice(); }
  std::vector<std::string> GlobalScripts() const override { return {"DialogueBoxes", "__Food"}; }
  std::vector<TestObject> ExtraObjects() const override {
    using namespace asset;
    return {
        {oDialogueBox, "oDialogueBox", -1, -1, {{0, 0}, {3, 2}, {12, 0}}},
        {oCamera, "oCamera", -1, -1, {}},
        {oHUD, "oHUD", -1, -1, {}},
        {oCursed, "oCursed", -1, -1, {}},
        {oSparkle, "oSparkle", -1, -1, {}},
        {oPoofLarge, "oPoofLarge", -1, -1, {}},
        {oTalker, "oTalker", -1, -1, {}},
        {oDeadGuy, "oDeadGuy", sDeadGuy, oTalker, {{0, 0}, {1, 0}, {3, 0}}},
        {oHungryGuy, "oHungryGuy", sHungryGuy, oTalker, {{0, 0}, {1, 0}, {3, 0}}},
        {oHeartGuy, "oHeartGuy", sHeartGuy1, -1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {oFairy_Health, "oFairy_Health", sFairy_Health, -1, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {3, 0}, {12, 0}}},
        {oFairy_Queen, "oFairy_Queen", sFairy_Queen, -1, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {3, 0}}},
        {oDwarfWorker, "oDwarfWorker", sDwarfWorker, -1, {{0, 0}, {2, 0}, {3, 0}, {7, 7}}},
        {oFrog, "oFrog", sFrog, -1, {{0, 0}, {2, 2}, {2, 3}}},
        {197, "oItem_Pendant", -1, -1, {{0, 0}}},
        {189, "oItem_Magic_Large", -1, -1, {{0, 0}}},
        {180, "oItem_HeartPiece", -1, -1, {{0, 0}}},
        {kCoin, "oLoneFiguresTest_Coin", -1, -1, {}},
    };
  }
  std::vector<TestSprite> ExtraSprites() const override {
    using namespace asset;
    return {{sDeadGuy, 24, 16, 4}, {sHungryGuy, 16, 24, 4}, {sHeartGuy1, 16, 24, 4}, {sHeartGuy2, 16, 24, 4},
            {sFairy_Health, 16, 16, 4}, {sFairy_Queen, 32, 32, 4}, {sDwarfWorker, 32, 24, 8}, {sFrog, 16, 16, 2}};
  }

  void SetUp() override {
    using namespace lone_figures_world;
    Figures() = FigureRecord();
    const CompiledRoutine item = reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(&ItemCreate));
    TestReplacements() = {{"bws_Script_UpdateState", &UpdateState, nullptr},
                          {"bws_Script_MsgBox", &MsgBox, nullptr},
                          {"bws_Script_HoldUpItem", &HoldUpItem, nullptr},
                          {"bws_Script_Prob", &Prob, nullptr},
                          {"bws_Script_Probs_RandomItemClass", &RandomItemClass, nullptr},
                          {"bws_Script_ItemSpawn", &lone_figures_world::ItemSpawn, nullptr},
                          {"bws_Script_Rupee_Init", &RupeeInit, nullptr},
                          {"bws_Script_Inventory_Add", &InventoryAdd, nullptr},
                          {"bws_Script_Music_Fade", &MusicFade, nullptr},
                          {"bws_Script_input_check_pressed", &Pressed, nullptr},
                          {"bws_Script_LoneFiguresTest_InView", &InViewTrue, nullptr},
                          {"bws_Object_oItem_Pendant_Create_0", item, nullptr},
                          {"bws_Object_oItem_Magic_Large_Create_0", item, nullptr},
                          {"bws_Object_oItem_HeartPiece_Create_0", item, nullptr}};
    DungeonRoomWorld::SetUp();
    for (const char* name : {"System", "ObjsHigher_Upper", "ObjsHigher_Lower", "ObjsHighest"})
      layers_.push_back(AddLayer(name));
    const std::pair<const char*, BuiltinRoutine> stubs[] = {
        {"audio_play_sound", PlaySound},     {"audio_stop_sound", StopSound}, {"audio_sound_gain", SoundGain},
        {"audio_sound_get_gain", GetGain},   {"audio_is_playing", NotPlaying}, {"asset_get_index", AssetIndex}};
    for (const auto& [name, routine] : stubs) {
      int id = -1;
      ASSERT_TRUE(Function_Find(name, &id)) << name;
      saved_.push_back({name, g_builtinFunctions.entries[id].routine});
      Function_Replace(name, routine);
    }
    Glob(Font_Blue) = -1;
    Glob(Paused) = false;
    Glob(Cursed) = false;
    Glob(CurseTreasure_HeartPiece) = false;
    Glob(ChallengeOptions) = Zeros(9);
    Glob(ChallengeMaxArray_Hearts) = Array({16, 8, 6, 5});
    Glob(ChallengeMaxArray_Curses) = Array({1, 2, 4, 6});
    Glob(Music_LevelSongIndex) = Array({1, 2, 3, 4});
    Glob(CurrentRoomIndex) = 0;
    Glob(CurrentRoomY) = 0;
    Glob(LargeMapItems) = CallScript("ds_list_create");
    // The level: one room over the whole map, its 48 lights free.
    room_ = Struct();
    Field(room_, x) = 0;
    Field(room_, y) = 0;
    Field(room_, width) = 256;
    Field(room_, height) = 256;
    Field(room_, RoomSongIndex) = 13;
    Field(room_, Lights_Pos) = Zeros(144);
    Field(room_, Lights_RGB) = Zeros(144);
    Field(room_, Lights_RGBOld) = Zeros(144);
    Field(room_, Lights_UnusedIndexes) = Array({});
    Field(room_, Lights_LastIndex) = -1;
    Value level = Struct();
    Field(level, Index) = 2;
    Field(level, Rooms) = Array({room_});
    Field(level, Map_RoomIndex) = Array({Zeros(8), Zeros(8), Zeros(8), Zeros(8), Zeros(8), Zeros(8), Zeros(8), Zeros(8)});
    Glob(Level) = level;
    // The hero's health and magic records.
    Value data;
    for (int c = 50; c >= 0; --c) {
      Value record = Struct();
      Field(record, Amount) = 0;
      data.Set(c, record);
    }
    Value inventory = Struct();
    Field(inventory, ItemData) = data;
    Glob(Inventory) = inventory;
    hero_ = Inst(Create(128, 160, "Instances", asset::oTavin));
    Var(hero_, State) = 1;
    camera_ = Inst(Create(0, 0, "Instances", asset::oCamera));
    Var(camera_, RoomTransition) = 0;
    Var(camera_, InView) = RoutineFrame::FunctionValue(LoneFiguresTest_InView);
    hud_ = Inst(Create(0, 0, "Instances", asset::oHUD));
    Var(hud_, AddHealth) = 0;
  }
  void TearDown() override {
    for (const auto& s : saved_) Function_Replace(s.first, s.second);
    saved_.clear();
    DungeonRoomWorld::TearDown();
    TestReplacements().clear();
  }

  static VariableRef Glob(VariableName& name) { return ControllerWorld::Glob(name); }
  // Health and maximum health (item classes 17 and 18), magic (26).
  void SetItemAmount(int cls, double amount) {
    Field(Value(Field(Glob(lone_figures_world::Inventory), lone_figures_world::ItemData))[cls], lone_figures_world::Amount) =
        amount;
  }
  double ItemAmount(int cls) {
    return Value(Field(Value(Value(Field(Glob(lone_figures_world::Inventory), lone_figures_world::ItemData))[cls]),
                       lone_figures_world::Amount))
        .Real();
  }
  static bool Exists(const Value& id) { return CallScript("instance_exists", {id}).Truthy(); }
  // The runner's alarm phase for one instance of `object`: each running alarm counts down in turn,
  // and one that reaches 0 runs its event.
  static void Alarms(CInstance* inst, const std::string& object) {
    for (int i = 0; i < 12; ++i) {
      const double a = Value(Var(inst, lone_figures_world::alarm)[i]).Real();
      if (a <= 0) continue;
      Var(inst, lone_figures_world::alarm)[i] = a - 1;
      if (a - 1 == 0) {
        ASSERT_EQ(RunEvent(("bws_Object_" + object + "_Alarm_" + std::to_string(i)).c_str(), inst), "");
      }
      if (!Exists(double(inst->id))) return;
    }
  }
  // One frame of an instance: the alarm phase, then its Step.
  static void Frame(CInstance* inst, const std::string& object) {
    Alarms(inst, object);
    if (Exists(double(inst->id))) {
      ASSERT_EQ(RunEvent(("bws_Object_" + object + "_Step_0").c_str(), inst), "");
    }
  }
  static int Count(int32_t object) { return CallScript("instance_number", {object}).Int(); }

  // One conversation with a figure, stepped as the game does (the figure's Step, then the box's
  // End Step, each frame): the pages it showed (a page's lines joined by spaces) and the exit code.
  // `answers` are the choices, in turn, of the questions it asks (0 the first answer).
  struct Talk {
    std::vector<std::string> pages;
    double exitCode = -1;
  };
  Talk Converse(CInstance* figure, const std::string& stepEvent, std::vector<int> answers = {}) {
    using namespace lone_figures_world;
    Talk t;
    Var(figure, DB_Init) = true;
    EXPECT_EQ(RunEvent(stepEvent.c_str(), figure), "");
    const Value box = Glob(DB_Inst);
    EXPECT_TRUE(Exists(box)) << "the figure opens the box in its Step";
    size_t answered = 0;
    bool pressedLast = false;  // a press takes effect in the box's next step
    for (int s = 0; s < 3000 && Exists(box); ++s) {
      CInstance* b = Inst(box);
      const bool wait = pressedLast;
      Figures().pressed.clear();
      const double status = Var(b, Status).Get().Real();
      const double code = Var(b, ScriptCode).Get().Real();
      const bool lastPage = Var(b, LinesLeft).Get().Real() <= 3;
      if (wait) {
      } else if (status == 1 && (!lastPage || code == 0 || code == 4)) {
        if (lastPage) t.pages.push_back(PageText(b));
        Figures().pressed = {"sword"};
      } else if (status == 4) {
        const int wanted = answered < answers.size() ? answers[answered] : 0;
        if (Var(b, InputChoice).Get().Real() != wanted) {
          Figures().pressed = {"right"};
        } else {
          t.pages.push_back(PageText(b));
          ++answered;
          Figures().pressed = {"sword"};
        }
      }
      pressedLast = !Figures().pressed.empty();
      if (Exists(double(figure->id))) {
        EXPECT_EQ(RunEvent(stepEvent.c_str(), figure), "");
      }
      EXPECT_EQ(RunEvent("bws_Object_oDialogueBox_Step_2", b), "");
    }
    EXPECT_FALSE(Exists(box)) << "the conversation ends";
    Figures().pressed.clear();
    EXPECT_EQ(RunEvent(stepEvent.c_str(), figure), "");
    t.exitCode = Glob(DB_ExitCode).Get().Real();
    return t;
  }
  static std::string PageText(CInstance* box) {
    const Value a = Var(box, lone_figures_world::DialogueArray).Get();
    std::string text;
    for (int i = 0; i < CallScript("array_length", {a}).Int(); ++i) text += (i ? " " : "") + std::string(a[i].Text());
    return text;
  }

  Value room_;
  CInstance* hero_ = nullptr;
  CInstance* camera_ = nullptr;
  CInstance* hud_ = nullptr;

 private:
  std::vector<std::pair<const char*, BuiltinRoutine>> saved_;
};

}  // namespace bw::game::test

#pragma once
// Test support for the mini-games: the dungeon room world with a suite's objects and sprites, a
// "System" layer and the high object layers, scripts of other subsystems standing in as
// recorders that answer what the test set (the verbs held and pressed among them), the sound,
// surface and drawing built-ins recorded, and whole frames run as the runner orders them: the
// alarms, then every Step event, then every End Step event, then the draw events of the kinds
// given, each dispatched so that a child without the event runs its parent's.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/frontend/builtin_recorder_test.h"
#include "game/world/dungeon_room_test_world.h"
#include "runner/instance/with_iteration.h"

namespace bw::game::test {

class MinigameWorld : public DungeonRoomWorld {
 protected:
  // Scripts recorded by name; each answers what Answers() holds for it (undefined when unset).
  static constexpr const char* kRecordedScripts[] = {
      "Arcade_SetCam", "Arcade_Hiscore_Load", "Arcade_Hiscore_Check", "Prob",       "UpdateState",
      "Music_Fade",    "HoldUpItem",          "Item_Allowed",         "Gem_PickIndex", "Vuderedo_PickIndex",
      "ObjIndexFromItemClass", "PixelRender", "Lighting_CreateLight"};
  static constexpr const char* kRecordedBuiltins[] = {
      "audio_play_sound", "audio_is_playing", "audio_stop_sound", "audio_sound_gain", "surface_create",
      "surface_exists",   "surface_free",     "surface_set_target", "surface_reset_target", "surface_copy_part",
      "draw_sprite",      "draw_sprite_ext",  "draw_self",        "draw_text",        "draw_set_font",
      "draw_set_alpha",   "draw_set_colour",  "draw_set_halign",  "draw_sprite_stretched", "shader_reset",
      "choose",           "ds_list_shuffle"};

  static std::map<std::string, Value>& Answers() {
    static std::map<std::string, Value> answers;
    return answers;
  }
  // The recorded scripts' calls, "name(arg, arg)" in call order.
  static std::vector<std::string>& ScriptCalls() {
    static std::vector<std::string> calls;
    return calls;
  }
  static std::set<std::string>& Held() {
    static std::set<std::string> held;
    return held;
  }
  static std::set<std::string>& Pressed() {
    static std::set<std::string> pressed;
    return pressed;
  }
  // What `choose` answers next: the position of the argument it takes; the first when empty.
  static std::deque<int>& Choices() {
    static std::deque<int> choices;
    return choices;
  }

  void SetUp() override {
    Answers().clear();
    ScriptCalls().clear();
    Held().clear();
    Pressed().clear();
    Choices().clear();
    std::vector<CompiledRoutineEntry>& r = TestReplacements();
    r.clear();
    AddRecorders(r, std::make_index_sequence<std::size(kRecordedScripts)>());
    r.push_back({"bws_Script_input_check", &Verb<true>, nullptr});
    r.push_back({"bws_Script_input_check_pressed", &Verb<false>, nullptr});
    for (const CompiledRoutineEntry& e : Replacements()) {
      std::erase_if(r, [&](const CompiledRoutineEntry& old) { return std::strcmp(old.name, e.name) == 0; });
      r.push_back(e);
    }
    DungeonRoomWorld::SetUp();
    for (const char* name : {"System", "ObjsHigher_Upper", "ObjsHigher_Lower"}) layers_.push_back(AddLayer(name));
    ASSERT_NO_FATAL_FAILURE(RecordBuiltins({std::begin(kRecordedBuiltins), std::end(kRecordedBuiltins)}));
    Recorder().answers["choose"] = [](RValue& result, int argc, RValue* args) {
      int k = 0;
      if (!Choices().empty()) {
        k = Choices().front();
        Choices().pop_front();
      }
      if (k < argc) RValue_Assign(&result, &args[k]);
    };
    Recorder().AnswerReal("surface_create", 21);
    // Lists keep their order unless a suite says otherwise.
    Recorder().answers["ds_list_shuffle"] = [](RValue&, int, RValue*) {};
  }
  void TearDown() override {
    RestoreBuiltins();
    DungeonRoomWorld::TearDown();
    TestReplacements().clear();
  }

  static BuiltinRecorder& Recorder() { return test::Recorder(); }

  // A suite's own fakes, in place of the recorders of the same names.
  virtual std::vector<CompiledRoutineEntry> Replacements() { return {}; }

  // Calls of a recorded script or built-in, in order.
  static std::vector<std::string> CallsOf(const std::string& name) {
    std::vector<std::string> out;
    for (const std::string& c : ScriptCalls())
      if (c.rfind(name + "(", 0) == 0) out.push_back(c);
    for (const std::string& c : Recorder().Of(name)) out.push_back(c);
    return out;
  }
  static void ForgetCalls() {
    ScriptCalls().clear();
    Recorder().calls.clear();
  }

  // The live instances of the object and its children, in room order.
  static std::vector<CInstance*> Live(int32_t object = -1) {
    std::vector<CInstance*> out;
    for (CInstance* i = g_currentRoom->firstActive; i != nullptr; i = i->roomNext) {
      if (!Instance_CountsForWith(i)) continue;
      if (object < 0 || CallScript("object_is_ancestor", {i->objectIndex, object}).Truthy() || i->objectIndex == object)
        out.push_back(i);
    }
    return out;
  }
  static bool Alive(CInstance* i) { return CallScript("instance_exists", {double(i->id)}).Truthy(); }

  // An event dispatched as the runner does; the test fails on a reported error.
  static void Event(CInstance* i, int type, int number) {
    EXPECT_EQ(CallAsReporting(i, "event_perform", {type, number}), "") << "event " << type << "," << number;
  }
  // One frame: alarms count down and fire (alarm 0 on every instance, then alarm 1, ...), then the Step and the End Step events, then the draw
  // events of the given draw numbers (72 Draw Begin, 0 Draw, 73 Draw End) on the visible.
  void Frame(std::initializer_list<int> draws = {}) {
    for (int a = 0; a < 12; ++a)
      for (CInstance* i : Live()) {
        const int32_t v = i->GetAlarm(a);
        if (v < 0 || !Alive(i)) continue;
        i->SetAlarm(a, v - 1);
        if (v - 1 == 0) Event(i, 2, a);
      }
    for (int number : {0, 2})
      for (CInstance* i : Live())
        if (Alive(i)) Event(i, 3, number);
    for (int d : draws)
      for (CInstance* i : Live())
        if (Alive(i) && (d != 0 || i->HasFlag(INSTANCE_VISIBLE))) Event(i, 8, d);
  }
  void Frames(int n) {
    for (int k = 0; k < n; ++k) Frame();
  }

  // A frame with no self, for the test's own calls of built-ins.
  RoutineFrame& F() { return testFrame_; }

 private:
  RoutineFrame testFrame_{nullptr, nullptr, "minigame test"};

  template <size_t N>
  static RValue& Recorded(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
    std::string text = std::string(kRecordedScripts[N]) + "(";
    for (int i = 0; i < argc; ++i)
      text += (i ? ", " : "") + (args[i]->Kind() == KIND_ARRAY ? std::string("[array]") : RecordedArgText(Value(*args[i])));
    ScriptCalls().push_back(text + ")");
    auto it = Answers().find(kRecordedScripts[N]);
    if (it != Answers().end()) RValue_Assign(&result, it->second.Raw());
    return result;
  }
  template <size_t... I>
  static void AddRecorders(std::vector<CompiledRoutineEntry>& out, std::index_sequence<I...>) {
    static std::string names[sizeof...(I)] = {std::string("bws_Script_") + kRecordedScripts[I]...};
    (out.push_back({names[I].c_str(), &Recorded<I>, nullptr}), ...);
  }
  template <bool held>
  static RValue& Verb(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
    const Value verb = argc > 0 ? Value(*args[0]) : Value();
    const std::set<std::string>& set = held ? Held() : Pressed();
    RValue_Assign(&result, Value(verb.Text() != nullptr && set.count(verb.Text()) > 0).Raw());
    return result;
  }
};

}  // namespace bw::game::test

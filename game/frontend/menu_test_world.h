#pragma once
// Test support for the user menu, the pause menu and the remap screen: the game's routines with
// the objects they name at the game's indices, the menu room's four window instances under their
// fixed ids, and recording fakes for what lies outside these screens: the routines of the user
// layer, the input library, the music and the hero (menu_fakes_test.cpp), and the runner's
// sound, room, file, surface and draw built-ins. Every fake records its call as
// "name(arg, arg)" and answers what the test set for its name (undefined when nothing).

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/core/asset_ids.h"
#include "game/core/controller_test_world.h"
#include "runner/value/compiled_code.h"
#include "runner/value/function_registry.h"
#include "runner/value/rvalue_copy.h"

namespace bw::game::test {

using MenuAnswer = std::function<Value(const std::vector<Value>&)>;

// The calls the fakes saw, and what each name answers.
struct MenuRecord {
  std::vector<std::string> calls;
  std::map<std::string, MenuAnswer> answers;
  std::set<std::string> pressed;  // verbs input_check_pressed answers true for
  std::set<std::string> held;     // verbs input_check answers true for
};
inline MenuRecord& MenuCalls() {
  static MenuRecord record;
  return record;
}

inline std::string MenuText(const Value& v) {
  if (v.Text() != nullptr) return v.Text();
  if (v.IsUndefined()) return "undefined";
  if (v.Kind() == KIND_ARRAY) return "array";
  if (v.Kind() == KIND_OBJECT) return "struct";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", v.Real());
  return buf;
}
inline Value MenuFakeCall(const char* name, const std::vector<Value>& args) {
  std::string text = std::string(name) + "(";
  for (size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + MenuText(args[i]);
  MenuRecord& r = MenuCalls();
  r.calls.push_back(text + ")");
  const std::string n = name;
  if (n == "input_check_pressed") return Value(!args.empty() && r.pressed.count(MenuText(args[0])) != 0);
  if (n == "input_check") return Value(!args.empty() && r.held.count(MenuText(args[0])) != 0);
  auto it = r.answers.find(n);
  return it == r.answers.end() ? Value() : it->second(args);
}

struct MenuFakeEntry {
  const char* name;        // the table name or the built-in's name
  CompiledRoutine script;  // a script fake, or null
  BuiltinRoutine builtin;  // a built-in fake, or null
};
inline std::vector<MenuFakeEntry>& MenuFakeList() {
  static std::vector<MenuFakeEntry> list;
  return list;
}
struct MenuScriptRegistration {
  MenuScriptRegistration(const char* tableName, CompiledRoutine routine) {
    MenuFakeList().push_back({tableName, routine, nullptr});
  }
};
struct MenuBuiltinRegistration {
  MenuBuiltinRegistration(const char* name, BuiltinRoutine routine) {
    MenuFakeList().push_back({name, nullptr, routine});
  }
};

// `MENU_SCRIPT_FAKE(User_Save)`: a script of the real name that records and answers.
#define MENU_SCRIPT_FAKE(Name)                                                                          \
  BW_GAME_SCRIPT_ROUTINE_(menu_fake_##Name, "bws_Script_" #Name, ::bw::game::test::MenuScriptRegistration) { \
    std::vector<Value> args;                                                                               \
    for (int i = 0; i < ArgCount(); ++i) args.push_back(Arg(i));                                           \
    Return(::bw::game::test::MenuFakeCall(#Name, args));                                                \
  }
// `MENU_BUILTIN_FAKE(audio_play_sound)`: the built-in of the name, recorded, for the test's scope.
#define MENU_BUILTIN_FAKE(Name)                                                                            \
  static void menu_builtin_##Name(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {           \
    std::vector<Value> values;                                                                                \
    for (int i = 0; i < argc; ++i) values.emplace_back(args[i]);                                              \
    const Value answer = ::bw::game::test::MenuFakeCall(#Name, values);                                    \
    RValue_Assign(&result, answer.Raw());                                                                     \
  }                                                                                                           \
  static const ::bw::game::test::MenuBuiltinRegistration menu_builtin_registration_##Name{#Name,             \
                                                                                           &menu_builtin_##Name}

class MenuWorld : public ControllerWorld {
 protected:
  static constexpr int32_t kMainWin = 100004, kMainWinCompanion = 100002;
  static constexpr int32_t kOptionsWin = 100005, kOptionsWinCompanion = 100003;

  void SetUp() override {
    ControllerWorld::SetUp();
    MenuCalls() = MenuRecord();
    TestReplacements().clear();
    for (const MenuFakeEntry& s : MenuFakeList())
      if (s.script != nullptr && Recorded(s.name)) TestReplacements().push_back({s.name, s.script, nullptr});
    ASSERT_TRUE(Load({}));
    for (const MenuFakeEntry& s : MenuFakeList()) {
      if (s.builtin == nullptr || !Recorded(s.name)) continue;
      int id = -1;
      ASSERT_TRUE(Function_Find(s.name, &id)) << s.name;
      saved_.push_back({s.name, g_builtinFunctions.entries[id].routine});
      Function_Replace(s.name, s.builtin);
    }
    // The menu asset's global code, with its fonts made by the fake (a suite with the
    // runner's own fonts runs it once its sprites are there).
    Answer("font_add_sprite", [](const std::vector<Value>& a) { return Value(a[0].Int() == 349 ? 11 : 12); });
    if (Recorded("font_add_sprite")) RunGlobalScript("bws_GlobalScript___Menu");
    for (auto [index, name] : std::vector<std::pair<int32_t, const char*>>{
             {asset::oMenu, "oMenu"}, {363, "oMenuWin"}, {asset::oMenu_Game, "oMenu_Game"},
             {asset::oInputRemap, "oInputRemap"}, {asset::oQuit, "oQuit"}, {asset::oCamera, "oCamera"},
             {asset::oTavin, "oTavin"}, {asset::oDialogueBox, "oDialogueBox"}})
      AddObject(index, name);
    layer_ = AddLayer("Instances");
    // Ids handed out from here on lie above the windows' fixed ones.
    lastId_ = Instance_LastId;
    if (Instance_LastId < 100010) Instance_LastId = 100010;
    // The menu room's four windows, 120 x 144 frames (the layout test places them as the game data
    // does).
    for (auto [id, y] : std::vector<std::pair<int32_t, double>>{
             {kMainWinCompanion, 16}, {kOptionsWinCompanion, 16}, {kMainWin, 40}, {kOptionsWin, 40}}) {
      CInstance* w = room_->CreateInstanceOnLayer(0, float(y), layer_, 363);
      w->id = id;
      InstanceIdMap_Add(id, w);
      w->instanceFlags |= INSTANCE_CREATED;
      room_->ApplyActivationChanges();
      Var(w, W) = 120;
      Var(w, H) = 144;
    }
    MenuCalls().calls.clear();
  }
  void TearDown() override {
    for (const auto& s : saved_) Function_Replace(s.first, s.second);
    saved_.clear();
    TestReplacements().clear();
    ControllerWorld::TearDown();
    Instance_LastId = lastId_;
  }

  static void RunGlobalScript(const char* name) {
    int32_t count = 0;
    const CompiledRoutineEntry* table = CompiledRoutineTable(&count);
    for (int32_t i = 0; i < count; ++i) {
      if (std::strcmp(table[i].name, name) != 0) continue;
      RValue result;
      InitUndefined(&result);
      CompiledEntryRoutine(&table[i])(nullptr, nullptr, result, 0, nullptr);
      Value::Adopt(result);
      return;
    }
    ADD_FAILURE() << "no routine " << name;
  }
  // Whether the built-in of the name, or the script of the table name ("bws_Script_..."), is
  // stood in for (a suite that draws on a device keeps the runner's own drawing, one that reads
  // real files the file built-ins and the archive scripts).
  virtual bool Recorded(const std::string& /*builtin*/) const { return true; }
  static bool Alive(CInstance* inst) {
    return InstanceIdMap_Find(inst->id) != nullptr && (inst->instanceFlags & INSTANCE_DESTROYED) == 0;
  }
  static CInstance* Window(int32_t id) { return InstanceIdMap_Find(id); }
  static void Answer(const std::string& name, MenuAnswer answer) { MenuCalls().answers[name] = std::move(answer); }
  static void Answer(const std::string& name, const Value& value) {
    MenuCalls().answers[name] = [value](const std::vector<Value>&) { return value; };
  }
  static std::vector<std::string>& Calls() { return MenuCalls().calls; }
  // The recorded calls of one name, in order.
  static std::vector<std::string> CallsOf(const std::string& name) {
    std::vector<std::string> out;
    for (const std::string& c : Calls())
      if (c.rfind(name + "(", 0) == 0) out.push_back(c);
    return out;
  }
  static bool Called(const std::string& call) {
    for (const std::string& c : Calls())
      if (c == call) return true;
    return false;
  }
  // The presses and holds of the next step.
  static void Press(std::set<std::string> verbs) { MenuCalls().pressed = std::move(verbs); }
  static void Hold(std::set<std::string> verbs) { MenuCalls().held = std::move(verbs); }

  inline static BW_VAR(W);
  inline static BW_VAR(H);

  RoomLayer* layer_ = nullptr;

 private:
  std::vector<std::pair<const char*, BuiltinRoutine>> saved_;
  int32_t lastId_ = 0;
};

}  // namespace bw::game::test

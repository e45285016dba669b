#pragma once
// Test support for the verb layer of the input library: loads the game's routines with the
// library's start-up, steps the library as the controller object does each step, drives the
// runner's keyboard, and captures the library's traces and error reports.

#include <string>
#include <vector>

#include "game/game_test_world.h"
#include "game/input/record_call.h"
#include "runner/input/input_state.h"
#include "runner/io/builtin_call_test_support.h"
#include "runner/value/runtime_hooks.h"
#include "runner/value/vx_exception.h"

namespace bw::game::test {

namespace verb_world {
BW_VAR(__frame);
BW_VAR(__cleared);
BW_VAR(__game_input_allowed);
BW_VAR(__players);
BW_VAR(__tick);
BW_FUNCTION(__input_global);

BW_TEST_SCRIPT(TestVerbWorld_Step) {
  const Value g = Call(__input_global);
  Member(g, __frame) += 1;
  Member(g, __cleared) = false;
  Member(g, __game_input_allowed) = true;
  input_records::CallOn(Member(g, __players)[0], __tick);
}
// Gives player 0 the keyboard, with the profile that goes with it.
BW_VAR(__source_keyboard);
BW_VAR(__source_add);
BW_VAR(__profile_set);
BW_TEST_SCRIPT(TestVerbWorld_UseKeyboard) {
  const Value g = Call(__input_global);
  const Value player = Member(g, __players)[0];
  input_records::CallOn(player, __source_add, Member(g, __source_keyboard));
  input_records::CallOn(player, __profile_set, "keyboard");
}
}  // namespace verb_world

class VerbWorld : public GameWorld {
 protected:
  void SetUp() override {
    IO_Init();
    try {
      ASSERT_TRUE(Load({"__Input"}, nullptr, Constructors()));
    } catch (const VxBWSException& e) {
      FAIL() << "start-up: " << testing_io::ThrownMessage(e.Value());
    }
    Traces().clear();
    Runtime_Hooks().mainConsoleWrite = [](const char* text) { Traces() += text; };
  }
  void TearDown() override {
    IO_Clear();
    IO_Update();
    Runtime_Hooks().mainConsoleWrite = nullptr;
    GameWorld::TearDown();
  }

  static std::vector<std::string> Constructors() {
    return {"__input_class_verb_state",      "__input_class_binding",         "__input_class_source",
            "__input_class_player",          "__input_class_cursor",          "__input_class_gamepad",
            "__input_class_chord_definition", "__input_class_chord_state",    "__input_class_combo_definition",
            "__input_class_combo_state",     "__input_class_icon_category"};
  }

  static std::string& Traces() {
    static std::string text;
    return text;
  }

  // Calls a script and gives the text of the error it reports ("" when it reports none).
  static std::string ErrorOf(const char* name, std::vector<Value> args = {}) {
    try {
      CallScript(name, std::move(args));
    } catch (const VxBWSException& e) {
      return testing_io::ThrownMessage(e.Value());
    }
    return "";
  }

  // One step: the runner latches the keyboard, then the library's clock advances and the player
  // reads its sources into its verb states (the player's part of the system tick).
  static void Step() {
    IO_Update();
    CallScript("TestVerbWorld_Step");
  }
  static Value Array(std::initializer_list<Value> elements) { return RoutineFrame::Array(elements); }
  static void UseKeyboard() { CallScript("TestVerbWorld_UseKeyboard"); }
  static void Press(int key) { IO_OnKeyDown(key, false); }
  static void Lift(int key) { IO_OnKeyUp(key); }
};

}  // namespace bw::game::test

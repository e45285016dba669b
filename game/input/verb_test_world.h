#pragma once
// Test support for the verb layer of the input library: loads the game's routines with the
// library's start-up, steps the library as the controller object does each step, drives the
// runner's keyboard, and captures the library's traces and error reports.

#include <string>
#include <vector>

#include "game/game_test_world.h"
#include "runner/input/input_state.h"
#include "runner/io/builtin_call_test_support.h"
#include "runner/value/runtime_hooks.h"
#include "runner/value/vx_exception.h"

namespace bw::game::test {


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
            "__input_class_combo_state",     "__input_class_icon_category",
            "__input_class_virtual",         "__input_class_vibration_constant", "__input_class_vibration_pulse",
            "__input_class_vibration_curve", "__input_class_vibration_adsr"};
  }

  static std::string& Traces() {
    static std::string text;
    return text;
  }

  // One step: the runner latches the keyboard, then the library's system tick runs.
  static void Step() {
    IO_Update();
    CallScript("__input_system_tick");
  }
  static Value Array(std::initializer_list<Value> elements) { return RoutineFrame::Array(elements); }
  // Gives player 0 the keyboard, with the profile that goes with it (verb_checks_test.cpp).
  static void UseKeyboard() { CallScript("TestVerbWorld_UseKeyboard"); }
  static void Press(int key) { IO_OnKeyDown(key, false); }
  static void Lift(int key) { IO_OnKeyUp(key); }
};

}  // namespace bw::game::test

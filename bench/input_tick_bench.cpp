// The input library's per-step cost as the game runs it: the system tick for one player with the
// game's eighteen verbs and both default profiles, and one verb check, against the runner's own
// keyboard check called the same way (through the routine façade's Call): the ratio is what the
// library adds on top of reading the device. The tick is also measured with a game-made on-screen
// button held by the mouse beside the player's cursor, against the tick as it ran before cursors
// and on-screen buttons existed (a cursor whose step does nothing and no player owning touch).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/routine.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "game/input/record_call.h"
#include "runner/input/input_state.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/base/launch.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_exception.h"
#include "tests/support/game_data_variant.h"

namespace bw::game::input_tick_bench {

BW_FUNCTION(__input_system_tick);
BW_FUNCTION(__input_global);
BW_VAR(__players);
BW_VAR(__tick);
BW_VAR(__cursor);
BW_VAR(__touch_player);
BW_VAR(rectangle);
BW_VAR(button);
BW_VAR(check);
BW_FUNCTION(input_check);
BW_FUNCTION(input_virtual_create);
BW_FUNCTION(keyboard_check);

// The game's routines loaded with only the input library's global script run, as the game's data
// file holds them; the keyboard given to player 0 by one key press.
RValue& IdleTick(CInstance*, CInstance*, RValue& result, int, RValue**);

class InputWorld {
 public:
  InputWorld() {
    static const bool hooked = [] {
      Main_RunnerFillRuntimeHooks();
      return true;
    }();
    (void)hooked;
    std::vector<std::string> constructors;
    std::string error;
    if (!::bw::test::ReadGameConstructors(&constructors, &error)) std::fprintf(stderr, "input bench: %s\n", error.c_str());
    error.clear();
    file_ = ::bw::game::test::RoutineTableFile({"__Input"}, nullptr, constructors, &error);
    if (!error.empty()) std::fprintf(stderr, "input bench binding: %s\n", error.c_str());

    GameData_Free();
    Value_CodeTableClear();
    Main_RunnerRegisterVariables();
    Main_SetCompiledCodeFiller(&Game_FillCompiledCode);
    Main_CompiledBindingCreate();
    Input_Init();
    GameData_PreScan(file_.data(), static_cast<uint32_t>(file_.size()));
    try {
      GameData_ProcessChunks(file_.data(), static_cast<uint32_t>(file_.size()));
      Main_PrepareScripts();
    } catch (const VxBWSException& e) {
      std::fprintf(stderr, "input bench start-up: %s\n", testing_io::ThrownMessage(e.Value()).c_str());
      throw;
    }

    try {
      Step();
      IO_OnKeyDown('Q', false);
      Step();
      IO_OnKeyUp('Q');
      Step();
      IO_OnKeyDown('M', false);  // held through the measurement: a verb is active every step
      Step();
    } catch (const VxBWSException& e) {
      std::fprintf(stderr, "input bench set-up: %s\n", testing_io::ThrownMessage(e.Value()).c_str());
      throw;
    }
  }
  ~InputWorld() {
    // The mouse is let go, so that the next world's press takes pointer device 0 again.
    IO_OnMouseButtonUp(1, 20, 20);
    IO_Update();
    Script_Free();
    Value_CodeTableClear();
    GameData_Free();
    Main_CompiledBindingFree();
  }
  void Step() {
    IO_Update();
    frame_.Call(__input_system_tick);
  }
  // An on-screen button over the pointer, driving "sword", pressed by the mouse in the last input
  // phase: the device state then stays as it is, so every measured tick finds the button held
  // (and the background button takes the press the held button cannot). The player's cursor steps
  // every tick.
  void HoldOnScreenButton() {
    const Value b = frame_.Call(input_virtual_create);
    input_records::CallOn(b, rectangle, 0, 0, 200, 200);
    input_records::CallOn(b, button, "sword");
    Step();
    Input_OnMouseMove(20, 20);
    IO_OnMouseButtonDown(1, 20, 20);
    Step();
    frame_.Call(__input_system_tick);
    if (!input_records::CallOn(b, check).Truthy()) std::fprintf(stderr, "input bench: the on-screen button is not held\n");
  }
  // The tick as it was before: the cursor's step does nothing and no player owns touch input.
  void WithoutCursorAndButtons() {
    const Value global = frame_.Call(__input_global);
    const Value idle = RoutineFrame::NewStruct();
    RValue method;
    Value_InitUndefined(&method);
    RValue_InitMethod(&method, &IdleTick, nullptr);
    RoutineFrame::Member(idle, __tick) = Value::Adopt(method);
    RoutineFrame::Member(RoutineFrame::Member(global, __players)[0], __cursor) = idle;
    RoutineFrame::Member(global, __touch_player) = Value();
  }
  RoutineFrame& Frame() { return frame_; }

 private:
  std::vector<uint8_t> file_;
  RoutineFrame frame_{nullptr, nullptr, "bench"};
};

RValue& IdleTick(CInstance*, CInstance*, RValue& result, int, RValue**) { return result; }

}  // namespace bw::game::input_tick_bench

namespace itb = bw::game::input_tick_bench;

// The device state stays as the last input phase left it (the map key held), so every step reads
// the same input; the runner's own input phase is not part of the figure.
static void BM_InputSystemTick(benchmark::State& state) {
  itb::InputWorld world;
  for (auto _ : state) world.Frame().Call(itb::__input_system_tick);
}
BENCHMARK(BM_InputSystemTick);

static void BM_InputCheck(benchmark::State& state) {
  itb::InputWorld world;
  for (auto _ : state) benchmark::DoNotOptimize(world.Frame().Call(itb::input_check, "map").Truthy());
}
BENCHMARK(BM_InputCheck);

static void BM_RunnerKeyboardCheck(benchmark::State& state) {
  itb::InputWorld world;
  for (auto _ : state) benchmark::DoNotOptimize(world.Frame().Call(itb::keyboard_check, 77).Truthy());
}
BENCHMARK(BM_RunnerKeyboardCheck);

// The share of the tick that is the player's own step (its sources read into the verb states).
static void BM_InputPlayerTickAlone(benchmark::State& state) {
  itb::InputWorld world;
  const bw::game::Value player = bw::game::RoutineFrame::Member(world.Frame().Call(itb::__input_global), itb::__players)[0];
  for (auto _ : state) bw::game::input_records::CallOn(player, itb::__tick);
}
BENCHMARK(BM_InputPlayerTickAlone);

// The tick with the cursor stepping and a held on-screen button feeding its verb, beside the tick
// without either, in the same run.
static void BM_InputSystemTickCursorAndButton(benchmark::State& state) {
  itb::InputWorld world;
  world.HoldOnScreenButton();
  for (auto _ : state) world.Frame().Call(itb::__input_system_tick);
}
BENCHMARK(BM_InputSystemTickCursorAndButton);

static void BM_InputSystemTickWithoutCursorAndButtons(benchmark::State& state) {
  itb::InputWorld world;
  world.WithoutCursorAndButtons();
  for (auto _ : state) world.Frame().Call(itb::__input_system_tick);
}
BENCHMARK(BM_InputSystemTickWithoutCursorAndButtons);

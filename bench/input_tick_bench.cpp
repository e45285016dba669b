// The input library's per-step cost as the game runs it: the system tick for one player with the
// game's eighteen verbs and both default profiles, and one verb check, against the runner's own
// keyboard check called the same way (through the routine façade's Call): the ratio is what the
// library adds on top of reading the device.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/routine.h"
#include "game/input/record_call.h"
#include "runner/input/input_state.h"
#include "runner/io/builtin_call_test_support.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/base/launch.h"
#include "runner/value/builtin_variables.h"
#include "runner/value/code_unit.h"
#include "runner/value/scripts.h"
#include "runner/value/variable_names.h"
#include "runner/value/vx_exception.h"
#include "tools/datawin/code_chunk.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/routine_binding.h"
#include "tools/datawin/script_chunk.h"
#include "tools/datawin/word_chunk.h"

namespace bw::game::input_tick_bench {

BW_FUNCTION(__input_system_tick);
BW_FUNCTION(__input_global);
BW_VAR(__players);
BW_VAR(__tick);
BW_FUNCTION(input_check);
BW_FUNCTION(keyboard_check);

// The game's routines loaded with only the input library's global script run, as the game's data
// file holds them; the keyboard given to player 0 by one key press.
class InputWorld {
 public:
  InputWorld() {
    static const bool hooked = [] {
      Runner_FillRuntimeHooks();
      return true;
    }();
    (void)hooked;
    CompiledCodeInfo info;
    Game_FillCompiledCode(&info);
    std::vector<std::string> names;
    for (int32_t i = 0; i < info.routineCount; ++i) names.emplace_back(info.routines[i].name);
    // The objects and rooms the event and creation routines belong to.
    std::vector<std::string> objects, rooms;
    for (const std::string& n : names) {
      const std::string object = "bws_Object_", room = "bws_Room_", create = "_Create";
      if (n.starts_with(object)) {
        const std::string rest = n.substr(object.size());
        const size_t last = rest.rfind('_');
        const size_t word = last == std::string::npos || last == 0 ? std::string::npos : rest.rfind('_', last - 1);
        if (word != std::string::npos) objects.push_back(rest.substr(0, word));
      } else if (n.starts_with(room) && n.ends_with(create)) {
        rooms.push_back(n.substr(room.size(), n.size() - room.size() - create.size()));
      }
    }
    datawin::RoutineBinding binding;
    std::string error;
    if (!datawin::BindRoutines(names, objects, rooms, {}, &binding, &error))
      std::fprintf(stderr, "input bench binding: %s\n", error.c_str());
    datawin::Writer w;
    datawin::GameHeader h;
    h.gameName = "InputBench";
    datawin::WriteHeaderChunk(w, h);
    std::vector<datawin::CodeEntry> code;
    for (const std::string& n : names) code.push_back({n, {}, 0, 0});
    datawin::WriteCodeChunk(w, h.version >= 15, code);
    std::vector<datawin::ScriptRecord> scripts;
    for (const datawin::BoundScript& s : binding.scripts)
      scripts.push_back({s.name, s.code, s.name.starts_with("__input_class_") || s.name == "__input_snap_to_json_parser"});
    datawin::WriteScriptChunk(w, scripts);
    std::vector<uint32_t> globals;
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == "bws_GlobalScript___Input") globals.push_back(uint32_t(i));
    datawin::WriteWordChunk(w, "GLOB", globals);
    file_ = w.Finish();

    GameData_Free();
    CodeTable_Clear();
    VariableTable_Init();
    SetCompiledCodeFiller(&Game_FillCompiledCode);
    CompiledBinding_Create();
    IO_Init();
    GameData_PreScan(file_.data(), static_cast<uint32_t>(file_.size()));
    try {
      GameData_ProcessChunks(file_.data(), static_cast<uint32_t>(file_.size()));
      Prepare_Scripts();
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
    Script_Free();
    CodeTable_Clear();
    GameData_Free();
    CompiledBinding_Free();
  }
  void Step() {
    IO_Update();
    frame_.Call(__input_system_tick);
  }
  RoutineFrame& Frame() { return frame_; }

 private:
  std::vector<uint8_t> file_;
  RoutineFrame frame_{nullptr, nullptr, "bench"};
};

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

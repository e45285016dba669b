// The gamepad half of the input library as the game runs it: the step update of one connected pad
// (its twenty mapping entries read through the runner's gamepad built-ins; the limit is 5 µs a
// pad), and reading an SDL2 database text of 2,000 lines into the library's three indexes against
// the runner's own database reader (GamepadMapping_AddText) on the same text.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/routine.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "game/input/record_call.h"
#include "runner/base/game_data_state.h"
#include "runner/base/launch.h"
#include "runner/input/device_change.h"
#include "runner/input/gamepad_mapping.h"
#include "runner/input/input_state.h"
#include "runner/input/xinput_backend.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_exception.h"
#include "tests/support/game_data_variant.h"

namespace bw::game::gamepad_bench {

BW_FUNCTION(__input_system_tick);
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_load_sdl2_from_string_internal);
BW_FUNCTION(__input_trace);
BW_VAR(__gamepads);
BW_VAR(__tick);
BW_VAR(__sdl2_database);
BW_VAR(by_guid);
BW_VAR(by_description);
BW_VAR(by_vendor_product);

bool Active() { return true; }

// The game's routines with only the input library's global script run, and a pad on SDL's
// virtual joystick in slot 4, mapped by the runner's own layout (no database entry).
class PadWorld {
 public:
  PadWorld() {
    static const bool hooked = [] {
      Main_RunnerFillRuntimeHooks();
      SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
      return true;
    }();
    (void)hooked;
    g_GameData.windowFlags |= 4;
    Input_XInputSetWindowActiveProbe(&Active);
    std::vector<std::string> constructors;
    std::string error;
    if (!::bw::test::ReadGameConstructors(&constructors, &error)) std::fprintf(stderr, "pad bench: %s\n", error.c_str());
    error.clear();
    file_ = ::bw::game::test::RoutineTableFile({"__Input"}, nullptr, constructors, &error);
    GameData_Free();
    Value_CodeTableClear();
    Main_RunnerRegisterVariables();
    Main_SetCompiledCodeFiller(&Game_FillCompiledCode);
    Main_CompiledBindingCreate();
    Input_Init();
    GameData_PreScan(file_.data(), static_cast<uint32_t>(file_.size()));
    GameData_ProcessChunks(file_.data(), static_cast<uint32_t>(file_.size()));
    Main_PrepareScripts();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = 6;
    desc.nbuttons = 16;
    desc.nhats = 1;
    desc.vendor_id = 0x1234;
    desc.product_id = 0x5678;
    desc.name = "Bench Pad";
    device_ = SDL_JoystickAttachVirtualEx(&desc);
    Input_OnDeviceChange();
    try {
      for (int i = 0; i < 20; ++i) Step();
    } catch (const VxBWSException& e) {
      std::fprintf(stderr, "pad bench set-up: %s\n", testing_io::ThrownMessage(e.Value()).c_str());
      throw;
    }
    pad_ = frame_.Member(frame_.Call(__input_global), __gamepads).Get()[4];
    if (pad_.Kind() != KIND_OBJECT) std::fprintf(stderr, "pad bench: no gamepad record in slot 4\n");
  }
  ~PadWorld() {
    SDL_JoystickDetachVirtual(device_);
    Input_OnDeviceChange();
    Input_XInputSetWindowActiveProbe(nullptr);
    Script_Free();
    Value_CodeTableClear();
    GameData_Free();
    Main_CompiledBindingFree();
  }
  void Step() {
    IO_Update();
    frame_.Call(__input_system_tick);
  }
  RoutineFrame& Frame() { return frame_; }
  const Value& Pad() const { return pad_; }

 private:
  std::vector<uint8_t> file_;
  RoutineFrame frame_{nullptr, nullptr, "bench"};
  int device_ = -1;
  Value pad_;
};

// 2,000 definitions of distinct pads, each with a full set of bindings.
const std::string& DatabaseText() {
  static const std::string text = [] {
    std::string t = "# generated for the benchmark\n";
    char line[512];
    for (int i = 0; i < 2000; ++i) {
      std::snprintf(line, sizeof line,
                    "03000000%02x%02x0000%02x%02x000000000000,Bench Pad %d,a:b0,b:b1,x:b2,y:b3,back:b6,start:b7,"
                    "leftshoulder:b4,rightshoulder:b5,leftstick:b8,rightstick:b9,dpup:h0.1,dpdown:h0.4,"
                    "dpleft:h0.8,dpright:h0.2,leftx:a0,lefty:a1,rightx:a3,righty:a4,lefttrigger:a2,"
                    "righttrigger:a5,platform:Windows,\n",
                    i & 0xFF, (i >> 8) & 0xFF, (i * 7) & 0xFF, (i >> 3) & 0xFF, i);
      t += line;
    }
    return t;
  }();
  return text;
}

}  // namespace bw::game::gamepad_bench

namespace gpb = bw::game::gamepad_bench;

// One connected pad's step update, as the system tick calls it every step.
static void BM_GamepadStepPerPad(benchmark::State& state) {
  gpb::PadWorld world;
  const bw::game::Value pad = world.Pad();
  for (auto _ : state) benchmark::DoNotOptimize(bw::game::input_records::CallOn(pad, gpb::__tick, true));
}
BENCHMARK(BM_GamepadStepPerPad);

// The library's reader of the 2,000-line text into fresh indexes; its traces go nowhere.
static void BM_Sdl2DatabaseLibraryRead(benchmark::State& state) {
  gpb::PadWorld world;
  bw::game::RoutineFrame& f = world.Frame();
  const bw::game::Value text(gpb::DatabaseText().c_str());
  for (auto _ : state) {
    state.PauseTiming();
    const bw::game::Value database = f.NewStruct();
    f.Member(database, gpb::by_guid) = f.NewStruct();
    f.Member(database, gpb::by_description) = f.NewStruct();
    f.Member(database, gpb::by_vendor_product) = f.NewStruct();
    f.Member(f.Call(gpb::__input_global), gpb::__sdl2_database) = database;
    state.ResumeTiming();
    f.Call(gpb::__input_load_sdl2_from_string_internal, text);
  }
}
BENCHMARK(BM_Sdl2DatabaseLibraryRead)->Unit(benchmark::kMillisecond);

static void BM_Sdl2DatabaseRunnerRead(benchmark::State& state) {
  const std::string& text = gpb::DatabaseText();
  for (auto _ : state) {
    bw::Input_GamepadMappingClear();
    benchmark::DoNotOptimize(bw::GamepadMapping_AddText(text.c_str(), static_cast<int32_t>(text.size())));
  }
  bw::Input_GamepadMappingClear();
}
BENCHMARK(BM_Sdl2DatabaseRunnerRead)->Unit(benchmark::kMillisecond);

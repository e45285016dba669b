// One arcade frame while the slot machine's reels spin: its Draw Begin (the static picture into
// its own surface), its Draw End (the copy into the viewport surface, the texts, the three reels
// and their shades) and the render controller's CRT pass of the viewport stretched to 800 x 600
// (CRT_Do_Stretch, with its eleven uniforms), the device's work finished. The budget is 2 ms of
// the 16.7 ms frame; the peer, run beside it, is the same frame with the viewport stretched
// plainly, as the game picture is drawn when the CRT preference is off. The counter
// "all_threads_cpu_us" is the whole process's CPU time a frame: the software rasteriser's threads
// shade the pixels, so it shows the device's work apart from how the shared machine schedules them.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "bench/bench_world.h"
#include "bench/love_peer.h"
#include "game/core/asset_ids.h"
#include "tests/fixtures/game/core/controller_test_world.h"
#include "game/core/routine.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "platform/gl_device.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/sprite/sprite_runtime.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/variable_names.h"
#include "tools/datawin/objects_chunk.h"

namespace bw::game::arcade_frame_bench {

BW_VAR(RoomIndex);
BW_VAR(WallInst);
BW_VAR(State);
BW_VAR(GameState);
BW_VAR(GameSurface);
BW_VAR(ReelSpin);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(ArcadeVP_Surface);
BW_VAR(ArcadeVP_Sizes);
BW_VAR(Font_Small);
BW_VAR(uni_crt_sizes);
BW_VAR(uni_use_radial_distortion);
BW_VAR(uni_radial_distortion_amount);
BW_VAR(uni_use_border);
BW_VAR(uni_border_corner_size);
BW_VAR(uni_border_corner_smoothness);
BW_VAR(uni_use_scanlines);
BW_VAR(uni_use_RGB_separation);
BW_VAR(uni_use_noise);
BW_VAR(uni_noise_strength);
BW_VAR(uni_timer);
BW_FUNCTION(surface_create);
BW_FUNCTION(shader_get_uniform);
BW_FUNCTION(draw_surface_stretched);
BW_FUNCTION(CRT_Do_Stretch);
BW_FUNCTION(Arcade_SetCam);

constexpr int32_t kLastSprite = 1000;

RValue& Nothing(CInstance*, CInstance*, RValue& result, int, RValue**) { return result; }
// The bench runs the parent's Create itself, outside any event dispatch.
void NoInherited(RValue&, CInstance*, CInstance*, int, RValue*) {}
RValue& One(CInstance*, CInstance*, RValue& result, int, RValue**) {
  RValue_InitReal(&result, 1);
  return result;
}
RValue& Upper(CInstance*, CInstance*, RValue& result, int, RValue**) {
  const Value text("Upper");
  RValue_Assign(&result, text.Raw());
  return result;
}

CompiledRoutine Routine(const char* name) {
  int32_t count = 0;
  const CompiledRoutineEntry* table = Value_CompiledRoutineTable(&count);
  for (int32_t i = 0; i < count; ++i)
    if (std::strcmp(table[i].name, name) == 0) return Value_CompiledEntryRoutine(&table[i]);
  std::abort();
}
void RunEvent(const char* name, CInstance* self) {
  reinterpret_cast<void (*)(CInstance*, CInstance*)>(reinterpret_cast<void (*)()>(Routine(name)))(self, self);
}
void RunGlobalScript(const char* name) {
  RValue result;
  Value_InitUndefined(&result);
  Routine(name)(nullptr, nullptr, result, 0, nullptr);
  RValue_Release(&result);
}

class World {
 public:
  World() {
    if (!love_peer::OpenDevice(1600, 900)) std::abort();
    bench_world::EnterRoom(&room_, 2048, 2048);
    // What the cabinet's Create asks of the floors, walls and lights, answered plainly.
    test::TestReplacements() = {{"bws_Script_GetFloorLevelID", &One, nullptr},
                                {"bws_Script_GetFloorLevelString", &Upper, nullptr},
                                {"bws_Script_WallObj_Create", &Nothing, nullptr},
                                {"bws_Script_Lighting_CreateLight", &Nothing, nullptr}};
    std::string error;
    file_ = test::RoutineTableFile({}, [](datawin::Writer& w) { WriteObjects(w); }, {}, &error);
    if (!error.empty() || !test::LoadRoutineTableFile(file_)) std::abort();
    while (!Sprite_Exists(kLastSprite)) Sprite_MakePlaceholder(Sprite_AddNew(), 0xFFFFFF);
    Function_Replace("event_inherited", &NoInherited);
    shaders_.Fill();
    if (!shaders_.compiled[0]) std::abort();
    RunGlobalScript("bws_GlobalScript___Arcade");
    RunGlobalScript("bws_GlobalScript___VespiraSlot");
    RoutineFrame f(nullptr, nullptr, "bench");
    const char* const uniforms[] = {"uni_crt_sizes", "uni_use_radial_distortion", "uni_radial_distortion_amount",
                                    "uni_use_border", "uni_border_corner_size", "uni_border_corner_smoothness",
                                    "uni_use_scanlines", "uni_use_RGB_separation", "uni_use_noise",
                                    "uni_noise_strength", "uni_timer"};
    VariableName* const globals[] = {&uni_crt_sizes, &uni_use_radial_distortion, &uni_radial_distortion_amount,
                                     &uni_use_border, &uni_border_corner_size, &uni_border_corner_smoothness,
                                     &uni_use_scanlines, &uni_use_RGB_separation, &uni_use_noise,
                                     &uni_noise_strength, &uni_timer};
    for (int i = 0; i < 11; ++i) f.Global(*globals[i]) = f.Call(shader_get_uniform, asset::shCRT, uniforms[i]);
    Value items = RoutineFrame::Array({});
    for (int c = 0; c <= 40; ++c) items.Set(c, RoutineFrame::NewStruct());
    f.Member(items[40], Amount) = 35;
    const Value inventory = RoutineFrame::NewStruct();
    f.Member(inventory, ItemData) = items;
    f.Global(Inventory) = inventory;
    f.Global(Font_Small) = -1;
    layer_ = RoomLayers_CreateLayer(&room_, 0, "Objs_Upper");
    cabinet_ = Instance_RoomCreateInstanceOnLayer(&room_, 100, 100, layer_, asset::oArcade_Vespira);
    Base_InstanceIdMapAdd(cabinet_->id, cabinet_);
    Room_ApplyActivationChanges(&room_);
    cabinet_->instanceFlags |= INSTANCE_CREATED;
    RoutineFrame c(cabinet_, cabinet_, "bench");
    c.Self(RoomIndex) = 0;
    c.Self(WallInst) = RoutineFrame::NewStruct();  // the wall the fake does not make
    RunEvent("bws_Object_oArcades_Create_0", cabinet_);
    RunEvent("bws_Object_oArcade_Vespira_Create_0", cabinet_);
    f.Call(Arcade_SetCam, 200, 150);
    c.Self(GameSurface) = f.Call(surface_create, 200, 150);
    // Spinning: the reels running, "GOOD LUCK" on the message line.
    c.Self(State) = int64_t{4};
    c.Self(GameState) = int64_t{1};
    c.Self(ReelSpin) = RoutineFrame::Array({true, true, true});
  }
  ~World() {
    Instance_RoomRemoveAllActiveInstances(&room_);
    RoomLayers_DestroyAll(&room_);
    Base_InstanceIdMapTakeAll();
    g_currentRoom = nullptr;
    test::TestReplacements().clear();
  }

  // The cabinet's two draws of its picture, then the viewport on screen.
  template <class Show>
  void Frame(Show&& show) {
    RunEvent("bws_Object_oArcade_Vespira_Draw_72", cabinet_);
    RunEvent("bws_Object_oArcade_Vespira_Draw_73", cabinet_);
    RoutineFrame f(nullptr, nullptr, "bench");
    show(f);
    Graphics::FlushBatch();
    GlDevice_Finish();
  }

 private:
  static void WriteObjects(datawin::Writer& w) {
    std::vector<datawin::ObjectRecord> records(asset::oArcades + 1);
    std::vector<bool> empty(records.size(), true);
    records[asset::oArcades].name = "oArcades";
    records[asset::oArcade_Vespira].name = "oArcade_Vespira";
    records[asset::oArcade_Vespira].parent = asset::oArcades;
    empty[asset::oArcades] = empty[asset::oArcade_Vespira] = false;
    datawin::WriteObjectsChunk(w, records, 17, empty);
  }

  std::vector<uint8_t> file_;
  test::GameShaderTable shaders_;
  CRoom room_;
  RoomLayer* layer_ = nullptr;
  CInstance* cabinet_ = nullptr;
};

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs `body` once an iteration and reports the process's CPU time per iteration beside it.
template <class Body>
void Timed(benchmark::State& state, Body&& body) {
  const double start = ProcessCpuSeconds();
  for (auto _ : state) body();
  state.counters["all_threads_cpu_us"] =
      benchmark::Counter((ProcessCpuSeconds() - start) * 1e6, benchmark::Counter::kAvgIterations);
}

World& TheWorld() {
  static World world;
  return world;
}

void BM_ArcadeFrameWithCrt(benchmark::State& state) {
  World& world = TheWorld();
  Timed(state, [&] {
    world.Frame([](RoutineFrame& f) {
      f.Call(CRT_Do_Stretch, f.Global(ArcadeVP_Surface), 400, 150, 800, 600, f.Global(ArcadeVP_Sizes), true, 0.2,
             true, 0.025, 80, true, true, true, 0.04);
    });
  });
}
BENCHMARK(BM_ArcadeFrameWithCrt)->Unit(benchmark::kMicrosecond);

void BM_ArcadeFramePlainStretch(benchmark::State& state) {
  World& world = TheWorld();
  Timed(state, [&] {
    world.Frame([](RoutineFrame& f) { f.Call(draw_surface_stretched, f.Global(ArcadeVP_Surface), 400, 150, 800, 600); });
  });
}
BENCHMARK(BM_ArcadeFramePlainStretch)->Unit(benchmark::kMicrosecond);

// Where the frame's time goes, part by part: the cabinet's two draws alone (its surfaces and the
// device's waits for them), and each way of putting the finished viewport on screen alone, the
// CRT pass against the plain stretch, with the viewport as the last frame left it.
void BM_ArcadeFrameDrawsAlone(benchmark::State& state) {
  World& world = TheWorld();
  Timed(state, [&] { world.Frame([](RoutineFrame&) {}); });
}
BENCHMARK(BM_ArcadeFrameDrawsAlone)->Unit(benchmark::kMicrosecond);

template <class Show>
void ShowAlone(benchmark::State& state, Show&& show) {
  TheWorld();
  Timed(state, [&] {
    RoutineFrame f(nullptr, nullptr, "bench");
    show(f);
    Graphics::FlushBatch();
    GlDevice_Finish();
  });
}

void BM_ArcadeCrtPassAlone(benchmark::State& state) {
  ShowAlone(state, [](RoutineFrame& f) {
    f.Call(CRT_Do_Stretch, f.Global(ArcadeVP_Surface), 400, 150, 800, 600, f.Global(ArcadeVP_Sizes), true, 0.2, true,
           0.025, 80, true, true, true, 0.04);
  });
}
BENCHMARK(BM_ArcadeCrtPassAlone)->Unit(benchmark::kMicrosecond);

void BM_ArcadePlainStretchAlone(benchmark::State& state) {
  ShowAlone(state, [](RoutineFrame& f) {
    f.Call(draw_surface_stretched, f.Global(ArcadeVP_Surface), 400, 150, 800, 600);
  });
}
BENCHMARK(BM_ArcadePlainStretchAlone)->Unit(benchmark::kMicrosecond);

}  // namespace bw::game::arcade_frame_bench

// brasswick_bunnymark: the runner with the compiled routines of the whole-frame benchmark, on a
// data file that bench/bunnymark_bench.cpp writes. Every instance of object 0 ("oBunny") moves
// by its own velocity each step and bounces off the edges of a 1280 x 720 room, and is drawn by
// the default self-draw of its 32 x 32 sprite. The one instance of object 1 ("oClock") times
// the frames: it reads the clock at step 10 and again FRAMES steps later (FRAMES from the
// environment, 120 when unset), prints the mean frame time and ends the game.

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tests/programs/routine_calls.h"
#include "runner/base/instance.h"
#include "runner/base/consoles.h"
#include "runner/room/room_commands.h"
#include "runner/base/room.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/variable_access.h"

namespace bw {
namespace {

using namespace bw::test_routines;

CompiledNameRef g_randomRange = {"random_range", -1};
CompiledNameRef g_windowSetSize = {"window_set_size", -1};
CompiledNameRef g_surfaceResize = {"surface_resize", -1};
CompiledNameRef* g_functions[] = {&g_randomRange, &g_windowSetSize, &g_surfaceResize, nullptr};
// The bunnies' own velocity, instance variables by preset id.
CompiledNameRef g_vx = {"vx", 100000};
CompiledNameRef g_vy = {"vy", 100001};
CompiledNameRef* g_variables[] = {&g_vx, &g_vy, nullptr};

constexpr double kRight = 1248, kBottom = 688;  // the room less the sprite

struct BuiltinIds {
  int32_t x = -1, y = -1;
};
BuiltinIds g_ids;

double Get(CInstance* self, int32_t id) {
  RValue v;
  RValue_InitUnset(&v);
  Value_ObjectGetVariable(Value_AsObject(self), id, ARRAY_INDEX_NONE, &v, false, false);
  return AsReal(v);
}

void Set(CInstance* self, int32_t id, double value) {
  RValue v = Real(value);
  Variable_SetOnObject(Value_AsObject(self), id, ARRAY_INDEX_NONE, &v);
}

// vx = random_range(-2, 2); vy = random_range(-2, 2);
void BunnyCreate(CInstance* self, CInstance* other) {
  if (g_ids.x < 0) {
    g_ids.x = BuiltinVariable_Find("x");
    g_ids.y = BuiltinVariable_Find("y");
  }
  RValue low = Real(-2), high = Real(2);
  Set(self, g_vx.id, AsReal(Call(self, other, g_randomRange, {&low, &high})));
  Set(self, g_vy.id, AsReal(Call(self, other, g_randomRange, {&low, &high})));
}

// x += vx; y += vy;
// if (x < 0 || x > 1248) vx = -vx;
// if (y < 0 || y > 688) vy = -vy;
void BunnyStep(CInstance* self, CInstance*) {
  const double vx = Get(self, g_vx.id), vy = Get(self, g_vy.id);
  const double x = Get(self, g_ids.x) + vx, y = Get(self, g_ids.y) + vy;
  Set(self, g_ids.x, x);
  Set(self, g_ids.y, y);
  if (x < 0 || x > kRight) Set(self, g_vx.id, -vx);
  if (y < 0 || y > kBottom) Set(self, g_vy.id, -vy);
}

int32_t g_steps = 0;
std::chrono::steady_clock::time_point g_start;

// The room's size in pixels, as the peer draws it: a window larger than the display (the
// headless display is 1024 x 768) is made smaller at start-up, so it is set again here.
void DrawAtRoomSize(CInstance* self, CInstance* other) {
  RValue width = Real(1280), height = Real(720);
  CallDropping(self, other, g_windowSetSize, {&width, &height});
  RValue surface;
  RValue_InitUnset(&surface);
  BuiltinVariable_Get(self, BuiltinVariable_Find("application_surface"), ARRAY_INDEX_NONE, &surface);
  CallDropping(self, other, g_surfaceResize, {&surface, &width, &height});
}

void ClockStep(CInstance* self, CInstance* other) {
  static const int32_t frames = std::getenv("FRAMES") ? std::atoi(std::getenv("FRAMES")) : 120;
  ++g_steps;
  if (g_steps == 2) DrawAtRoomSize(self, other);  // once the first frame made the surface
  if (g_steps == 10) g_start = std::chrono::steady_clock::now();
  if (g_steps == 10 + frames) {
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count() /
        frames;
    const int32_t bunnies = g_currentRoom != nullptr ? g_currentRoom->instanceCount - 1 : 0;
    std::printf("brasswick bunnymark: %d sprites, %.2f ms/frame, %.0f sprites/ms\n", bunnies, ms,
                bunnies / ms);
    std::fflush(stdout);
    Game_End();
  }
}

CompiledRoutineEntry g_routines[] = {
    {"bws_Object_oBunny_Create_0", AsCompiledRoutine(&BunnyCreate), nullptr},
    {"bws_Object_oBunny_Step_0", AsCompiledRoutine(&BunnyStep), nullptr},
    {"bws_Object_oClock_Step_0", AsCompiledRoutine(&ClockStep), nullptr},
};

}  // namespace
}  // namespace bw

int main(int argc, char** argv) {
  using namespace bw;
  return RunWithRoutines(argc, argv, g_routines, g_functions, g_variables);
}

// brasswick_inputprobe: the game itself, for the end-to-end test of the input library. It starts
// in the start-up room and goes on to the dungeon room (a variant of its data file), with keyboard
// input played back from a raw frame file. The routine table is the game's, with two routines
// wrapped:
// - the input controller object's Begin Step: after the library's tick, it prints the step, the
//   room and every verb the game reads as pressed, held or released in it; at one step it destroys
//   the controller, which the library's watchdog must bring back; at the last step it ends the game;
// - the dungeon room's creation code does nothing but say the room was entered: the room's
//   controllers need a built level, and this probe is about the input controller surviving the
//   room change.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/builtin_global.h"
#include "game/core/routine.h"
#include "runner/input/input_state.h"
#include "runner/base/consoles.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/main/launch_stages.h"
#include "runner/room/room_commands.h"
#include "tests/programs/routine_wrap.h"

namespace bw::game::input_probe {

// The game's eighteen verbs.
constexpr const char* kVerbs[] = {"up",         "down",         "left",      "right",      "sword",    "action",
                                  "item",       "map",          "strafe",    "inventory",  "menu_access",
                                  "menu_input", "menu_back",    "menu_up",   "menu_down",  "menu_left",
                                  "menu_right", "hud"};

BW_BUILTIN_VAR(room);
BW_FUNCTION(input_check);
BW_FUNCTION(input_check_pressed);
BW_FUNCTION(input_check_released);
BW_FUNCTION(instance_destroy);

using test_probe::EventRoutine;
EventRoutine g_controllerBeginStep = nullptr;
EventRoutine g_dungeonCreation = nullptr;
int g_destroyAt = 0;
int g_endAt = 0;

void ControllerBeginStepProbe(CInstance* self, CInstance* other) {
  g_controllerBeginStep(self, other);
  RoutineFrame f(self, other, "probe");
  const int step = Input_StepCount();
  Base_ConsoleMain()->Output("probe step %d room %d\n", step, BuiltinGlobal(f, room).Int());
  for (const char* verb : kVerbs) {
    if (f.Call(input_check_pressed, verb).Truthy()) Base_ConsoleMain()->Output("probe step %d pressed %s\n", step, verb);
    if (f.Call(input_check, verb).Truthy()) Base_ConsoleMain()->Output("probe step %d held %s\n", step, verb);
    if (f.Call(input_check_released, verb).Truthy()) Base_ConsoleMain()->Output("probe step %d released %s\n", step, verb);
  }
  if (step == g_destroyAt) {
    Base_ConsoleMain()->Output("probe destroys the controller at step %d\n", step);
    f.Call(instance_destroy);
  }
  if (step >= g_endAt) Game_End();
}

void DungeonCreationProbe(CInstance*, CInstance*) { Base_ConsoleMain()->Output("probe entered the dungeon room\n"); }

std::vector<CompiledRoutineEntry> g_table;

void Wrap(const char* name, EventRoutine* original, EventRoutine probe) {
  test_probe::WrapRoutine(g_table, name, original, probe);
}

void FillWithProbe(CompiledCodeInfo* info) {
  Game_FillCompiledCode(info);
  g_table.assign(info->routines, info->routines + info->routineCount);
  Wrap("bws_Object_input_controller_object_Step_1", &g_controllerBeginStep, &ControllerBeginStepProbe);
  Wrap("bws_Room_Room_Dungeon_Create", &g_dungeonCreation, &DungeonCreationProbe);
  info->routines = g_table.data();
}

}  // namespace bw::game::input_probe

// The steps at which the probe destroys the controller and ends the game come from the
// environment (BW_INPUT_PROBE_DESTROY, BW_INPUT_PROBE_END), so the test chooses them.
int main(int argc, char** argv) {
  const char* destroy = std::getenv("BW_INPUT_PROBE_DESTROY");
  const char* end = std::getenv("BW_INPUT_PROBE_END");
  bw::game::input_probe::g_destroyAt = destroy != nullptr ? std::atoi(destroy) : 0;
  bw::game::input_probe::g_endAt = end != nullptr ? std::atoi(end) : 120;
  bw::Main_SetCompiledCodeFiller(&bw::game::input_probe::FillWithProbe);
  return bw::Main_RunnerMain(argc, argv);
}

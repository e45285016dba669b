// brasswick_gamepadprobe: the game itself, for the end-to-end test of the input library's
// gamepads. It starts in the start-up room with keys played back from a raw frame file and pads
// from the pad script beside it (runner/input/pad_script.h). The routine table is the game's, with
// the input controller object's Begin Step wrapped: after the library's tick it prints the step,
// the gamepad player 0 uses (when it changes) and every verb the game reads as pressed or held;
// at one step it opens the debug overlay and the gamepad tester on slot 4 and from then on prints
// what the tester shows; at the last step it ends the game. The dungeon room's creation code only
// says the room was entered.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/builtin_global.h"
#include "game/core/routine.h"
#include "runner/base/consoles.h"
#include "runner/main/launch_stages.h"
#include "runner/room/room_commands.h"
#include "runner/input/input_state.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "tests/programs/routine_wrap.h"

namespace bw::game::gamepad_probe {

constexpr const char* kVerbs[] = {"up", "down", "left", "right", "sword", "action", "item", "map", "inventory"};

BW_FUNCTION(input_check);
BW_FUNCTION(input_check_pressed);
BW_FUNCTION(input_player_get_gamepad);
BW_FUNCTION(input_gamepad_tester_set);
BW_FUNCTION(show_debug_overlay);
BW_FUNCTION(is_debug_overlay_open);
BW_FUNCTION(dbg_view_exists);
BW_FUNCTION(gamepad_button_check);
BW_BUILTIN_VAR(current_time);
BW_FUNCTION(__input_global);
BW_VAR(__gamepad_tester_data);
BW_VAR(__target_gamepad);
BW_VAR(__gamepad_desc);
BW_VAR(__input_values);
BW_VAR(__view_pointer);
BW_FUNCTION(variable_struct_get);

using test_probe::EventRoutine;
EventRoutine g_controllerBeginStep = nullptr;
int g_testerAt = 0;
int g_endAt = 0;
int g_gamepad = -99;

void ControllerBeginStepProbe(CInstance* self, CInstance* other) {
  g_controllerBeginStep(self, other);
  RoutineFrame f(self, other, "probe");
  const int step = Input_StepCount();
  const int gamepad = f.Call(input_player_get_gamepad, 0).Int();
  if (gamepad != g_gamepad) Base_ConsoleMain()->Output("probe step %d player 0 gamepad %d\n", step, gamepad);
  g_gamepad = gamepad;
  if (f.Call(gamepad_button_check, 4, 3).Truthy())
    Base_ConsoleMain()->Output("probe step %d runner pad 4 button 3 at %d ms\n", step, BuiltinGlobal(f, current_time).Int());
  for (const char* verb : kVerbs) {
    if (f.Call(input_check_pressed, verb).Truthy()) Base_ConsoleMain()->Output("probe step %d pressed %s\n", step, verb);
    if (f.Call(input_check, verb).Truthy()) Base_ConsoleMain()->Output("probe step %d held %s\n", step, verb);
  }
  const Value tester = f.Member(f.Call(__input_global), __gamepad_tester_data);
  if (step == g_testerAt) {
    f.Call(show_debug_overlay, true);
    f.Member(tester, __target_gamepad) = "4";
    f.Call(input_gamepad_tester_set, true);
  }
  if (g_testerAt > 0 && step > g_testerAt) {
    const Value view = f.Member(tester, __view_pointer);
    const Value desc = f.Member(tester, __gamepad_desc);
    const Value face = f.Call(variable_struct_get, f.Member(tester, __input_values).Get(), "gp_face1");
    Base_ConsoleMain()->Output("probe step %d tester overlay %d view %d %s gp_face1 \"%s\"\n", step,
                           f.Call(is_debug_overlay_open).Truthy() ? 1 : 0,
                           !view.IsUndefined() && f.Call(dbg_view_exists, view).Truthy() ? 1 : 0,
                           desc.Text() != nullptr ? desc.Text() : "", face.Text() != nullptr ? face.Text() : "");
  }
  if (step >= g_endAt) Game_End();
}

// The dungeon room's creation code only says the room was entered: its controllers need a built
// level, and this probe is about the input library.
EventRoutine g_dungeonCreation = nullptr;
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

}  // namespace bw::game::gamepad_probe

// The steps at which the probe opens the tester and ends the game come from the environment
// (BW_GAMEPAD_PROBE_TESTER, BW_GAMEPAD_PROBE_END), so the test chooses them.
int main(int argc, char** argv) {
  const char* tester = std::getenv("BW_GAMEPAD_PROBE_TESTER");
  const char* end = std::getenv("BW_GAMEPAD_PROBE_END");
  bw::game::gamepad_probe::g_testerAt = tester != nullptr ? std::atoi(tester) : 0;
  bw::game::gamepad_probe::g_endAt = end != nullptr ? std::atoi(end) : 120;
  bw::Main_SetCompiledCodeFiller(&bw::game::gamepad_probe::FillWithProbe);
  return bw::Main_RunnerMain(argc, argv);
}

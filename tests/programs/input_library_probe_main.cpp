// brasswick_inputlibraryprobe: the game itself, for the end-to-end test of the input library's
// rebinding and pointer. It goes from the start-up room to the dungeon room (a variant of its data
// file) with keyboard and mouse input played back from a raw frame file. The routine table is the
// game's, with two routines wrapped: the dungeon room's creation code only says the room was
// entered (the room's controllers need a built level), and the input controller object's Begin
// Step, after the library's tick:
// - the probe prints the step and what "sword" reads as pressed, held or released, and the
//   pointer in room, GUI and device space with the room point converted into the three spaces;
// - at one step it opens the rebinding of "sword" on the keyboard as the controls screen does (the
//   scan filters, then a scan whose callbacks are the game's own), and at the last step it prints
//   the exported "keyboard" profile and ends the game.

#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/routine.h"
#include "runner/base/consoles.h"
#include "runner/main/launch_stages.h"
#include "runner/input/input_state.h"
#include "runner/room/room_commands.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "tests/programs/routine_wrap.h"

namespace bw::game::input_library_probe {

BW_VAR(BindingRemap_InputIndex);
BW_VAR(BindingRemap_VerbIndex);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_FUNCTION(input_check);
BW_FUNCTION(input_check_pressed);
BW_FUNCTION(input_check_released);
BW_FUNCTION(input_binding_scan_params_set);
BW_FUNCTION(input_binding_scan_start);
BW_FUNCTION(input_binding_scan_in_progress);
BW_FUNCTION(input_binding_scan_set_Success);
BW_FUNCTION(input_binding_scan_set_Failure);
BW_FUNCTION(input_profile_export);
BW_FUNCTION(input_mouse_x);
BW_FUNCTION(input_mouse_y);
BW_FUNCTION(__input_transform_coordinate);

using test_probe::EventRoutine;
EventRoutine g_controllerBeginStep = nullptr;
int g_rebindAt = 0;
int g_endAt = 0;
int g_lastX = -1, g_lastY = -1;

constexpr int kKeyboardDevice = 1;  // the controls screen's device number of the keyboard
constexpr int kSwordRow = 4;        // "sword" in the keyboard's rows
constexpr int kBackspace = 8;

void PrintPointer(RoutineFrame& f, int step) {
  double px[3], py[3];
  for (int s = 0; s < 3; ++s) {
    px[s] = f.Call(input_mouse_x, s).Real();
    py[s] = f.Call(input_mouse_y, s).Real();
  }
  Base_ConsoleMain()->Output("probe step %d pointer room %g %g gui %g %g device %g %g\n", step, px[0], py[0], px[1], py[1],
                         px[2], py[2]);
  // The transform's result struct is shared: each conversion is read before the next.
  for (int s = 0; s < 3; ++s) {
    const Value p = f.Call(__input_transform_coordinate, px[0], py[0], 0, s, Value());
    const double tx = RoutineFrame::Member(p, x).Get().Real(), ty = RoutineFrame::Member(p, y).Get().Real();
    const Value back = f.Call(__input_transform_coordinate, tx, ty, s, 0, Value());
    Base_ConsoleMain()->Output("probe step %d room point in space %d %g %g back %g %g\n", step, s, tx, ty,
                           RoutineFrame::Member(back, x).Get().Real(), RoutineFrame::Member(back, y).Get().Real());
  }
}

void ControllerBeginStepProbe(CInstance* self, CInstance* other) {
  const InputStepState& played = Input_Step();
  g_controllerBeginStep(self, other);
  RoutineFrame f(self, other, "probe");
  const int step = Input_StepCount();
  if (f.Call(input_check_pressed, "sword").Truthy()) Base_ConsoleMain()->Output("probe step %d pressed sword\n", step);
  if (f.Call(input_check, "sword").Truthy()) Base_ConsoleMain()->Output("probe step %d held sword\n", step);
  if (f.Call(input_check_released, "sword").Truthy()) Base_ConsoleMain()->Output("probe step %d released sword\n", step);
  if (played.mouseX != g_lastX || played.mouseY != g_lastY) {
    g_lastX = played.mouseX;
    g_lastY = played.mouseY;
    PrintPointer(f, step);
  }
  if (step == g_rebindAt) {
    Base_ConsoleMain()->Output("probe opens the rebinding of sword at step %d\n", step);
    RoutineFrame::Global(BindingRemap_InputIndex) = int64_t{kKeyboardDevice};
    RoutineFrame::Global(BindingRemap_VerbIndex) = kSwordRow;
    f.Call(input_binding_scan_params_set, kBackspace, Value(), Value(), 0);
    f.Call(input_binding_scan_start, RoutineFrame::FunctionValue(input_binding_scan_set_Success),
           RoutineFrame::FunctionValue(input_binding_scan_set_Failure), 0);
  }
  if (step > g_rebindAt && g_rebindAt > 0 && f.Call(input_binding_scan_in_progress, 0).Truthy())
    Base_ConsoleMain()->Output("probe step %d scanning\n", step);
  if (step >= g_endAt) {
    const Value exported = f.Call(input_profile_export, "keyboard", 0, true, false);
    Base_ConsoleMain()->Output("probe keyboard profile %s\n", exported.Text() != nullptr ? exported.Text() : "(none)");
    Game_End();
  }
}

void DungeonCreationProbe(CInstance*, CInstance*) { Base_ConsoleMain()->Output("probe entered the dungeon room\n"); }

std::vector<CompiledRoutineEntry> g_table;
EventRoutine g_dungeonCreation = nullptr;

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

}  // namespace bw::game::input_library_probe

// The steps at which the probe opens the rebinding and ends the game come from the environment
// (BW_INPUT_LIBRARY_PROBE_REBIND, BW_INPUT_LIBRARY_PROBE_END), so the test chooses them.
int main(int argc, char** argv) {
  const char* rebind = std::getenv("BW_INPUT_LIBRARY_PROBE_REBIND");
  const char* end = std::getenv("BW_INPUT_LIBRARY_PROBE_END");
  bw::game::input_library_probe::g_rebindAt = rebind != nullptr ? std::atoi(rebind) : 0;
  bw::game::input_library_probe::g_endAt = end != nullptr ? std::atoi(end) : 120;
  bw::Main_SetCompiledCodeFiller(&bw::game::input_library_probe::FillWithProbe);
  return bw::Main_RunnerMain(argc, argv);
}

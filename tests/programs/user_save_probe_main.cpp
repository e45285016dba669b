// brasswick_usersaveprobe: the game itself, for the end-to-end test of saving the users. The
// routine table is the game's, with the input controller's Begin Step wrapped (it runs every
// step in every room):
// - save mode (the default): on the first step it registers five users and makes the Users file
//   as the user menu does (the high scores, then the users); from then on every step saves the
//   users ten times with User_Save, each time under a new name, and says so. The test kills the
//   program somewhere in that loop.
// - check mode (BW_USER_SAVE_PROBE=check): on the first step it reads the Users file as the user
//   menu does (the entry "UserData" as text, then JSON) and prints how many users it holds and
//   the first one's name, or that the file is unreadable, and ends the game.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/routine.h"
#include "runner/base/consoles.h"
#include "runner/main/launch_stages.h"
#include "runner/room/room_commands.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/value/heap/vx_exception.h"

namespace bw::game::user_save_probe {

BW_FUNCTION(User_Create);
BW_FUNCTION(User_Save);
BW_FUNCTION(packlet_create);
BW_FUNCTION(packlet_write);
BW_FUNCTION(packlet_read);
BW_FUNCTION(buffer_create);
BW_FUNCTION(buffer_write);
BW_FUNCTION(buffer_read);
BW_FUNCTION(buffer_exists);
BW_FUNCTION(buffer_delete);
BW_FUNCTION(json_parse);
BW_FUNCTION(is_array);
BW_FUNCTION(array_length);
BW_FUNCTION(array_create);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(Name);

using EventRoutine = void (*)(CInstance*, CInstance*);
EventRoutine g_controllerBeginStep = nullptr;
bool g_check = false;
int g_steps = 0;
long g_saves = 0;

void Check(RoutineFrame& f) {
  const Value b = f.Call(packlet_read, "Users", "UserData");
  if (!f.Call(buffer_exists, b).Truthy()) {
    Base_ConsoleMain()->Output("probe users unreadable\n");
    return;
  }
  try {
    const Value users = f.Call(json_parse, f.Call(buffer_read, b, 11));
    const int n = f.Call(is_array, users).Truthy() ? f.Call(array_length, users).Int() : -1;
    const Value first = n > 0 ? Value(f.Member(users[0], Name)) : Value("");
    Base_ConsoleMain()->Output("probe users %d first %s\n", n, first.Text() != nullptr ? first.Text() : "?");
  } catch (const VxBWSException&) {
    Base_ConsoleMain()->Output("probe users unreadable\n");
  }
  f.Call(buffer_delete, b);
}

void ControllerBeginStepProbe(CInstance* self, CInstance* other) {
  g_controllerBeginStep(self, other);
  RoutineFrame f(self, other, "probe");
  if (g_steps++ == 0) {
    if (g_check) {
      Check(f);
      Game_End();
      return;
    }
    Value users = f.Call(array_create, 0);
    for (int i = 0; i < 5; ++i) {
      users.Set(i, f.New(User_Create));
      f.Member(users[i], Name) = ("User" + std::to_string(i)).c_str();
    }
    f.Global(Users) = users;
    f.Global(UserIndex) = 0;
    f.Call(packlet_create, "Users", "UserData");
    const Value scores = f.Call(buffer_create, 8, 1, 1);
    f.Call(buffer_write, scores, 11, "[5000,3000,100,0,0,0,0,0]");
    f.Call(packlet_write, "Users", scores, "AHS");
    f.Call(buffer_delete, scores);
  }
  if (g_check) return;
  for (int i = 0; i < 10; ++i) {
    f.Member(f.Global(Users)[0].Get(), Name) = ("Saved" + std::to_string(++g_saves)).c_str();
    f.Call(User_Save);
  }
  Base_ConsoleMain()->Output("probe saved %ld\n", g_saves);
}

std::vector<CompiledRoutineEntry> g_table;

void FillWithProbe(CompiledCodeInfo* info) {
  Game_FillCompiledCode(info);
  g_table.assign(info->routines, info->routines + info->routineCount);
  for (CompiledRoutineEntry& e : g_table) {
    if (std::strcmp(e.name, "bws_Object_input_controller_object_Step_1") != 0) continue;
    g_controllerBeginStep = reinterpret_cast<EventRoutine>(reinterpret_cast<void (*)()>(e.routine));
    e.routine = reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(&ControllerBeginStepProbe));
  }
  info->routines = g_table.data();
}

}  // namespace bw::game::user_save_probe

int main(int argc, char** argv) {
  const char* mode = std::getenv("BW_USER_SAVE_PROBE");
  bw::game::user_save_probe::g_check = mode != nullptr && std::strcmp(mode, "check") == 0;
  bw::Main_SetCompiledCodeFiller(&bw::game::user_save_probe::FillWithProbe);
  return bw::Main_RunnerMain(argc, argv);
}

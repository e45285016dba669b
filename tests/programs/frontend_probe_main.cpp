// brasswick_frontendprobe: the game itself from its start-up room, for the end-to-end test of the
// front end: the title, the user menu, the name entry, a new or continued game in the dungeon
// room, the pause menu and the save screen, all on keys played back from a raw frame file. The
// routine table is the game's, with three routines wrapped:
// - the dungeon room's creation code starts the random state from -seed first;
// - the input controller object's Begin Step (it runs every step in every room): after the input
//   library's tick it prints "probe step N room R menu M" whenever the room or the user menu's
//   active menu changes ("pause 1" while the pause menu is open, "save 1" while the save screen
//   is). On the first step in the dungeon room after its creation it prints what the game
//   holds: "probe game level= saveLevel= character= boomerang= inventory=" (the inventory as
//   the class, level and amount of each item in its bags). At the step -save names it puts a
//   boomerang in the hero's bag, sets the level's number to -savelevel and the hero's character
//   to -character, prints the same line and opens the save screen, which saves the game. At the
//   step -end names it ends the game;
// - the render object's Draw GUI saves the window's picture as "frame.png" at the step -picture
//   names;
// - -title N: N steps after the title room starts, the controller's Begin Step saves the title's
//   picture as "title.png" and prints "probe title saved at step S". It is the picture the last
//   draw left on the application surface: the title room has no Draw GUI to read the window from
//   (between frames the window's buffer is cleared: a picture read from it then is black), and
//   the title fades in some 640 steps after its room starts, so N must lie past the fade;
// - -surface N: at step N, in whichever room, the controller's Begin Step saves the application
//   surface the step before drew (a room drawn in its Draw events, such as the user menu's) as
//   "surface.png" and prints "probe surface saved at step N".
// Started with the frame's drawing dropped (BW_NO_RASTER=1), it still draws whole the steps whose
// pictures it saves.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/asset_ids.h"
#include "game/core/builtin_global.h"
#include "game/core/routine.h"
#include "platform/gl_no_raster.h"
#include "runner/base/consoles.h"
#include "runner/main/launch_stages.h"
#include "runner/room/room_commands.h"
#include "runner/input/input_state.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "tests/programs/routine_wrap.h"

namespace bw::game::frontend_probe {

constexpr int kTitleRoom = 1;
constexpr int kDungeonRoom = 3;
constexpr int kBoomerang = 6;

BW_BUILTIN_VAR(room);
BW_VAR(Menu_ActiveIndex);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(SaveLevel);
BW_VAR(TavinCharacterIndex);
BW_VAR(Inventory);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_VAR(Amount);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(Inventory_Add);
BW_FUNCTION(Inventory_FindItem);
BW_FUNCTION(array_length);
BW_FUNCTION(screen_save);
BW_FUNCTION(surface_save);
BW_BUILTIN_VAR(application_surface);
BW_FUNCTION(random_set_seed);

using test_probe::EventRoutine;
EventRoutine g_controllerBeginStep = nullptr;
EventRoutine g_renderDrawGui = nullptr;
EventRoutine g_dungeonCreation = nullptr;

struct Options {
  int seed = 1, saveAt = -1, saveLevel = 3, character = 4, pictureAt = -1, endAt = 3000, titleAfter = -1, surfaceAt = -1;
} g_options;

std::string g_last;
bool g_gameShown = false;
int g_titleFrom = -1;  // the step the title room started on
bool g_framesDropped = false;  // started with BW_NO_RASTER=1

bool Exists(RoutineFrame& f, int object) { return f.Call(instance_exists, object).Truthy(); }

void PrintGame(RoutineFrame& f, const char* what) {
  const Value found = f.Call(Inventory_FindItem, kBoomerang);
  const bool boomerang = found[0] != -1 && found[1] != -1;
  // The inventory as the items in its bags' slots, "class:index:amount" each.
  std::string inventory;
  const Value bags = f.Member(f.Global(Inventory), Bags);
  for (int b = 0; b < f.Call(array_length, bags).Int(); ++b) {
    const Value slots = f.Member(bags[b], Slots);
    for (int i = 0; i < f.Call(array_length, slots).Int(); ++i) {
      const Value slot = slots[i];
      if (f.Member(slot, ItemClass) == -1) continue;
      inventory += (inventory.empty() ? "" : ",") + std::to_string(f.Member(slot, ItemClass).Int()) + ":" +
                   std::to_string(f.Member(slot, ItemIndex).Int()) + ":" + std::to_string(f.Member(slot, Amount).Int());
    }
  }
  Base_ConsoleMain()->Output("probe %s level=%d saveLevel=%d character=%d boomerang=%d inventory=%s\n", what,
                         f.Member(f.Global(Level), Index).Int(), f.Global(SaveLevel).Truthy() ? 1 : 0,
                         f.Global(TavinCharacterIndex).Int(), boomerang ? 1 : 0, inventory.c_str());
}

void ControllerBeginStepProbe(CInstance* self, CInstance* other) {
  g_controllerBeginStep(self, other);
  RoutineFrame f(self, other, "probe");
  const int step = Input_StepCount();
  const int rm = BuiltinGlobal(f, room).Int();
  std::string state = "room " + std::to_string(rm);
  if (Exists(f, asset::oMenu)) state += " menu " + std::to_string(f.Member(asset::oMenu, Menu_ActiveIndex).Int());
  if (Exists(f, asset::oMenu_Game)) state += " pause 1";
  if (Exists(f, asset::oSave)) state += " save 1";
  if (state != g_last) {
    Base_ConsoleMain()->Output("probe step %d %s\n", step, state.c_str());
    g_last = state;
  }
  if (rm == kTitleRoom && g_titleFrom < 0) g_titleFrom = step;
  if (rm == kTitleRoom && g_options.titleAfter >= 0 && step == g_titleFrom + g_options.titleAfter) {
    f.Call(surface_save, BuiltinGlobal(f, application_surface), "title.png");
    Base_ConsoleMain()->Output("probe title saved at step %d\n", step);
  }
  if (step == g_options.surfaceAt) {
    f.Call(surface_save, BuiltinGlobal(f, application_surface), "surface.png");
    Base_ConsoleMain()->Output("probe surface saved at step %d\n", step);
  }
  if (rm != kDungeonRoom) {
    g_gameShown = false;
  } else if (!g_gameShown && Exists(f, asset::oGame)) {
    g_gameShown = true;
    PrintGame(f, "game");
  }
  if (step == g_options.saveAt && rm == kDungeonRoom) {
    f.Call(Inventory_Add, kBoomerang, 0);
    f.Member(f.Global(Level), Index) = g_options.saveLevel;
    f.Global(TavinCharacterIndex) = g_options.character;
    PrintGame(f, "saves");
    f.Call(instance_create_layer, 0, 0, "System", asset::oSave);
  }
  if (step >= g_options.endAt) Game_End();
  // Started with the frame's drawing dropped, the probe draws whole the steps whose pictures it
  // saves: the -picture step, and the one before the title's, whose draw left the application
  // surface it saves.
  if (g_framesDropped) {
    const bool title = g_titleFrom >= 0 && g_options.titleAfter >= 0 && step == g_titleFrom + g_options.titleAfter - 1;
    GlNoRaster_SetEnabled(!(step == g_options.pictureAt || title || step == g_options.surfaceAt - 1));
  }
}

// The level build draws from the random state after the room's creation code starts it; the seed
// of the command line makes every run build the same floor.
void DungeonCreationProbe(CInstance* self, CInstance* other) {
  {
    RoutineFrame f(self, other, "probe");
    f.Call(random_set_seed, g_options.seed);
  }
  g_dungeonCreation(self, other);
}

void RenderDrawGuiProbe(CInstance* self, CInstance* other) {
  g_renderDrawGui(self, other);
  if (Input_StepCount() != g_options.pictureAt) return;
  RoutineFrame f(self, other, "probe");
  f.Call(screen_save, "frame.png");
  Base_ConsoleMain()->Output("probe saved the picture at step %d\n", Input_StepCount());
}

std::vector<CompiledRoutineEntry> g_table;

void Wrap(const char* name, EventRoutine* original, EventRoutine probe) {
  test_probe::WrapRoutine(g_table, name, original, probe);
}

void FillWithProbe(CompiledCodeInfo* info) {
  Game_FillCompiledCode(info);
  g_table.assign(info->routines, info->routines + info->routineCount);
  Wrap("bws_Object_input_controller_object_Step_1", &g_controllerBeginStep, &ControllerBeginStepProbe);
  Wrap("bws_Room_Room_Dungeon_Create", &g_dungeonCreation, &DungeonCreationProbe);
  Wrap("bws_Object_oRender_Draw_64", &g_renderDrawGui, &RenderDrawGuiProbe);
  info->routines = g_table.data();
}

}  // namespace bw::game::frontend_probe

// Command line, besides the runner's: -seed S (default 1), -save N, -savelevel L (default 3), -character C (default
// 4), -picture N, -end N (default 3000), -title N.
int main(int argc, char** argv) {
  bw::game::frontend_probe::Options& o = bw::game::frontend_probe::g_options;
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "-seed" && more) o.seed = std::atoi(argv[++i]);
    else if (a == "-save" && more) o.saveAt = std::atoi(argv[++i]);
    else if (a == "-savelevel" && more) o.saveLevel = std::atoi(argv[++i]);
    else if (a == "-character" && more) o.character = std::atoi(argv[++i]);
    else if (a == "-picture" && more) o.pictureAt = std::atoi(argv[++i]);
    else if (a == "-end" && more) o.endAt = std::atoi(argv[++i]);
    else if (a == "-title" && more) o.titleAfter = std::atoi(argv[++i]);
    else if (a == "-surface" && more) o.surfaceAt = std::atoi(argv[++i]);
    else rest.push_back(argv[i]);
  }
  rest.push_back(nullptr);
  bw::Main_SetCompiledCodeFiller(&bw::game::frontend_probe::FillWithProbe);
  bw::game::frontend_probe::g_framesDropped = bw::GlNoRaster_Enabled();
  return bw::Main_RunnerMain(int(rest.size()) - 1, rest.data());
}

// brasswick_gameprobe: the game itself, for the end-to-end tests of its start-up. The routine table
// is the game's, except that the start-up object's Post-Draw event is wrapped: once the original
// has run INIT, the wrapper prints the globals start-up built (and what the object read before)
// on the main console and ends the game, so a test can read what a real start-up produced.

#include <cstring>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/routine.h"
#include "runner/base/consoles.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/main/launch_stages.h"
#include "runner/room/room_commands.h"
#include "runner/value/objects/globals.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/variable_names.h"

namespace bw::game::game_probe {

BW_VAR(Borderless);
BW_VAR(Draw);
BW_FUNCTION(window_get_fullscreen);
BW_FUNCTION(ds_list_size);

using EventRoutine = void (*)(CInstance*, CInstance*);
// Set by FillWithProbe to the handler that the table held before; PostDrawProbe calls it, and is
// only installed in the step that sets it.
EventRoutine g_postDraw = nullptr;
// Raised before the original handler runs, so the first post-draw is reported as 1.
int g_postDraws = 0;

std::string Show(const Value& v) {
  char text[128];
  switch (v.Kind()) {
    case KIND_BOOL: return v.Truthy() ? "true" : "false";
    case KIND_STRING: return v.Text();
    case KIND_UNSET: return "<unset>";
    case KIND_UNDEFINED: return "undefined";
    case KIND_REAL:
    case KIND_INT32:
    case KIND_INT64:
      // All three number kinds go through a double and %g, which keeps six significant digits:
      // 1.0000005 would print as 1.
      std::snprintf(text, sizeof text, "%g", v.Real());
      return text;
    default:
      std::snprintf(text, sizeof text, "<kind %u>", v.Kind());
      return text;
  }
}

// Looks the global up by name at run time. The result starts out unset, so a name with no id comes
// back as KIND_UNSET, which Show prints as "<unset>".
Value GlobalNamed(const char* name) {
  RValue out;
  out.flags = 0;
  RValue_InitUnset(&out);
  const int32_t id = Variable_FindId(name);
  if (id >= 0) GlobalVariable_Get(id, ARRAY_INDEX_NONE, &out, false, false);
  return Value::Adopt(out);
}

void Print(const char* name, const Value& v) { Base_ConsoleMain()->Output("probe %s = %s\n", name, Show(v).c_str()); }

void PostDrawProbe(CInstance* self, CInstance* other) {
  ++g_postDraws;
  RoutineFrame f(self, other, "probe");
  // Both members are read before the original handler is called, so the output shows what they
  // held going into the event, whatever the handler changes.
  const Value borderless = f.Self(Borderless);
  const Value loadingShown = f.Self(Draw);
  g_postDraw(self, other);
  // DungeonNames serves as the marker: while it is unset the wrapper prints nothing and leaves the
  // game running, to look again at the next post-draw.
  const Value names = GlobalNamed("DungeonNames");
  if (names.Kind() == KIND_UNSET) return;
  Base_ConsoleMain()->Output("probe INIT ran at post-draw %d\n", g_postDraws);
  Print("Borderless", borderless);
  Print("LOADING shown", loadingShown);
  for (const char* g : {"MusicVol", "SFXVol", "Gamepad_AnalogueThreshold", "Gore", "GlobalLighting", "AltTabPause",
                        "SaveVersionCheck", "StairPause", "CanSkipTitle", "Xmas", "Continue", "SaveLevel",
                        "ContinueLevel", "CrashSoundID"})
    Print(g, GlobalNamed(g));
  Print("DungeonNames[0]", names[0]);
  Print("DungeonNames[13]", names[13]);
  Print("RoomSizeIndex[2][1]", GlobalNamed("RoomSizeIndex")[2][1]);
  Print("MainTemplates_Mine[4][0]", GlobalNamed("MainTemplates_Mine")[4][0]);
  Print("DirStr[4]", GlobalNamed("DirStr")[4]);
  Print("LargeMapItems size", f.Call(ds_list_size, GlobalNamed("LargeMapItems")));
  Print("Font_Small kind", Value(int(GlobalNamed("Font_Small").Kind())));
  // Compared with Value's own ==, not as C++ doubles, for gaps of 0.0000005 and 0.00001, so the
  // two lines show how much difference that comparison tolerates.
  Print("epsilon 1 == 1.0000005", Value(Value(1) == Value(1.0000005)));
  Print("epsilon 1 == 1.00001", Value(Value(1) == Value(1.00001)));
  Print("fullscreen", f.Call(window_get_fullscreen));
  Game_End();
}

std::vector<CompiledRoutineEntry> g_table;

void FillWithProbe(CompiledCodeInfo* info) {
  Game_FillCompiledCode(info);
  // The wrapped table is a copy at namespace scope: the game's own entries stay unchanged, and the
  // pointer put in info outlives this call. The copy has the same length, so routineCount still
  // holds.
  g_table.assign(info->routines, info->routines + info->routineCount);
  for (CompiledRoutineEntry& e : g_table) {
    if (std::strcmp(e.name, "bws_Object_oInit_Draw_77") != 0) continue;
    // The old routine must be saved before the next line overwrites the entry.
    g_postDraw = reinterpret_cast<EventRoutine>(reinterpret_cast<void (*)()>(e.routine));
    e.routine = reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(&PostDrawProbe));
  }
  info->routines = g_table.data();
}

}  // namespace bw::game::game_probe

int main(int argc, char** argv) {
  // Registered first, because Main_RunnerMain runs the game.
  bw::Main_SetCompiledCodeFiller(&bw::game::game_probe::FillWithProbe);
  return bw::Main_RunnerMain(argc, argv);
}

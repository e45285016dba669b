// The built-in registration groups. The order of the groups, and of the families inside each,
// fixes every built-in's index, so each family has its own slot here, owned by the folder that
// builds it. A slot stays null until its folder fills it; a group with no family built only logs
// its name. Adding a family fills its slot and moves no other.

#include "runner/builtins/highscore.h"
#include "runner/builtins/interaction_builtins_register.h"
#include "runner/io/buffer_table.h"
#include "runner/io/extension_builtins.h"
#include "runner/io/file_builtins.h"
#include "runner/main/consoles.h"
#include "runner/main/display_builtins.h"
#include "runner/main/game_state_save.h"
#include "runner/main/launch.h"
#include "runner/main/resource_builtins.h"
#include "runner/main/time_source_builtins.h"
#include "runner/value/script_calls.h"

namespace bw::builtin_groups_detail {

using Registrar = void (*)();

struct Group {
  const char* name;
  Registrar families[3];
};

// Each slot's comment names the folder that fills it and what it registers.
const Group kGroups[] = {
    {"HighScore..", {&Highscore_Load /* runner/builtins: reads the saved high-score table */}},
    {"Game..", {nullptr /* runner/instance: instance and collision queries */}},
    {"Math..", {nullptr /* runner/builtins: math, strings, arrays, types */}},
    {"Graphic..",
     {nullptr /* runner/draw: drawing */, &DisplayBuiltins_Register /* runner/main: display, window */}},
    {"File..", {&FileFunctions_Register /* runner/io: files, ini, HTTP, parameters */}},
    {"Resource..", {&ResourceBuiltins_Register /* runner/main: the asset built-ins */}},
    {"Interaction..",
     {&InteractionBuiltins_Register /* runner/builtins: dialogs, high scores, keyboard, mouse */,
      &GameStateBuiltins_Register /* runner/main: saved game states */}},
    {"3D..", {nullptr /* runner/graphics: GPU state and matrices */}},
    {"Particle..", {nullptr /* runner/draw: particles */}},
    {"Misc..",
     {&InternalBuiltins_Register /* runner/value: the internal "@@" built-ins */,
      nullptr /* runner/builtins: events, variables, game speed, debug */,
      &ExtensionBuiltins_Register /* runner/io: native-library calls, extension queries */}},
    {"Time..", {&TimeFunctions_Register /* runner/main: time sources */}},
    {"DS..", {nullptr /* runner/builtins: data structures */}},
    {"Sound..", {nullptr /* runner/audio: audio */}},
    {"Physics..", {nullptr /* runner/instance: physics */}},
    {"Gamepad..", {nullptr /* runner/input: gamepads */}},
    {"Buffers..",
     {&Buffer_RegisterBuiltins /* runner/io: buffers */,
      nullptr /* runner/graphics: vertex buffers */}},
    {"Networking..", {nullptr /* runner/net: sockets */}},
    {"Shaders..",
     {nullptr /* runner/draw: shaders */, nullptr /* runner/graphics: vertex formats */}},
    {"Pellucid..",
     {nullptr /* runner/input: operating-system and device functions */,
      nullptr /* runner/io: platform services */, nullptr /* runner/room: layers and tilemaps */}},
    {"Multiplayer..",
     {nullptr /* runner/net: rollback */, nullptr /* runner/io: the wallpaper host */}},
};

}  // namespace bw::builtin_groups_detail

void Builtins_RegisterAll() {
  for (const auto& group : bw::builtin_groups_detail::kGroups) {
    bw::Console_StartupLog()->Output("%s", group.name);
    for (auto registrar : group.families) {
      if (registrar != nullptr) registrar();
    }
  }
  bw::Console_StartupLog()->Output("%s", "Fini\n");
}

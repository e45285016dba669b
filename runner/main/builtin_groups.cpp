// The built-in registration groups. The order of the groups, and of the families inside each,
// fixes every built-in's index, so each family has its own slot here, owned by the folder that
// builds it. A slot stays null until its folder fills it; a group with no family built only logs
// its name. Adding a family fills its slot and moves no other.

#include "runner/audio/builtins/audio_builtins.h"
#include "runner/builtins/ds_builtins.h"
#include "runner/builtins/math_group_register.h"
#include "runner/draw/graphics_builtins_register.h"
#include "runner/draw/particles/builtins/particle_builtins.h"
#include "runner/draw/shader_builtins.h"
#include "runner/builtins/highscore.h"
#include "runner/builtins/interaction_builtins_register.h"
#include "runner/builtins/misc_group_register.h"
#include "runner/builtins/release_mode.h"
#include "runner/debug/builtins/debug_view_builtins.h"
#include "runner/instance/collision_builtins.h"
#include "runner/instance/game_group_families.h"
#include "runner/main/room_game_builtins.h"
#include "runner/instance/instance_builtins.h"
#include "runner/instance/motion_grid.h"
#include "runner/instance/physics_builtins.h"
#include "runner/graphics/gpu_builtins.h"
#include "runner/graphics/vertex_buffer.h"
#include "runner/graphics/vertex_format.h"
#include "runner/input/gamepad_builtins.h"
#include "runner/builtins/misc_builtins_register.h"
#include "runner/input/system_builtins.h"
#include "runner/io/buffer_table.h"
#include "runner/graphics/buffer_builtins_register.h"
#include "runner/async/file_builtins_register.h"
#include "runner/io/inert_platform_builtins.h"
#include "runner/net/wallpaper_link.h"
#include "runner/base/consoles.h"
#include "runner/main/display_builtins.h"
#include "runner/main/launch_stages.h"
#include "runner/main/resource_builtins_register.h"
#include "runner/base/time_source_builtins.h"
#include "runner/net/network_builtins.h"
#include "runner/rollback/rollback_builtins.h"
#include "runner/room/camera_builtins.h"
#include "runner/room/layer_builtins.h"

namespace bw {
namespace {

using Registrar = void (*)();

struct Group {
  const char* name;
  Registrar families[9];
};

// Each slot's comment names the folder that fills it and what it registers.
const Group kGroups[] = {
    {"HighScore..", {&Highscore_Load /* runner/builtins: reads the saved high-score table */}},
    {"Game..",
     {&Instance_CollisionBuiltinsRegister /* runner/instance: collision and position queries */,
      &Instance_BuiltinsRegister /* runner/instance: instance lifecycle and lookup */,
      &Instance_MotionBuiltinsRegister /* runner/instance: motion */,
      &Instance_PathMotionBuiltinsRegister /* runner/instance: following paths */,
      &Instance_MotionGridBuiltinsRegister /* runner/instance: motion-planning grids */,
      &Instance_MotionPlanningBuiltinsRegister /* runner/instance: straight-line and potential-field planning */,
      &Main_RoomGameBuiltinsRegister /* runner/main: room and game control, saved game states */,
      &Instance_ActivationBuiltinsRegister /* runner/instance: activation */,
      &Instance_ShapeBuiltinsRegister /* runner/instance: shape tests and distances */}},
    {"Math..", {&Builtins_MathGroupRegister /* runner/builtins: math, strings, arrays, types */}},
    {"Graphic..",
     {&Draw_GraphicsBuiltinsRegister /* runner/draw: drawing, with the skeleton built-ins */,
      &Main_DisplayBuiltinsRegister /* runner/main: display, window */}},
    {"File..", {&FileFunctions_Register /* runner/io, runner/json, runner/ds and runner/async: files, ini, JSON, CSV, HTTP, parameters */}},
    {"Resource..", {&ResourceBuiltins_Register /* runner/main: the asset built-ins */}},
    {"Interaction..",
     {&Builtins_InteractionBuiltinsRegister /* runner/builtins: dialogs, high scores, keyboard, mouse */}},
    {"3D..", {&GpuFunctions_Register /* runner/graphics: GPU state and matrices */}},
    {"Particle..", {&Particles_RegisterBuiltins /* runner/draw: particle types and systems */}},
    {"Misc..",
     {&MiscFunctions_Register /* runner/builtins: events, variables, dates, game speed, debug, with
                                 the native-library, window, clipboard and extension runs of runner/io */,
      &Debug_ViewBuiltinsRegister /* runner/debug: debug views, their controls and dbgrefs */}},
    {"Time..", {&TimeFunctions_Register /* runner/base: time sources */}},
    {"DS..", {&Ds_RegisterBuiltins /* runner/builtins: data structures */}},
    {"Sound..", {&Audio_SoundBuiltinsRegister /* runner/audio: audio */}},
    {"Physics..", {&Instance_PhysicsBuiltinsRegister /* runner/instance: physics */}},
    {"Gamepad..", {&Input_GamepadBuiltinsRegister /* runner/input: gamepads */}},
    {"Buffers..",
     {&Buffer_RegisterBuiltins /* runner/io, runner/async, runner/graphics: buffers */,
      &Graphics_VertexBufferBuiltinsRegister /* runner/graphics: vertex buffers */}},
    {"Networking..", {&Network_RegisterBuiltins /* runner/net: sockets */}},
    {"Shaders..",
     {&Shader_RegisterBuiltins /* runner/draw: shaders */, &Graphics_VertexFormatBuiltinsRegister /* runner/graphics: vertex formats */}},
    {"Pellucid..",
     {&Input_SystemBuiltinsRegister /* runner/input: operating-system functions */,
      &bw::Builtins_RegisterReleaseMode /* runner/builtins: the release-mode switch */,
      &Misc_RegisterBuiltins /* runner/builtins: device functions, then the internal "@@" built-ins of
                                 runner/value */,
      &Win8Stubs_Register /* runner/io: inert built-ins of other application models */, &RoomLayers_RegisterBuiltins /* runner/room: layers and tilemaps */,
      &Camera_RegisterBuiltins /* runner/room: cameras, then views */}},
    {"Multiplayer..",
     {&Rollback_RegisterBuiltins /* runner/rollback: rollback */, &Wallpaper_RegisterFunctions /* runner/io: the wallpaper host */}},
};

}  // namespace
}  // namespace bw

void bw::Builtins_RegisterAll() {
  for (const auto& group : bw::kGroups) {
    bw::Base_ConsoleStartupLog()->Output("%s", group.name);
    for (auto registrar : group.families) {
      if (registrar != nullptr) registrar();
    }
  }
  bw::Base_ConsoleStartupLog()->Output("%s", "Fini\n");
}

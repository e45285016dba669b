#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/sdl_window.h"
#include "runner/io/buffer_table.h"
#include "runner/io/file_builtins.h"
#include "runner/io/job_manager.h"
#include "runner/io/platform_support.h"
#include "runner/main/command_line.h"
#include "runner/main/consoles.h"
#include "runner/main/crc32.h"
#include "runner/main/display_builtins.h"
#include "runner/main/error_report.h"
#include "runner/main/event_phases.h"
#include "runner/main/frame_hooks.h"
#include "runner/main/game_change.h"
#include "runner/main/game_state_save.h"
#include "runner/main/launch.h"
#include "runner/main/main_loop.h"
#include "runner/main/resource_builtins.h"
#include "runner/main/seams_frame.h"
#include "runner/main/shared_runner_block.h"
#include "runner/main/event_lists.h"
#include "runner/main/time_source.h"
#include "runner/main/time_source_builtins.h"
#include "runner/main/window_create.h"
#include "runner/main/window_events.h"
#include "runner/value/builtin_variables.h"
#include "runner/value/function_registry.h"
#include "runner/value/memory_manager.h"
#include "runner/value/script_calls.h"
#include "runner/value/entry_points.h"
#include "runner/value/seams_code.h"
#include "runner/value/seams_value.h"
#include "runner/value/vx_exception.h"

namespace bw::startup_detail {

constexpr uint32_t kMainThreadMarker = 0x1337C0DE;
thread_local uint32_t t_marker = 0;
bool g_startUpFailed = false;

// The thread that runs the static initialisers is the process's main thread: it carries the
// marker from the start, so checks made before the start-up sequence are quiet on it.
const bool g_markedAtEntry = [] {
  t_marker = kMainThreadMarker;
  return true;
}();

void Log(const char* text) { Console_StartupLog()->Output("%s", text); }

void ClearFrame() { Window_Clear(0xff000000u); }
void EndFrame(bool present) {
  if (!present) return;
  Window_Present(Frame_Timing().swapInterval);
  GameChange_NoteFirstPresent();
}

}  // namespace bw::startup_detail

namespace bw {
bool Runner_IsMainThread() { return startup_detail::t_marker == startup_detail::kMainThreadMarker; }
bool Runner_StartUpFailed() { return startup_detail::g_startUpFailed; }
}  // namespace bw

void CheckMainThread(const char* operation) {
  if (bw::Runner_IsMainThread()) return;
  char text[4096];
  std::snprintf(text, sizeof text,
                "THREAD SAFETY ERROR, this code can only be executed on the main thread:\n%s\n",
                operation ? operation : "");
  bw::ErrorConsole_Write(text);
}

void Builtins_RegisterAll() {
  // Group order fixes the built-in indices. A group whose subsystem is not built yet only logs
  // its name; its registrars join the table as they arrive.
  struct Group {
    const char* name;
    void (*registrar)();
  };
  static const Group kGroups[] = {
      {"HighScore..", nullptr},    {"Game..", nullptr},          {"Math..", nullptr},
      {"Graphic..", &DisplayBuiltins_Register},   {"File..", &FileFunctions_Register},
      {"Resource..", &ResourceBuiltins_Register}, {"Interaction..", &GameStateBuiltins_Register},
      {"3D..", nullptr},
      {"Particle..", nullptr},     {"Misc..", &InternalBuiltins_Register},
      {"Time..", &TimeFunctions_Register},                       {"DS..", nullptr},
      {"Sound..", nullptr},        {"Physics..", nullptr},       {"Gamepad..", nullptr},
      {"Buffers..", &Buffer_RegisterBuiltins},                   {"Networking..", nullptr},
      {"Shaders..", nullptr},      {"Pellucid..", nullptr},      {"Multiplayer..", nullptr}};
  for (const Group& group : kGroups) {
    bw::startup_detail::Log(group.name);
    if (group.registrar != nullptr) group.registrar();
  }
  bw::startup_detail::Log("Fini\n");
}

bool Runner_Init() {
  try {
    MemoryManager::Init();
    Platform_InitClock();
    Crc32_InitTable();
    SharedRunnerBlock_Attach();
    std::setlocale(LC_CTYPE, "C.UTF-8");
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "");
    bw::g_pendingRoomChange = -1;
    VariableTable_Init();
    TimeSources_Init();
    Window_PumpMessages();
    return true;
  } catch (const VxBWSException& e) {
    Exception_ReportUnhandled(e.Value());
  }
}

void Runner_StartUp() {
  namespace d = bw::startup_detail;
  d::g_startUpFailed = false;
  try {
    d::t_marker = d::kMainThreadMarker;
    d::Log("Create Error Form\n");
    if (g_pJobManager == nullptr) {
      g_pJobManager = new JobManager();
      g_pJobManager->Init();
    }
    bw::Console_StartupLog()->Output("Brasswick Runner v%d.%d.%d.%d\n", 2024, 11, 0, 227);
    RunnerLoadGame();
    d::Log("Get Resolution\n");
    GameData_PreScan(bw::SeamFrame_GameImage(), bw::SeamFrame_GameImageSize());
    // A fatal error shown while the data was read (before scripts can catch anything) ends the
    // launch as a game that could not be loaded.
    if (bw::Error_Aborting()) {
      d::g_startUpFailed = true;
      return;
    }
    d::Log("Create Window\n");
    bw::Window_InstallFrameHooks();
    // Joysticks plugged in or out are looked for again by the joystick event phase.
    bw::Window_DeviceChangeHandler() = &Joystick_Redetect;
    // A game handed over to this one opens where the other game's window was.
    ::Window_Create(bw::SeamFrame_WindowWidth(), bw::SeamFrame_WindowHeight());
    if (!bw::Window_Exists()) {
      d::g_startUpFailed = true;
      return;
    }
    bw::FrameHooks& hooks = bw::Frame_Hooks();
    if (hooks.graphicsBegin == nullptr) hooks.graphicsBegin = &d::ClearFrame;
    if (hooks.graphicsEnd == nullptr) hooks.graphicsEnd = &d::EndFrame;
    d::Log("Init Graphics\n");
    if (!GameData_InitGraphics()) {
      d::g_startUpFailed = true;
      return;
    }
    d::Log("IO Init\n");
    d::Log("Process Messages\n");
    Window_PumpMessages();
    // No image decoder exists yet, so there is never a splash picture to show.
    d::Log("Splash!\n");
    d::Log("Start Frame\n");
    d::Log("Part Create Textures\n");
    d::Log("Debug Init Remote Interface\n");
    d::Log("VM Init\n");
    if (bw::Switches().wallpaper) d::Log("Wallpaper Network\n");
    d::Log("Create Load Form\n");
    d::Log("Do The Work\n");
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    Crc32_InitTable();
    if (!LoadGameData()) {
      bw::ErrorConsole_Write("Failed to load the game\n");
      d::g_startUpFailed = true;
      return;
    }
    bw::MainConsole_Printf("Variable_Global_Init()\n");
    bw::MainConsole_Printf("PrepareGame()\n");
    if (PrepareGame()) {
      bw::MainConsole_Printf("Run_Start\n");
      Game_RunStart();
    } else {
      d::g_startUpFailed = true;
    }
  } catch (const VxBWSException& e) {
    Exception_ReportUnhandled(e.Value());
  }
}

void Runner_EndOfRun() {}

void Runner_Shutdown() {
  try {
    bw::Window_Destroy();
    EventLists_Free();
    TimeSources_Shutdown();
    Function_Clear();
    BuiltinVariable_ClearTable();
    delete g_pJobManager;
    g_pJobManager = nullptr;
  } catch (const VxBWSException& e) {
    Exception_ReportUnhandled(e.Value());
  }
}

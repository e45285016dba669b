#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <unistd.h>

#include "platform/alsa_messages.h"
#include "platform/desktop_bus.h"
#include "platform/end_signals.h"
#include "platform/gl_driver_settings.h"
#include "platform/heap_reuse.h"
#include "platform/sdl_window.h"
#include "runner/audio/engine/audio_interface.h"
#include "runner/async/http_requests.h"
#include "runner/io/job_manager.h"
#include "runner/io/platform_support.h"
#include "runner/main/collector_link.h"
#include "runner/main/coverage.h"
#include "runner/base/command_line.h"
#include "runner/base/consoles.h"
#include "runner/main/crash_report.h"
#include "runner/main/default_game_file.h"
#include "runner/base/launch.h"
#include "runner/main/launch_stages.h"
#include "runner/main/main_loop.h"
#include "runner/main/out_of_memory_exit.h"
#include "runner/base/runner_folders.h"
#include "runner/room/run_state.h"
#include "runner/base/scheduler_resolution.h"
#include "runner/base/shared_runner_block.h"
#include "runner/input/window_events.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_thread.h"
#include "runner/value/memory/launch_exit.h"
#include "runner/value/heap/object_pool.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {
bool g_endSignalTaken = false;

void Quit() {
  Main_GameSetRunning(false);
  Base_LaunchSetQuitReceived(true);
}

// The end of a launch that cannot go on: the job workers, the HTTP workers and the collector
// thread are stopped and joined, so nothing runs on while the process ends.
void StopThreads() {
  // A launch ended by an error skips the shutdown: the audio device's thread would otherwise go
  // on mixing while the process's objects are destroyed around it.
  try {
    if (Audio_IsInitialised()) Audio_Quit();
  } catch (...) {
  }
  delete g_pJobManager;
  g_pJobManager = nullptr;
  Async_HttpShutdown();
  Value_GCStopThread();
}

void MakeGameFileAbsolute() {
  if (g_pGameFileName == nullptr || g_pGameFileName[0] == 0) return;
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(g_pGameFileName, ec);
  if (!ec) Base_GameFileSet(full.lexically_normal().c_str());
}
}  // namespace
}  // namespace bw

void bw::Window_PumpMessages() {
  if (!bw::Value_RunnerIsMainThread()) return;
  // Window events (input, focus, size, the close request).
  bw::Input_WindowPumpEvents();
  // SIGTERM, SIGINT or SIGHUP asks for what the window's close request asks for, once.
  if (bw::EndSignals_Requested() != 0 && !bw::g_endSignalTaken) {
    bw::g_endSignalTaken = true;
    bw::PlatformEvent quit;
    quit.kind = bw::PlatformEventKind::kQuit;
    bw::Input_WindowHandleEvent(quit);
  }
  if (bw::Base_WindowTakePostedQuit()) bw::Quit();
}

namespace bw {

int Main_RunnerMain(int argc, char** argv) {
  // Before any thread is started: the settings are written into the environment.
  host::GlDriver_ChooseSettings();
  host::DesktopBus_ChooseAddress();
  host::KeepFreedHeapMemory();
  Main_OutOfMemoryInstallExit();
  EndSignals_Install();
  Main_RunnerFillRuntimeHooks();
  g_exitCode = 0;
  Base_LaunchSetCommandLine(Base_CommandLineJoin(argc, argv).c_str());
  Base_AtFilesMove(".");
  try {
    do {
      Base_LaunchSetRelaunch(false);
      Base_WindowTakePostedQuit();  // a quit the last launch posted ends nothing of this one
      Base_LaunchSetQuitReceived(false);
      Main_DefaultGameFileChoose();
      CommandLine_Parse(Base_LaunchCommandLine());
      Main_CollectorLinkShowSwitches();
      Main_CoverageStart();
      Base_ConsoleUpdateStartupLog();
      RunnerSwitches& s = Base_Switches();
      // The sound library's own probing lines are the verbose console's, like the runner's.
      if (!s.verbose) AlsaMessages_Silence();
      if (s.sleepMarginGiven) Io_PlatformSetSleepMargin(s.sleepMargin);
      if (s.headless && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        // Headless runs need no display: the window lives off screen.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
      }
      if (s.minidump) Main_CrashReportInstall();
      MakeGameFileAbsolute();
      if (!Runner_Init()) {
        Main_CollectorLinkDisconnect();
        return 0;
      }
      SchedulerResolution_Set(Base_SchedulerResolutionMinimumPeriod());
      Runner_StartUp();
      if (Main_RunnerStartUpFailed()) g_exitCode = 1;
      if (!s.headless) {
        while (Main_GameIsRunning()) {
          MainLoop_RunFrame();
          Window_PumpMessages();
        }
      }
      if (!Main_GameIsRunning() && !Main_RunnerStartUpFailed()) Game_Teardown();
      Runner_EndOfRun();
      Runner_Shutdown();
      Main_GameSetRunning(false);
      GameChange_PrepareRelaunch();
      // The per-launch globals: texts freed, a full collection, the object pools emptied.
      Runner_ResetLaunchGlobals();
    } while (Base_LaunchRelaunchRequested());
  } catch (const LaunchExit& exit) {
    // Its message is out already (the error console, a message box or the unhandled-exception
    // report).
    StopThreads();
    Main_CollectorLinkDisconnect();
    g_exitCode = exit.Code();
    return g_exitCode;
  } catch (const std::bad_alloc&) {
    // Memory ran out where no error report could be made (the report itself needs memory).
    Value_ErrorConsoleWrite("Unable to run the game: out of memory\n");
    StopThreads();
    Main_CollectorLinkDisconnect();
    g_exitCode = 1;
    return g_exitCode;
  }
  // HTTP workers outlive launches; none may run while the process ends.
  Async_HttpShutdown();
  Main_CollectorLinkDisconnect();
  SchedulerResolution_Set(0);
  return g_exitCode;
}

}  // namespace bw

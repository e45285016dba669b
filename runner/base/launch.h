#pragma once
// The process entry, the launch loop and the runner's start-up and shutdown stages.

#include <cstdint>

// CheckMainThread and bw::Runner_IsMainThread are the value runtime's.
#include "runner/value/main_thread.h"

// Handles every pending window event on the main thread; does nothing on another thread.
void Window_PumpMessages();
// Asks the launch loop to stop after the current pass (the error path's quit).
void Window_PostQuit();
// True once after Window_PostQuit: the launch loop takes the posted quit (or drops a stale one).
bool Window_TakePostedQuit();
void Builtins_RegisterAll();
bool Runner_Init();
void Runner_StartUp();
void Runner_EndOfRun();
void Runner_Shutdown();
// The per-launch globals dropped between launches: the run state with its captions, the game
// file path, the cached folder texts and the event context; a full collection runs and the
// object pools are emptied.
void Runner_ResetLaunchGlobals();

namespace bw {

// Runs the runner for this process's command line and returns the process exit code.
int RunnerMain(int argc, char** argv);
// The launch's quit: set once the window's pump takes a posted quit (the close request, an end
// signal, a fatal error), cleared as the next launch begins.
bool Launch_QuitReceived();
void Launch_SetQuitReceived(bool received);
// True when the last start-up failed (window, graphics or game data).
bool Runner_StartUpFailed();
// The calendar time (seconds) taken right after the game file was read.
int64_t Runner_GameStartTime();
// Sets runner/main's entries of the value runtime's hook table (error reports, consoles, debug
// records) and of the other upward tables (the rollback frame's steps among them); the process
// entry and the test programs' entry call it before anything runs.
void Runner_FillRuntimeHooks();

}  // namespace bw

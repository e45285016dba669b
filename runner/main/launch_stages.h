#pragma once
// The process entry, the launch loop and the runner's start-up and shutdown stages.

#include <cstdint>

namespace bw {
// Handles every pending window event on the main thread; does nothing on another thread.
void Window_PumpMessages();
void Builtins_RegisterAll();
bool Runner_Init();
void Runner_StartUp();
void Runner_EndOfRun();
void Runner_Shutdown();
// The per-launch globals dropped between launches: the run state with its captions, the game
// file path, the cached folder texts and the event context; a full collection runs and the
// object pools are emptied.
void Runner_ResetLaunchGlobals();

// Runs the runner for this process's command line and returns the process exit code.
int Main_RunnerMain(int argc, char** argv);
// True when the last start-up failed (window, graphics or game data).
bool Main_RunnerStartUpFailed();
// The calendar time (seconds) taken right after the game file was read.
int64_t Main_RunnerGameStartTime();

}  // namespace bw

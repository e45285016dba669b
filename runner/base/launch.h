#pragma once
// The launch's quit (the error path's posted quit and the quit the window's pump took), and the
// hook fill every program's entry makes. The process entry, the launch loop and the runner's
// stages are runner/main's (launch_stages.h).

// Value_CheckMainThread and bw::Value_RunnerIsMainThread are the value runtime's.
#include "runner/value/memory/main_thread.h"

namespace bw {
// Asks the launch loop to stop after the current pass (the error path's quit).
void Window_PostQuit();
// True once after Window_PostQuit: the launch loop takes the posted quit (or drops a stale one).
bool Base_WindowTakePostedQuit();

// The launch's quit: set once the window's pump takes a posted quit (the close request, an end
// signal, a fatal error), cleared as the next launch begins.
bool Base_LaunchQuitReceived();
void Base_LaunchSetQuitReceived(bool received);
// Sets runner/main's entries of the value runtime's hook table (error reports, consoles, debug
// records) and of the other upward tables (the rollback frame's steps among them); every
// program's entry (the process, the tests, the fuzzers, the benchmarks) calls it before anything
// runs, which is why it is declared down here.
void Main_RunnerFillRuntimeHooks();
// Empties the built-in variable table and registers its families in their order, the instance
// family then the global family; every program that reads or runs game code calls it, as the
// start-up does, which is why it too is declared down here.
void Main_RunnerRegisterVariables();
}  // namespace bw

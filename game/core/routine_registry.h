#pragma once
// The game's compiled routines as they enter the routine table: each routine file registers its
// routines under their table names before main (see routine.h for the macros that do it), and
// the table filler (game/compiled_routines.cpp) orders them by name, so the table, and with it
// every code number, is the same in every program that links the game.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

namespace bw {
struct CoverageRoutines;
}  // namespace bw

namespace bw::game {

class RoutineRegistration {
 public:
  // `file` is the source file that defines the routine, taken from the registration's own line.
  RoutineRegistration(const char* name, CompiledRoutine routine, const char* file = __builtin_FILE());
  RoutineRegistration(const RoutineRegistration&) = delete;
  RoutineRegistration& operator=(const RoutineRegistration&) = delete;

  const char* Name() const { return name_; }
  CompiledRoutine Routine() const { return routine_; }
  const char* File() const { return file_; }
  RoutineRegistration* Next() const { return next_; }

 private:
  const char* name_;
  CompiledRoutine routine_;
  const char* file_;
  RoutineRegistration* next_;
};

RoutineRegistration* Routines_Head();

// Test runs only ("-coverage", runner/main/coverage.h): while set, every call of a registered
// routine is counted. Unset, a call costs one test of it (the routine macros make it). The
// coverage start sets it.
extern bool g_countRoutineCalls;
// Counts a call of the routine (the registered function, cast to a plain function pointer).
void RoutineUse_CountCall(void (*routine)());
// Every registered routine's line, with its name, defining file and calls counted, and the flag
// above: what the program hands the coverage report. Built at the first call, once every routine
// file has registered its routines.
::bw::CoverageRoutines RoutineUse_Lines();

}  // namespace bw::game

#pragma once
// Coverage for test runs ("-coverage FILE"): which game routines a run called and which objects it
// made instances of, so that a walk through the game can list the code it never reached. While
// the switch is given, the calls of every routine the program registers and the instances made of
// every object are counted (each costs one flag test when it is not); once per launch, when the
// game ends or the played-back input runs out (a driven run's end), one block is appended to FILE:
//
//   # coverage
//   routine<TAB>CALLS<TAB>NAME<TAB>DEFINING_FILE
//   object<TAB>INSTANCES<TAB>NAME<TAB>PARENT          (PARENT "-" for none)
//
// one line for every routine and every named object of the game data, zero counts included, so
// that the blocks of several runs add up. An object's count is of its own instances, not of its
// children's. Once the block is whole, "coverage: written to FILE" is printed on standard output.

#include <cstddef>
#include <cstdint>
#include <string>

namespace bw {

// The program's routines as the counting reaches them, handed down by the program that links the
// game before the runner starts (see Main_CoverageSetRoutines): a line for each routine with its
// table name and defining file, into which the program adds the routine's calls while `*counting`
// is set. The start of the counting clears every line's calls and sets the flag. Without them a
// report lists objects only.
struct CoverageRoutine {
  const char* name = nullptr;
  const char* file = nullptr;
  int64_t calls = 0;
};
struct CoverageRoutines {
  CoverageRoutine* lines = nullptr;
  size_t count = 0;
  bool* counting = nullptr;
};
// The lines are asked for only when a run counts or reports: a run without "-coverage" never
// makes them. `source` (null: none) is called once, at the first start of the counting or report.
using CoverageRoutineSource = CoverageRoutines (*)();
void Main_CoverageSetRoutines(CoverageRoutineSource source);

// Starts the counting of a launch when "-coverage" was given.
void Main_CoverageStart();
// After a step: writes the launch's block once the played-back input has run out.
void Main_CoverageStepDone();
// At the end of the run: writes the launch's block unless it is written, and stops counting.
void Main_CoverageFinish();
// The block as it stands now.
std::string Main_CoverageReport();

}  // namespace bw

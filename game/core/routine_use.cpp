// The calls of each registered routine in a test run that counts them ("-coverage"). The routine
// macros test the flag on every call and count only while it is set, so a normal run pays one
// test of it.

#include <unordered_map>
#include <vector>

#include "game/core/routine_registry.h"
#include "runner/main/coverage.h"

namespace bw::game {

bool g_countRoutineCalls = false;

namespace {
struct Lines {
  std::vector<CoverageRoutine> lines;
  // The line of each routine function.
  std::unordered_map<void (*)(), size_t> byRoutine;
};
Lines& RoutineUseTable() {
  static Lines table = [] {
    Lines t;
    for (RoutineRegistration* r = Routines_Head(); r != nullptr; r = r->Next()) {
      t.byRoutine.emplace(reinterpret_cast<void (*)()>(r->Routine()), t.lines.size());
      t.lines.push_back(CoverageRoutine{r->Name(), r->File(), 0});
    }
    return t;
  }();
  return table;
}
}  // namespace

void RoutineUse_CountCall(void (*routine)()) {
  Lines& t = RoutineUseTable();
  const auto found = t.byRoutine.find(routine);
  if (found != t.byRoutine.end()) ++t.lines[found->second].calls;
}

CoverageRoutines RoutineUse_Lines() {
  Lines& t = RoutineUseTable();
  return CoverageRoutines{t.lines.data(), t.lines.size(), &g_countRoutineCalls};
}

}  // namespace bw::game

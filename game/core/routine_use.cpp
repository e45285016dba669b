// The calls of each registered routine in a test run that counts them ("-coverage"). The routine
// macros test the flag on every call and count only while it is set, so a normal run pays one
// test of it.

#include <unordered_map>

#include "game/core/routine_registry.h"

namespace bw::game {

bool g_countRoutineCalls = false;

namespace routine_use_detail {
// Calls by routine function; a routine never called has no entry.
std::unordered_map<void (*)(), int64_t>& Calls() {
  static std::unordered_map<void (*)(), int64_t> calls;
  return calls;
}
}  // namespace routine_use_detail

void RoutineUse_CountCall(void (*routine)()) { ++routine_use_detail::Calls()[routine]; }

void RoutineUse_Start() {
  routine_use_detail::Calls().clear();
  g_countRoutineCalls = true;
}

void RoutineUse_ForEach(void (*each)(void* user, const char* name, const char* file, int64_t calls), void* user) {
  const auto& calls = routine_use_detail::Calls();
  for (RoutineRegistration* r = Routines_Head(); r != nullptr; r = r->Next()) {
    const auto found = calls.find(reinterpret_cast<void (*)()>(r->Routine()));
    each(user, r->Name(), r->File(), found == calls.end() ? 0 : found->second);
  }
}

}  // namespace bw::game

#pragma once
// How a probe program puts its own event routine in place of one of the game's: the routine
// table is copied, and the entry of the given name is pointed at the probe, which keeps the
// original to call on.

#include <cstring>
#include <vector>

#include "runner/value/heap/compiled_code.h"

namespace bw::test_probe {

using EventRoutine = void (*)(CInstance*, CInstance*);

inline void WrapRoutine(std::vector<CompiledRoutineEntry>& table, const char* name, EventRoutine* original,
                        EventRoutine probe) {
  for (CompiledRoutineEntry& e : table) {
    if (std::strcmp(e.name, name) != 0) continue;
    *original = reinterpret_cast<EventRoutine>(reinterpret_cast<void (*)()>(e.routine));
    e.routine = reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(probe));
  }
}

}  // namespace bw::test_probe

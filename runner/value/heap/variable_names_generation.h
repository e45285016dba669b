#pragma once
// The name tables' generation: a count of the changes to the built-in variable table and the
// variable name tables that could give a name another id. What keeps ids found by name (the read
// ids of lasting texts, the compiled sites) keeps the count beside them and looks again when it
// moved. The tables tell it of their changes; it knows nothing of them.

#include <atomic>
#include <cstdint>

namespace bw {
// Bumped by every change of the tables that could give a kept id another answer. Read on every
// member read by a lasting text's name: a load here, not a call.
inline std::atomic<uint32_t> g_variableNamesGeneration{1};

// Forgets the ids kept above: the built-in table or the name tables changed.
inline void Value_VariableNamesChanged() { g_variableNamesGeneration.fetch_add(1, std::memory_order_relaxed); }
// Counts those changes: an id Variable_FindId found is its answer for as long as this count stays
// the same (names are only added meanwhile, and a found name keeps its id).
inline uint32_t Value_VariableNamesGeneration() { return g_variableNamesGeneration.load(std::memory_order_relaxed); }
}  // namespace bw

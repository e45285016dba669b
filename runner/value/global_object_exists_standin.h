#pragma once
// Stand-in until runner/value answers whether the global object exists when the compiled
// routines are bound: it answers no, so the compiled global count always applies.

namespace bw {
bool GameData_GlobalObjectExists();
}  // namespace bw

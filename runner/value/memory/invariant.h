#pragma once
// BW_ASSERT(condition, what): an invariant the code relies on and does not test for in release
// builds (container bounds, the collector's slots, instance list links, batch sizes, buffer
// positions). Checked builds (Debug, and the sanitizer builds at any build type) stop the
// program at the first broken one, naming it and where it broke. The others (Release,
// RelWithDebInfo, MinSizeRel: NDEBUG without BW_CHECKS) compile the check out: the condition is
// not evaluated, so it must have no effect the program needs; its names stay referenced (in an
// unevaluated operand) so that a value kept only for a check raises no unused warning there.

#if !defined(NDEBUG) || defined(BW_CHECKS)
#define BW_INVARIANTS_CHECKED 1
#define BW_ASSERT(condition, what) \
  ((condition) ? static_cast<void>(0) : ::bw::Value_InvariantBroken(#condition, what, __FILE__, __LINE__))
#else
#define BW_INVARIANTS_CHECKED 0
#define BW_ASSERT(condition, what) static_cast<void>(sizeof(!(condition)))
#endif

namespace bw {

// Writes "invariant broken: <what> (<condition>) at <file>:<line>" to stderr and aborts.
[[noreturn]] void Value_InvariantBroken(const char* condition, const char* what, const char* file, int line);

// True in a build whose BW_ASSERT checks.
constexpr bool kInvariantsChecked = BW_INVARIANTS_CHECKED != 0;

}  // namespace bw

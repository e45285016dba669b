#pragma once
// BW_ASSERT(condition, what): an invariant the code relies on and does not test for in release
// builds (container bounds, the collector's states, instance list links, batch sizes). Checked
// builds (every build but Release and MinSizeRel; the sanitizer build always) stop the program
// at the first broken one, naming it and where it broke; release builds (BW_NO_CHECKS) compile
// the check out, so the condition must have no effect the program needs.

#if !defined(BW_NO_CHECKS)
#define BW_ASSERT(condition, what) \
  ((condition) ? static_cast<void>(0) : ::bw::Invariant_Broken(#condition, what, __FILE__, __LINE__))
#else
#define BW_ASSERT(condition, what) static_cast<void>(0)
#endif

namespace bw {

// Writes "invariant broken: <what> (<condition>) at <file>:<line>" to stderr and aborts.
[[noreturn]] void Invariant_Broken(const char* condition, const char* what, const char* file, int line);

// True in a build whose BW_ASSERT checks.
constexpr bool kInvariantsChecked =
#if !defined(BW_NO_CHECKS)
    true;
#else
    false;
#endif

}  // namespace bw

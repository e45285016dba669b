/*
 * Reports a broken invariant and ends the process.
 */
#include "runner/value/memory/invariant.h"

#include <cstdio>
#include <cstdlib>

namespace bw {

void Value_InvariantBroken(const char* condition, const char* what, const char* file, int line) {
  std::fprintf(stderr, "invariant broken: %s (%s) at %s:%d\n", what, condition, file, line);
  // Abort need not flush open streams, so the message is pushed out first.
  std::fflush(stderr);
  std::abort();
}

}  // namespace bw

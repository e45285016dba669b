/*
 * Flushes both output streams, then leaves by throwing LaunchExit, so callers unwind.
 */
#include "runner/value/process_exit.h"

#include <cstdio>

#include "runner/value/launch_exit.h"

namespace bw {

void Process_Exit(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  throw LaunchExit(code);
}

}  // namespace bw

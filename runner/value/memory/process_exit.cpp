/*
 * Flushes both output streams, then throws LaunchExit so the stack unwinds with destructors run.
 */
#include "runner/value/memory/process_exit.h"

#include <cstdio>

#include "runner/value/memory/launch_exit.h"

namespace bw {

void Value_ProcessExit(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  throw LaunchExit(code);
}

}  // namespace bw

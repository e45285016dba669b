#include "runner/value/memory/main_thread.h"

#include <cstdint>
#include <cstdio>

#include "runner/value/memory/runtime_hooks.h"

namespace bw::value {

constinit thread_local uint32_t t_marker = 0;

// The thread that runs the static initialisers is the process's main thread: it carries the
// marker from the start, so checks made before the start-up sequence are quiet on it.
const bool g_markedAtEntry = [] {
  t_marker = kMainThreadMarker;
  return true;
}();

}  // namespace bw::value

namespace bw {
void Value_MainThreadMark() { value::t_marker = value::kMainThreadMarker; }
}  // namespace bw

void bw::Value_CheckMainThread(const char* operation) {
  if (bw::Value_RunnerIsMainThread()) return;
  char text[4096];
  std::snprintf(text, sizeof text,
                "THREAD SAFETY ERROR, this code can only be executed on the main thread:\n%s\n",
                operation ? operation : "");
  bw::Value_ErrorConsoleWrite(text);
}

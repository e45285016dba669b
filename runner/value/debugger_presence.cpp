/*
 * Defines one atomic flag, initially false, that threads can share without a data race.
 */
#include "runner/value/debugger_presence.h"

namespace bw {
std::atomic<bool> g_debuggerConnected{false};
}  // namespace bw

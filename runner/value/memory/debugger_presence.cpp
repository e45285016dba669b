/*
 * Defines the one flag its readers share, false until first written.
 */
#include "runner/value/memory/debugger_presence.h"

namespace bw {
std::atomic<bool> g_debuggerConnected{false};
}  // namespace bw

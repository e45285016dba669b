#pragma once
// Whether the IDE's debugger link is connected. The link (runner/debug) writes it as the
// connection comes and goes; the consoles, the error form and the modal dialogs on the floors
// below it read it to hand the IDE their text, their error or their wait. Any thread may read it.

#include <atomic>

namespace bw {
extern std::atomic<bool> g_debuggerConnected;
}  // namespace bw

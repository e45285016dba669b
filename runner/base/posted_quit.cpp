// The quit a caller posts for the launch loop (launch.h): the error path, on every floor, may post
// it; the launch loop takes it once the current pass is over. And the quit the launch received,
// which a wait on any floor (the debugger's pause) ends on.
#include "runner/base/launch.h"

namespace bw {
namespace {
bool g_posted = false;
bool g_received = false;
}  // namespace
bool Base_LaunchQuitReceived() { return g_received; }
void Base_LaunchSetQuitReceived(bool received) { g_received = received; }
}  // namespace bw

void bw::Window_PostQuit() { bw::g_posted = true; }

bool bw::Base_WindowTakePostedQuit() {
  const bool posted = bw::g_posted;
  bw::g_posted = false;
  return posted;
}

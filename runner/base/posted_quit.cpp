// The quit a caller posts for the launch loop (launch.h): the error path, on every floor, may post
// it; the launch loop takes it once the current pass is over. And the quit the launch received,
// which a wait on any floor (the debugger's pause) ends on.
#include "runner/base/launch.h"

namespace bw::posted_quit_detail {
bool g_posted = false;
bool g_received = false;
}  // namespace bw::posted_quit_detail

namespace bw {
bool Launch_QuitReceived() { return posted_quit_detail::g_received; }
void Launch_SetQuitReceived(bool received) { posted_quit_detail::g_received = received; }
}  // namespace bw

void Window_PostQuit() { bw::posted_quit_detail::g_posted = true; }

bool bw::Window_TakePostedQuit() {
  const bool posted = bw::posted_quit_detail::g_posted;
  bw::posted_quit_detail::g_posted = false;
  return posted;
}

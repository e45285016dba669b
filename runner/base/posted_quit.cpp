// The quit a caller posts for the launch loop (launch.h): the error path, on every floor, may post
// it; the launch loop takes it once the current pass is over.
#include "runner/base/launch.h"

namespace bw::posted_quit_detail {
bool g_posted = false;
}  // namespace bw::posted_quit_detail

void Window_PostQuit() { bw::posted_quit_detail::g_posted = true; }

bool Window_TakePostedQuit() {
  const bool posted = bw::posted_quit_detail::g_posted;
  bw::posted_quit_detail::g_posted = false;
  return posted;
}

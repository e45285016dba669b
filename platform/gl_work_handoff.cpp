// Primitives counted since the device last was told to start on what it holds.
#include "platform/gl_work_handoff.h"

#include <epoxy/gl.h>

namespace bw::gl_work_handoff_detail {

// A share of a frame: large enough that a start costs the device little beside the work it
// hands over, small enough that a frame of many primitives is handed over in several shares.
int64_t g_share = 8192;
int64_t g_pending = 0;
int64_t g_starts = 0;

}  // namespace bw::gl_work_handoff_detail

namespace bw {

void GlWorkHandoff_Drawn(int64_t primitives) {
  namespace d = gl_work_handoff_detail;
  if (d::g_share <= 0 || primitives <= 0) return;
  d::g_pending += primitives;
  if (d::g_pending < d::g_share) return;
  d::g_pending = 0;
  ++d::g_starts;
  glFlush();
}

int64_t& GlWorkHandoff_Share() { return gl_work_handoff_detail::g_share; }
int64_t GlWorkHandoff_Starts() { return gl_work_handoff_detail::g_starts; }

}  // namespace bw

// Primitives counted since the device last was told to start on what it holds.
#include "platform/gl_work_handoff.h"

#include <epoxy/gl.h>

namespace bw {
namespace {

// A share of a frame: large enough that a start costs the device little beside the work it
// hands over, small enough that a frame of many primitives is handed over in several shares.
int64_t g_glWorkHandoffShare = 8192;
int64_t g_pending = 0;
int64_t g_starts = 0;

}  // namespace

void GlWorkHandoff_Drawn(int64_t primitives) {
  if (g_glWorkHandoffShare <= 0 || primitives <= 0) return;
  g_pending += primitives;
  if (g_pending >= g_glWorkHandoffShare) GlWorkHandoff_StartNow();
}

void GlWorkHandoff_StartNow() {
  g_pending = 0;
  ++g_starts;
  glFlush();
}

int64_t& GlWorkHandoff_Share() { return g_glWorkHandoffShare; }
int64_t GlWorkHandoff_Starts() { return g_starts; }

}  // namespace bw

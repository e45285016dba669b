/*
 * Keeps the process-wide switches and tallies that decide whether drawing aimed at the frame is
 * dropped. Dropping needs the frame bound together with either the mode or the unshown flag. The
 * tallies record what callers report and change no decision.
 */
#include "platform/gl_no_raster.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bw {

namespace {

struct State {
  bool known = false;
  bool enabled = false;
  bool frameBound = true;  // the back buffer is bound until a device says otherwise
  bool frameUnshown = false;
  GlNoRasterCounts counts;
};
State& S() {
  static State s;
  return s;
}

}  // namespace

bool GlNoRaster_Enabled() {
  State& s = S();
  if (!s.known) {
    const char* value = std::getenv("BW_NO_RASTER");
    // Unset, empty and exactly "0" leave the mode off; any other text turns it on, so "false" or
    // "00" does too.
    s.enabled = value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
    s.known = true;
  }
  return s.enabled;
}

void GlNoRaster_SetEnabled(bool enabled) {
  // Marking the mode known keeps a later first query from replacing this choice with the
  // environment's.
  S().known = true;
  S().enabled = enabled;
}

void GlNoRaster_SetFrameBound(bool frame) { S().frameBound = frame; }

void GlNoRaster_SetFrameUnshown(bool unshown) { S().frameUnshown = unshown; }

bool GlNoRaster_FrameUnshown() { return S().frameUnshown; }

bool GlNoRaster_FrameUndrawn() { return S().frameUnshown || GlNoRaster_Enabled(); }

bool GlNoRaster_Dropping() { return S().frameBound && GlNoRaster_FrameUndrawn(); }

GlNoRasterCounts GlNoRaster_Counts() { return S().counts; }

void GlNoRaster_CountDraw() { ++S().counts.draws; }
void GlNoRaster_CountClear() { ++S().counts.clears; }
void GlNoRaster_CountPresent() { ++S().counts.presents; }

bool GlNoRaster_RefuseRead(const char* what) {
  ++S().counts.refusedReads;
  if (GlNoRaster_Enabled())
    std::fprintf(stderr, "pixel read-back refused: %s is not drawn in this run (BW_NO_RASTER is set)\n", what);
  else
    std::fprintf(stderr, "pixel read-back refused: %s is not drawn in this frame (the display is made anew before it is shown)\n", what);
  std::fflush(stderr);
  return false;
}

}  // namespace bw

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
    s.enabled = value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
    s.known = true;
  }
  return s.enabled;
}

void GlNoRaster_SetEnabled(bool enabled) {
  S().known = true;
  S().enabled = enabled;
}

void GlNoRaster_SetFrameBound(bool frame) { S().frameBound = frame; }

bool GlNoRaster_Dropping() { return S().frameBound && GlNoRaster_Enabled(); }

GlNoRasterCounts GlNoRaster_Counts() { return S().counts; }

void GlNoRaster_CountDraw() { ++S().counts.draws; }
void GlNoRaster_CountClear() { ++S().counts.clears; }
void GlNoRaster_CountPresent() { ++S().counts.presents; }

bool GlNoRaster_RefuseRead(const char* what) {
  ++S().counts.refusedReads;
  std::fprintf(stderr, "pixel read-back refused: %s is not drawn in this run (BW_NO_RASTER is set)\n", what);
  std::fflush(stderr);
  return false;
}

}  // namespace bw

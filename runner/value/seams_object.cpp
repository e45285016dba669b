// Minimal definitions of neighbours' routines until their owners' versions arrive (see the
// header: each entry names its owning branch). Each entry is deleted when the real one lands.
#include "runner/value/seams_object.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "runner/value/gc.h"
#include "runner/value/property_map.h"

namespace bw::seams_object_detail {

void Unavailable(const char* what) {
  std::fprintf(stderr, "%s is not available in this build\n", what);
  std::abort();
}

}  // namespace bw::seams_object_detail

bool bw::Runner_IsGameRunning() { return true; }
int bw::Runner_CollectorAuxiliaryRoots(VxObjectBase**) { return 0; }
double bw::Runner_GameSpeedFPS() { return 60.0; }
bool bw::Runner_IsHeadless() { return false; }

void bw::ErrorConsole_Print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

// branch code

// Minimal definitions of neighbours' routines until their owners' versions arrive (see the
// header: each entry names its owning branch). Each entry is deleted when the real one lands.
#include "runner/value/seams_object.h"

#include <cstdarg>
#include <cstdio>


int bw::Runner_CollectorAuxiliaryRoots(VxObjectBase**) { return 0; }

void bw::ErrorConsole_Print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

// The skeleton load errors (skeleton_load_errors.h): a count and the last text, process-wide and
// main thread only; start-up reads them once every sprite is loaded.
#include "runner/sprite/skeleton_load_errors.h"

#include <cstdio>
#include <string>

#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {
int32_t g_count = 0;
std::string g_last;
constexpr const char* kRule =
    "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n";
}  // namespace
}  // namespace bw

void bw::Skeleton_ReportLoadError(const char* spriteName) {
  char text[1024];
  std::snprintf(text, sizeof text, "Spine Error Detected: %s - %s\n",
                spriteName != nullptr ? spriteName : "", bw::g_last.c_str());
  bw::g_last = text;
  ++bw::g_count;
  bw::MainConsole_Printf("%s", bw::kRule);
  bw::MainConsole_Printf("%s", bw::kRule);
  bw::MainConsole_Printf("%s", text);
  bw::MainConsole_Printf("%s", bw::kRule);
  bw::MainConsole_Printf("%s", bw::kRule);
}

void bw::Skeleton_SetLastError(const char* text) {
  bw::g_last = text != nullptr ? text : "";
}
int32_t bw::Skeleton_LoadErrorCount() { return bw::g_count; }
const char* bw::Skeleton_LastLoadError() { return bw::g_last.c_str(); }

namespace bw {
void Skeleton_ResetLoadErrors() {
  g_count = 0;
  g_last.clear();
}
}  // namespace bw

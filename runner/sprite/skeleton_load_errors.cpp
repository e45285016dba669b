// The skeleton load errors (skeleton_load_errors.h): a count and the last text, process-wide and
// main thread only; start-up reads them once every sprite is loaded.
#include "runner/sprite/skeleton_load_errors.h"

#include <cstdio>
#include <string>

#include "runner/value/memory/runtime_hooks.h"

namespace bw::skeleton_load_errors_detail {
int32_t g_count = 0;
std::string g_last;
constexpr const char* kRule =
    "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n";
}  // namespace bw::skeleton_load_errors_detail

void bw::Skeleton_ReportLoadError(const char* spriteName) {
  namespace d = bw::skeleton_load_errors_detail;
  char text[1024];
  std::snprintf(text, sizeof text, "Spine Error Detected: %s - %s\n",
                spriteName != nullptr ? spriteName : "", d::g_last.c_str());
  d::g_last = text;
  ++d::g_count;
  bw::MainConsole_Printf("%s", d::kRule);
  bw::MainConsole_Printf("%s", d::kRule);
  bw::MainConsole_Printf("%s", text);
  bw::MainConsole_Printf("%s", d::kRule);
  bw::MainConsole_Printf("%s", d::kRule);
}

void bw::Skeleton_SetLastError(const char* text) {
  bw::skeleton_load_errors_detail::g_last = text != nullptr ? text : "";
}
int32_t bw::Skeleton_LoadErrorCount() { return bw::skeleton_load_errors_detail::g_count; }
const char* bw::Skeleton_LastLoadError() { return bw::skeleton_load_errors_detail::g_last.c_str(); }

namespace bw {
void Skeleton_ResetLoadErrors() {
  skeleton_load_errors_detail::g_count = 0;
  skeleton_load_errors_detail::g_last.clear();
}
}  // namespace bw

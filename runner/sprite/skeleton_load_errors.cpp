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

void bw::Sprite_SkeletonReportLoadError(const char* spriteName) {
  char text[1024];
  std::snprintf(text, sizeof text, "Spine Error Detected: %s - %s\n",
                spriteName != nullptr ? spriteName : "", bw::g_last.c_str());
  bw::g_last = text;
  ++bw::g_count;
  Value_MainConsolePrintf("%s", bw::kRule);
  Value_MainConsolePrintf("%s", bw::kRule);
  Value_MainConsolePrintf("%s", text);
  Value_MainConsolePrintf("%s", bw::kRule);
  Value_MainConsolePrintf("%s", bw::kRule);
}

void bw::Sprite_SkeletonSetLastError(const char* text) {
  bw::g_last = text != nullptr ? text : "";
}
int32_t bw::Sprite_SkeletonLoadErrorCount() { return bw::g_count; }
const char* bw::Sprite_SkeletonLastLoadError() { return bw::g_last.c_str(); }

namespace bw {
void Sprite_SkeletonResetLoadErrors() {
  g_count = 0;
  g_last.clear();
}
}  // namespace bw

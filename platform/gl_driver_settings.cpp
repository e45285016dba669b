#include "platform/gl_driver_settings.h"

#include <cstdlib>
#include <string>

namespace bw::host {

namespace {

struct Setting {
  const char* name;
  const char* value;
};

// The software rasteriser's code-generation switches: "nopt" skips its compiler's optimising
// passes. Its worker count: none, so it rasterises on the thread that draws (see the header).
constexpr Setting kSettings[] = {
    {"GALLIVM_PERF", "nopt"},
    {"LP_NUM_THREADS", "0"},
};

bool g_chosen = false;   // GlDriver_ChooseSettings ran
std::string g_names;     // what it wrote, space-separated

}  // namespace

void GlDriver_ChooseSettings() {
  if (g_chosen) return;
  g_chosen = true;
  for (const Setting& s : kSettings) {
    if (std::getenv(s.name) != nullptr || setenv(s.name, s.value, 0) != 0) continue;
    if (!g_names.empty()) g_names += ' ';
    g_names += s.name;
  }
}

const char* GlDriver_ChosenSettings() { return g_names.c_str(); }

void GlDriver_ResetChosenSettings() {
  for (const Setting& s : kSettings)
    if ((' ' + g_names + ' ').find(std::string(" ") + s.name + ' ') != std::string::npos) unsetenv(s.name);
  g_chosen = false;
  g_names.clear();
}

}  // namespace bw::host

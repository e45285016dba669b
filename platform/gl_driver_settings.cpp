#include "platform/gl_driver_settings.h"

#include <cstdlib>
#include <string>

namespace bw::host {

namespace {

// The software rasteriser's code-generation switches: "nopt" skips its compiler's optimising passes.
constexpr const char kCodeGeneration[] = "GALLIVM_PERF";

bool g_chosen = false;   // GlDriver_ChooseSettings ran
std::string g_names;     // what it wrote

}  // namespace

void GlDriver_ChooseSettings() {
  if (g_chosen) return;
  g_chosen = true;
  if (std::getenv(kCodeGeneration) != nullptr) return;
  if (setenv(kCodeGeneration, "nopt", 0) == 0) g_names = kCodeGeneration;
}

const char* GlDriver_ChosenSettings() { return g_names.c_str(); }

void GlDriver_ResetChosenSettings() {
  if (!g_names.empty()) unsetenv(kCodeGeneration);
  g_chosen = false;
  g_names.clear();
}

}  // namespace bw::host

#include "platform/gl_driver_settings.h"

#include <cstdlib>
#include <string>

namespace bw::host {

namespace {

// The software rasteriser's code-generation switches: "nopt" skips its compiler's optimising passes.
constexpr const char kCodeGeneration[] = "GALLIVM_PERF";

struct Chosen {
  bool done = false;
  std::string names;
};

Chosen& State() {
  static Chosen chosen;
  return chosen;
}

}  // namespace

void GlDriver_ChooseSettings() {
  Chosen& chosen = State();
  if (chosen.done) return;
  chosen.done = true;
  if (std::getenv(kCodeGeneration) != nullptr) return;
  if (setenv(kCodeGeneration, "nopt", 0) == 0) chosen.names = kCodeGeneration;
}

const char* GlDriver_ChosenSettings() { return State().names.c_str(); }

void GlDriver_ResetChosenSettings() {
  Chosen& chosen = State();
  if (!chosen.names.empty()) unsetenv(kCodeGeneration);
  chosen = Chosen{};
}

}  // namespace bw::host

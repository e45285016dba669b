/*
 * Decides whether the debug overlay takes keyboard and mouse input, and passes typed characters on
 * to it. The capture flags and the hooks are single shared objects, built on first use and changed
 * through the references returned here.
 */
#include "runner/input/overlay_capture.h"

#include "runner/base/debug_flags.h"

namespace bw {
OverlayCapture& Input_OverlayCapture() {
  static OverlayCapture capture;
  return capture;
}

OverlayCaptureHooks& Input_OverlayCaptureHooks() {
  static OverlayCaptureHooks hooks;
  return hooks;
}
}  // namespace bw

namespace bw {
namespace {
bool OverlayOpen() { return (Base_DebugFlags() & kDebugOverlayOpen) != 0; }
}  // namespace
}  // namespace bw

// The capture flag counts only while the overlay is open, so a flag left set after closing has no
// effect.
bool bw::Input_OverlayWantsKeyboard() { return bw::OverlayOpen() && bw::Input_OverlayCapture().keyboard; }

bool bw::Input_OverlayWantsMouse() { return bw::OverlayOpen() && bw::Input_OverlayCapture().mouse; }

void bw::Input_OverlayAddInputCharacter(uint32_t character) {
  const bw::OverlayCaptureHooks& h = bw::Input_OverlayCaptureHooks();
  // Without a hook the character is dropped; whether the overlay is open is not checked here.
  if (h.addCharacter != nullptr) h.addCharacter(character);
}

#include "runner/input/overlay_capture.h"

#include "runner/base/debug_flags.h"

namespace bw {
OverlayCapture& Overlay_Capture() {
  static OverlayCapture capture;
  return capture;
}

OverlayCaptureHooks& Overlay_CaptureHooks() {
  static OverlayCaptureHooks hooks;
  return hooks;
}
}  // namespace bw

namespace bw {
namespace {
bool OverlayOpen() { return (DebugFlags() & kDebugOverlayOpen) != 0; }
}  // namespace
}  // namespace bw

bool bw::Overlay_WantsKeyboard() { return bw::OverlayOpen() && Overlay_Capture().keyboard; }

bool bw::Overlay_WantsMouse() { return bw::OverlayOpen() && Overlay_Capture().mouse; }

void bw::Overlay_AddInputCharacter(uint32_t character) {
  const bw::OverlayCaptureHooks& h = bw::Overlay_CaptureHooks();
  if (h.addCharacter != nullptr) h.addCharacter(character);
}

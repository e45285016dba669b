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

namespace bw::overlay_capture_detail {
bool OverlayOpen() { return (DebugFlags() & kDebugOverlayOpen) != 0; }
}  // namespace bw::overlay_capture_detail

bool bw::Overlay_WantsKeyboard() { return overlay_capture_detail::OverlayOpen() && Overlay_Capture().keyboard; }

bool bw::Overlay_WantsMouse() { return overlay_capture_detail::OverlayOpen() && Overlay_Capture().mouse; }

void bw::Overlay_AddInputCharacter(uint32_t character) {
  const bw::OverlayCaptureHooks& h = bw::Overlay_CaptureHooks();
  if (h.addCharacter != nullptr) h.addCharacter(character);
}

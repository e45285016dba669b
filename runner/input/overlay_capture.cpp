#include "runner/input/overlay_capture.h"

namespace bw {
OverlayCaptureHooks& Overlay_CaptureHooks() {
  static OverlayCaptureHooks hooks;
  return hooks;
}
}  // namespace bw

bool bw::Overlay_WantsKeyboard() {
  const bw::OverlayCaptureHooks& h = bw::Overlay_CaptureHooks();
  return h.wantsKeyboard != nullptr && h.wantsKeyboard();
}

bool bw::Overlay_WantsMouse() {
  const bw::OverlayCaptureHooks& h = bw::Overlay_CaptureHooks();
  return h.wantsMouse != nullptr && h.wantsMouse();
}

void bw::Overlay_AddInputCharacter(uint32_t character) {
  const bw::OverlayCaptureHooks& h = bw::Overlay_CaptureHooks();
  if (h.addCharacter != nullptr) h.addCharacter(character);
}

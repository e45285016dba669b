#include "runner/input/overlay_capture.h"

namespace bw {
OverlayCaptureHooks& Overlay_CaptureHooks() {
  static OverlayCaptureHooks hooks;
  return hooks;
}
}  // namespace bw

bool Overlay_WantsKeyboard() {
  const bw::OverlayCaptureHooks& h = bw::Overlay_CaptureHooks();
  return h.wantsKeyboard != nullptr && h.wantsKeyboard();
}

bool Overlay_WantsMouse() {
  const bw::OverlayCaptureHooks& h = bw::Overlay_CaptureHooks();
  return h.wantsMouse != nullptr && h.wantsMouse();
}

void Overlay_AddInputCharacter(uint32_t character) {
  const bw::OverlayCaptureHooks& h = bw::Overlay_CaptureHooks();
  if (h.addCharacter != nullptr) h.addCharacter(character);
}

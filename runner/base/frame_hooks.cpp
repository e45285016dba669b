#include "runner/base/frame_hooks.h"

namespace bw {

// The table lives on the floor that declares it, so the floors below the main loop link without
// it; the subsystems above fill their entries when they start.
FrameHooks& Frame_Hooks() {
  static FrameHooks hooks;
  return hooks;
}

}  // namespace bw

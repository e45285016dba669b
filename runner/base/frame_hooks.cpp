#include "runner/base/frame_hooks.h"

namespace bw {

// The table lives on the floor that declares it, so the floors below the main loop link without
// it; runner/main fills its entry at start-up.
FrameHooks& Base_FrameHooks() {
  static FrameHooks hooks;
  return hooks;
}

}  // namespace bw

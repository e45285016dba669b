#include "runner/base/frame_timing.h"

namespace bw {

FrameTiming& Frame_Timing() {
  static FrameTiming timing;
  return timing;
}

int64_t Frame_MicrosSinceLastPass() {
  const FrameTiming& t = Frame_Timing();
  return t.frameStart - t.previousStart;
}

}  // namespace bw

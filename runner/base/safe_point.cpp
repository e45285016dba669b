#include "runner/base/frame_hooks.h"

namespace bw::safe_point_detail {
inline void Call(FrameHook hook) {
  if (hook != nullptr) hook();
}
}  // namespace bw::safe_point_detail

void Room_ProcessPendingLists() {
  using bw::safe_point_detail::Call;
  const bw::FrameHooks& h = bw::Frame_Hooks();
  Call(h.applyActivationChanges);
  Call(h.commitObjectChanges);
  Call(h.applyDepthChanges);
  Call(h.applyParticleDepths);
  Call(h.audioDeferredWork);
  // Instances destroyed during the phase leave the room's lists before the next one runs.
  Call(h.purgeDestroyed);
}

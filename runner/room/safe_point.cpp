#include "runner/room/safe_point.h"

#include "runner/audio/engine/audio_guard.h"
#include "runner/audio/engine/audio_interface.h"
#include "runner/base/frame_state.h"
#include "runner/base/room.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/instance/object_changes.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/layers/layer_instances.h"

namespace bw {

void Room_PurgeDestroyed() {
  if (g_currentRoom != nullptr) Instance_RoomPurgeDestroyedInstances(g_currentRoom, false);
}


void Room_ProcessPendingLists() {
  if (bw::g_currentRoom != nullptr && !bw::g_pendingLists.activation.empty())
    bw::Room_ApplyActivationChanges(bw::g_currentRoom);
  bw::g_pendingLists.activation.clear();
  bw::Instance_CommitObjectChanges();
  bw::Layers_RoomLayersApplyDepthChanges();
  bw::Draw_PartSystemsApplyPendingDepths();
  // The audio's deferred work runs only while the audio runs (none with audio off).
  if (bw::Audio_IsInitialised()) bw::Audio_SubTick();
  // Instances destroyed during the phase leave the room's lists before the next one runs.
  bw::Room_PurgeDestroyed();
}
}  // namespace bw

#include "runner/room/camera_room_start.h"

#include "runner/base/instance.h"
#include "runner/graphics/camera_registry.h"
#include "runner/instance/object_table.h"

namespace bw {

void CameraRegistry::RoomStart() {
  // The runner's internal object at (0, 0), id 0, in no room list.
  if (ScriptInstance() == nullptr) SetScriptInstance(new CInstance(0, 0, 0, Instance_ObjectTableInternalIndex(), false));
  RefreshViewCameras();
}

}  // namespace bw

// The follow step: once per frame a camera runs its update script or moves its view rectangle
// after the instance it follows, keeping the instance inside its borders, the view inside the
// room and each move within the camera's speeds.

#include <algorithm>
#include <cmath>

#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/base/room.h"
#include "runner/graphics/view_camera.h"

namespace bw {
namespace {

constexpr uint32_t kGone = INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_DESTROY_DEFERRED;

bool Live(const CInstance* inst) { return inst != nullptr && (inst->instanceFlags & kGone) == 0; }

// Below 100000 an object index: its first live instance, its descendants' included; else an
// instance id.
CInstance* FindTarget(int32_t target) {
  if (target >= 100000) {
    CInstance* inst = Instance_FindById(target);
    return Live(inst) ? inst : nullptr;
  }
  ObjectAsset* object = ObjectTable_Find(target);
  if (object == nullptr) return nullptr;
  for (CInstance* inst : object->instancesWithChildren)
    if (Live(inst)) return inst;
  return nullptr;
}

// The new corner along one axis: the view centred on the instance when the borders leave no
// band, else moved just enough to keep the instance the border's distance from either edge.
float Follow(float at, float size, float border, float position) {
  if (size <= 2 * border) return position - size * 0.5f;
  if (at > position - border) return position - border;
  if (position + border > at + size) return position + border - size;
  return at;
}

// The right and bottom edges win: a view larger than the room ends up at a negative corner.
float KeepInRoom(float corner, float size, int32_t roomSize, bool haveRoom) {
  corner = std::max(0.0f, corner);
  if (haveRoom && corner + size > static_cast<float>(roomSize)) corner = roomSize - size;
  return corner;
}

float LimitSpeed(float from, float to, float speed) {
  if (speed < 0) return to;
  if (from - to > speed) return from - speed;
  if (to - from > speed) return from + speed;
  return to;
}

}  // namespace

void ViewCamera::Update() {
  if (!CallScript(updateScript) && target >= 0) {
    if (CInstance* inst = FindTarget(target)) {
      if (inst->HasFlag(INSTANCE_BBOX_DIRTY)) Instance_ComputeBoundingBox(inst, true);
      const float ix = std::floor(inst->x), iy = std::floor(inst->y);
      float nx = Follow(viewX, viewW, borderX, ix);
      float ny = Follow(viewY, viewH, borderY, iy);
      const CRoom* room = g_currentRoom;
      nx = KeepInRoom(nx, viewW, room != nullptr ? room->width : 0, room != nullptr);
      ny = KeepInRoom(ny, viewH, room != nullptr ? room->height : 0, room != nullptr);
      nx = LimitSpeed(viewX, nx, speedX);
      ny = LimitSpeed(viewY, ny, speedY);
      viewX = nx;
      viewY = ny;
      RebuildFromRect();
      return;
    }
  }
  if (dirty) RebuildFromRect();
}

}  // namespace bw

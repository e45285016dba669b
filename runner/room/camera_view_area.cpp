#include "runner/room/camera_view_area.h"

#include <cmath>
#include <cstdint>

#include "runner/graphics/view_area.h"
#include "runner/graphics/camera_registry.h"
#include "runner/base/room_draw_state.h"
#include "runner/graphics/view_camera.h"
#include "runner/value/heap/value_compare.h"

namespace bw {
namespace {

constexpr int32_t kCacheEntries = 16;

// A 2D area already built: its camera's matrices, rectangle and angle, and the frame it was
// last used in (-1: empty).
struct CacheEntry {
  ViewCamera transforms;
  int32_t stamp = -1;
};
CacheEntry g_cache[kCacheEntries];

bool Near(float a, float b) { return std::fabs(static_cast<double>(a) - b) <= MathEpsilon; }

CacheEntry* Find(float x, float y, float w, float h, float angle) {
  for (CacheEntry& e : g_cache) {
    const ViewCamera& c = e.transforms;
    if (e.stamp != -1 && Near(c.viewH, h) && Near(c.viewW, w) && Near(c.viewX, x) &&
        Near(c.viewY, y) && Near(c.angle, angle))
      return &e;
  }
  return nullptr;
}

// The first empty entry, else the one used longest ago (the first of equals).
CacheEntry* Victim() {
  CacheEntry* oldest = &g_cache[0];
  for (CacheEntry& e : g_cache) {
    if (e.stamp == -1) return &e;
    if (e.stamp < oldest->stamp) oldest = &e;
  }
  return oldest;
}

void SetArea(ViewCamera* camera, float x, float y, float w, float h, float angle) {
  camera->viewX = x, camera->viewY = y, camera->viewW = w, camera->viewH = h;
  camera->angle = angle;
}

}  // namespace

void Camera_SetViewArea(float x, float y, float w, float h, float angle, ViewCamera* camera) {
  if (camera == nullptr) return;
  if (!camera->is2D) {
    SetArea(camera, x, y, w, h, angle);
    camera->BuildPerspective(x + w / 2, y + h / 2);
    camera->Apply();
    // Applying it made the whole room the culling area; the recorded view area is still the
    // area the camera was pointed at.
    Graphics_RecordViewArea(x, y, w, h, angle);
    return;
  }
  if (CacheEntry* hit = Find(x, y, w, h, angle)) {
    hit->stamp = Base_DrawFrameCounter();
    camera->CopyTransformsFrom(hit->transforms);
    camera->Apply();
    return;
  }
  SetArea(camera, x, y, w, h, angle);
  camera->BuildOrtho(x + w / 2, y + h / 2);
  camera->Apply();
  CacheEntry* entry = Victim();
  entry->transforms.CopyTransformsFrom(*camera);
  entry->stamp = Base_DrawFrameCounter();
}

ViewCamera* Camera_SetDefaultViewArea(float x, float y, float w, float h, float angle) {
  ViewCamera* before = CameraRegistry::GetActiveCamera();
  ViewCamera* camera = CameraRegistry::GetCamera(DefaultCameraId);
  if (camera == nullptr) camera = CameraRegistry::GetFallbackCamera();
  Camera_SetViewArea(x, y, w, h, angle, camera);
  CameraRegistry::SetActiveCamera(camera != nullptr ? camera->id : -1);
  return before;
}

int32_t Camera_CreateDefault() {
  Room_CameraAreaCacheClear();
  ViewCamera* camera = CameraRegistry::CreateCamera();
  DefaultCameraId = camera != nullptr ? camera->id : -1;
  return DefaultCameraId;
}

void Room_CameraStartActive() {
  if (ViewCamera* camera = CameraRegistry::GetActiveCamera()) {
    camera->CallBeginScript();
    camera->Apply();
  }
}

void Room_CameraAreaCacheClear() {
  for (CacheEntry& e : g_cache) e.stamp = -1;
}

}  // namespace bw

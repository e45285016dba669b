#pragma once
// Test support: a camera over a view rectangle and angle, its matrices left to be rebuilt.

#include <cstdint>

#include "runner/graphics/camera_registry.h"
#include "runner/graphics/view_camera.h"

namespace bw {

inline int32_t TestCamera_Make(float x, float y, float w, float h, float angle) {
  ViewCamera* c = CameraRegistry::CreateCamera();
  c->viewX = x;
  c->viewY = y;
  c->viewW = w;
  c->viewH = h;
  c->angle = angle;
  c->dirty = true;
  return c->id;
}

}  // namespace bw

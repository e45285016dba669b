#pragma once
// Test support: a camera over a view rectangle and angle, its matrices left to be rebuilt; a
// room view record as the game data file holds it.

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

// A view record of a room (room_record.h: 56 bytes of whole numbers), for the view cameras the
// registry makes from the file's records; it must outlive the cameras made from it. The default
// is a room reset's view: 640 x 480, borders of 32, speeds of -1, no object followed.
struct TestViewRecord {
  int32_t visible = 0, x = 0, y = 0, w = 640, h = 480, xport = 0, yport = 0, wport = 640,
          hport = 480, hborder = 32, vborder = 32, hspeed = -1, vspeed = -1, object = -1;
  const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this); }
};
static_assert(sizeof(TestViewRecord) == 56, "a view record is 56 bytes");

}  // namespace bw

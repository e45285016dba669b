// Motion with respect to what the instance touches: bouncing, moving to contact, moving out of
// contact, heading towards a point and snapping to a grid. The solid variants test with
// Instance_PlaceFree, the all variants with Instance_PlaceEmpty against every instance.

#include "runner/instance/contact_motion.h"

#include <cmath>

#include "runner/base/instance.h"
#include "runner/instance/instance_motion.h"
#include "runner/instance/instance_placement.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

bool ContactMotionRequireInstance(const CInstance* self) {
  if (self->objectKind == OBJECT_KIND_INSTANCE) return true;
  Runtime_ReportError("current self is not an instance");
  return false;
}

// The target -3 stands for every instance, so the all variant is also stopped by instances that
// are not solid.
bool ContactMotionFree(CInstance* self, float x, float y, bool all) {
  return all ? bw::Instance_PlaceEmpty(self, x, y, -3) : bw::Instance_PlaceFree(self, x, y);
}

// A limit of zero or less means 1000 steps. Others are rounded to whole steps, with ties to even
// in the default rounding mode: 2.5 gives 2, and 0.4 gives 0, which moves nothing.
int32_t StepCount(float maxDistance) {
  return maxDistance <= 0.0f ? 1000 : static_cast<int32_t>(std::nearbyint(maxDistance));
}

}  // namespace
}  // namespace bw

void bw::Instance_MoveBounce(CInstance* self, bool advanced, bool all) {
  if (!bw::ContactMotionRequireInstance(self)) return;
  bool blocked = false;
  // Already in contact: step back to the previous position and probe from there. Setting blocked
  // also makes the advanced variant turn even if both neighbouring angles are free.
  if (!bw::ContactMotionFree(self, self->x, self->y, all)) {
    bw::Instance_SetPosition(self, self->xprevious, self->yprevious);
    blocked = true;
  }
  const float X = self->x, Y = self->y;
  if (!advanced) {
    // All three probes are taken before any speed changes, because each reads the current hspeed
    // or vspeed. If both single-axis moves are free but the diagonal is not, a corner is ahead and
    // both components reverse.
    const bool g = bw::ContactMotionFree(self, X + self->hspeed, Y, all);
    const bool f = bw::ContactMotionFree(self, X, Y + self->vspeed, all);
    const bool h = bw::ContactMotionFree(self, X + self->hspeed, Y + self->vspeed, all);
    if (!g) {
      bw::Instance_SetHSpeed(self, -self->hspeed);
      if (!f) bw::Instance_SetVSpeed(self, -self->vspeed);
    } else if (f) {
      if (!h) {
        bw::Instance_SetHSpeed(self, -self->hspeed);
        bw::Instance_SetVSpeed(self, -self->vspeed);
      }
    } else {
      bw::Instance_SetVSpeed(self, -self->vspeed);
    }
    return;
  }
  // The direction is rounded to a multiple of ten, then searched in ten-degree steps on each side
  // for the first free angle. With base 0 and free angles -90 and 90 the result is -90 + 90 + 180
  // - 0 = 180, straight back. If no angle is free, the two ends cancel out and the result is base
  // + 180.
  const float base = std::nearbyint(self->direction / 10.0f) * 10.0f;
  auto freeAt = [&](float angle) {
    const float r = bw::Instance_DegToRad(angle);
    return bw::ContactMotionFree(self, X + self->speed * std::cos(r), Y - self->speed * std::sin(r), all);
  };
  float a1 = base;
  for (int k = 1; k <= 35; ++k) {
    a1 = base - 10.0f * k;
    if (freeAt(a1)) break;
    blocked = true;
  }
  float a2 = base;
  for (int k = 1; k <= 35; ++k) {
    a2 = base + 10.0f * k;
    if (freeAt(a2)) {
      // Nothing was in the way on either side, so the exact direction is kept. Without this return
      // a direction of 33 would become 20 + 40 + 180 - 30 = 210.
      if (k == 1 && !blocked) return;
      break;
    }
    blocked = true;
  }
  bw::Instance_SetDirection(self, a1 + a2 + 180.0f - base);
}

void bw::Instance_MoveContact(CInstance* self, float dir, float maxDistance, bool all) {
  const float r = bw::Instance_DegToRad(dir);
  // The sine is negated because y grows downwards: direction 90 moves up.
  const float dx = std::cos(r), dy = -std::sin(r);
  if (!bw::ContactMotionRequireInstance(self)) return;
  if (!bw::ContactMotionFree(self, self->x, self->y, all)) return;
  const int32_t n = bw::StepCount(maxDistance);
  for (int32_t i = 0; i < n; ++i) {
    // The next place is tested before the step, so the instance ends on the last free place.
    if (!bw::ContactMotionFree(self, self->x + dx, self->y + dy, all)) return;
    bw::Instance_SetPosition(self, self->x + dx, self->y + dy);
  }
}

void bw::Instance_MoveOutside(CInstance* self, float dir, float maxDistance, bool all) {
  const float r = bw::Instance_DegToRad(dir);
  const float dx = std::cos(r), dy = -std::sin(r);
  if (!bw::ContactMotionRequireInstance(self)) return;
  if (bw::ContactMotionFree(self, self->x, self->y, all)) return;
  const int32_t n = bw::StepCount(maxDistance);
  for (int32_t i = 0; i < n; ++i) {
    // Here the step comes before the test, so the instance ends on the first free place, or
    // wherever the limit stops it.
    bw::Instance_SetPosition(self, self->x + dx, self->y + dy);
    if (bw::ContactMotionFree(self, self->x, self->y, all)) return;
  }
}

void bw::Instance_MoveTowardsPoint(CInstance* self, float tx, float ty, float towardsSpeed) {
  // The offset to the target is set as the speed only to fix the direction; SetSpeed then scales
  // it to the wanted length. It must come last.
  bw::Instance_SetHSpeed(self, tx - self->x);
  bw::Instance_SetVSpeed(self, ty - self->y);
  bw::Instance_SetSpeed(self, towardsSpeed);
}

void bw::Instance_MoveSnap(CInstance* self, float hsnap, float vsnap) {
  if (!bw::ContactMotionRequireInstance(self)) return;
  const float nx = hsnap > 0.0f ? std::nearbyint(self->x / hsnap) * hsnap : self->x;
  const float ny = vsnap > 0.0f ? std::nearbyint(self->y / vsnap) * vsnap : self->y;
  bw::Instance_SetPosition(self, nx, ny);
}

// Motion with respect to what the instance touches: bouncing, moving to contact, moving out of
// contact, heading towards a point and snapping to a grid. The solid variants test with
// PlaceFree, the all variants with PlaceEmpty against every instance.

#include <cmath>

#include "runner/base/instance.h"
#include "runner/instance/instance_motion.h"
#include "runner/value/runtime_error.h"

namespace bw::contact_motion_detail {

bool RequireInstance(const CInstance* self) {
  if (self->objectKind == OBJECT_KIND_INSTANCE) return true;
  Runtime_ReportError("current self is not an instance");
  return false;
}

bool Free(CInstance* self, float x, float y, bool all) {
  return all ? self->PlaceEmpty(x, y, -3) : self->PlaceFree(x, y);
}

int32_t StepCount(float maxDistance) {
  return maxDistance <= 0.0f ? 1000 : static_cast<int32_t>(std::nearbyint(maxDistance));
}

}  // namespace bw::contact_motion_detail

namespace cmd = bw::contact_motion_detail;

void CInstance::MoveBounce(bool advanced, bool all) {
  if (!cmd::RequireInstance(this)) return;
  bool blocked = false;
  if (!cmd::Free(this, x, y, all)) {
    SetPosition(xprevious, yprevious);
    blocked = true;
  }
  const float X = x, Y = y;
  if (!advanced) {
    const bool g = cmd::Free(this, X + hspeed, Y, all);
    const bool f = cmd::Free(this, X, Y + vspeed, all);
    const bool h = cmd::Free(this, X + hspeed, Y + vspeed, all);
    if (!g) {
      SetHSpeed(-hspeed);
      if (!f) SetVSpeed(-vspeed);
    } else if (f) {
      if (!h) {
        SetHSpeed(-hspeed);
        SetVSpeed(-vspeed);
      }
    } else {
      SetVSpeed(-vspeed);
    }
    return;
  }
  const float base = std::nearbyint(direction / 10.0f) * 10.0f;
  auto freeAt = [&](float angle) {
    const float r = bw::DegToRad(angle);
    return cmd::Free(this, X + speed * std::cos(r), Y - speed * std::sin(r), all);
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
      if (k == 1 && !blocked) return;
      break;
    }
    blocked = true;
  }
  SetDirection(a1 + a2 + 180.0f - base);
}

void CInstance::MoveContact(float dir, float maxDistance, bool all) {
  const float r = bw::DegToRad(dir);
  const float dx = std::cos(r), dy = -std::sin(r);
  if (!cmd::RequireInstance(this)) return;
  if (!cmd::Free(this, x, y, all)) return;
  const int32_t n = cmd::StepCount(maxDistance);
  for (int32_t i = 0; i < n; ++i) {
    if (!cmd::Free(this, x + dx, y + dy, all)) return;
    SetPosition(x + dx, y + dy);
  }
}

void CInstance::MoveOutside(float dir, float maxDistance, bool all) {
  const float r = bw::DegToRad(dir);
  const float dx = std::cos(r), dy = -std::sin(r);
  if (!cmd::RequireInstance(this)) return;
  if (cmd::Free(this, x, y, all)) return;
  const int32_t n = cmd::StepCount(maxDistance);
  for (int32_t i = 0; i < n; ++i) {
    SetPosition(x + dx, y + dy);
    if (cmd::Free(this, x, y, all)) return;
  }
}

void CInstance::MoveTowardsPoint(float tx, float ty, float towardsSpeed) {
  SetHSpeed(tx - x);
  SetVSpeed(ty - y);
  SetSpeed(towardsSpeed);
}

void CInstance::MoveSnap(float hsnap, float vsnap) {
  if (!cmd::RequireInstance(this)) return;
  const float nx = hsnap > 0.0f ? std::nearbyint(x / hsnap) * hsnap : x;
  const float ny = vsnap > 0.0f ? std::nearbyint(y / vsnap) * vsnap : y;
  SetPosition(nx, ny);
}

// Velocity coupling, friction and gravity, and path following of an instance. All motion
// arithmetic is single precision; screen y grows downward, so direction 90 is up.

#include "runner/instance/instance_motion.h"

#include <cmath>

#include "runner/base/instance.h"
#include "runner/value/runtime_error.h"
#include "runner/base/path_asset.h"
#include "runner/instance/collision_trees.h"
#include "runner/instance/event_dispatch.h"
#include "runner/sprite/instance_sprite_skeleton.h"

namespace bw {

float SnapToWhole(float v) {
  float r = std::rint(v);
  return std::fabs(v - r) < 0.0001f ? r : v;
}

void Instance_StepMotion(CInstance* inst, int64_t phaseStamp) {
  inst->ApplyFrictionAndGravity();
  if (inst->AdvancePath() && inst->creationStamp <= phaseStamp)
    PerformEventCatching(inst, inst, 7, 8);
  inst->SetPosition(inst->x + inst->hspeed, inst->y + inst->vspeed);
}

}  // namespace bw

void CInstance::UpdateSpeedDirection() {
  float h = hspeed, v = vspeed;
  if (h != 0.0f || std::isnan(h)) {
    float a = std::atan2(v, h) * 180.0f / bw::kMotionPi;
    direction = a <= 0.0f ? -a : 360.0f - a;
  } else if (v > 0.0f) {
    direction = 270.0f;
  } else if (v < 0.0f) {
    direction = 90.0f;
  }
  direction = std::fmod(bw::SnapToWhole(direction), 360.0f);
  speed = bw::SnapToWhole(std::sqrt(h * h + v * v));
  instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
  Instance_QueueCollisionUpdate(this);
}

void CInstance::UpdateHVSpeed() {
  float r = bw::DegToRad(direction);
  hspeed = bw::SnapToWhole(std::cos(r) * speed);
  vspeed = bw::SnapToWhole(-std::sin(r) * speed);
  instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
  Instance_QueueCollisionUpdate(this);
}

// A NaN never compares equal, so it always counts as a change.
void CInstance::SetHSpeed(float v) {
  if (v == hspeed) return;
  hspeed = v;
  UpdateSpeedDirection();
}

void CInstance::SetVSpeed(float v) {
  if (v == vspeed) return;
  vspeed = v;
  UpdateSpeedDirection();
}

void CInstance::SetSpeed(float v) {
  if (v == speed) return;
  speed = v;
  UpdateHVSpeed();
}

void CInstance::SetDirection(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0.0f) d += 360.0f;
  direction = d;
  UpdateHVSpeed();
}

void CInstance::AddMotion(float dir, float spd) {
  float r = bw::DegToRad(dir);
  hspeed += std::cos(r) * spd;
  vspeed -= std::sin(r) * spd;
  UpdateSpeedDirection();
}

void CInstance::SetPosition(float nx, float ny) {
  // A skeletal sprite re-poses even without a move, so it still marks the box.
  if (nx == x && ny == y && !Instance_GetSkeletonInstance(this)) return;
  instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
  x = nx;
  y = ny;
  Instance_QueueCollisionUpdate(this);
}

void CInstance::SetImageAngle(float a) {
  if (a == angle) return;
  if (std::isnan(a)) Runtime_ReportError("Attempting to set image angle to NaN");
  angle = a;
  UpdatePlainDrawFlag();
  instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
  Instance_QueueCollisionUpdate(this);
}

void CInstance::SetImageXScale(float s) {
  if (s == xscale) return;
  xscale = s;
  UpdatePlainDrawFlag();
  instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
  Instance_QueueCollisionUpdate(this);
}

void CInstance::SetImageYScale(float s) {
  if (s == yscale) return;
  yscale = s;
  UpdatePlainDrawFlag();
  instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
  Instance_QueueCollisionUpdate(this);
}

void CInstance::ApplyFrictionAndGravity() {
  if (friction != 0.0f) {
    float s = speed;
    float n = s > 0.0f ? s - friction : s + friction;
    // Friction brings the speed to rest; it never reverses it.
    if ((s > 0.0f && n < 0.0f) || (s < 0.0f && n > 0.0f)) {
      speed = 0.0f;
      UpdateHVSpeed();
    } else if (s != 0.0f && n != s) {
      speed = n;
      UpdateHVSpeed();
    }
  }
  if (gravity != 0.0f) {
    float t = bw::DegToRad(gravityDirection);
    hspeed = std::cos(t) * gravity + hspeed;
    vspeed = vspeed - std::sin(t) * gravity;
    UpdateSpeedDirection();
  }
}

void CInstance::StartPath(int32_t path, float spd, float scale, float orientation, bool relative,
                          int32_t endAction) {
  SetPathIndex(path);
  if (path < 0) return;
  PathTimelineState* p = pathTimeline;
  PathAsset* asset = PathAsset_Get(path);
  if (!asset || !(asset->GetLength() > 0.0f)) {
    p->pathIndex = -1;
    return;
  }
  p->pathSpeed = spd;
  p->pathPosition = spd >= 0.0f ? 0.0f : 1.0f;
  p->pathPositionPrevious = p->pathPosition;
  p->pathScale = scale;
  if (scale < 0.0f) {
    p->pathIndex = -1;
    return;
  }
  p->pathOrientation = orientation;
  p->pathEndAction = endAction;
  if (relative) {
    p->pathXStart = x;
    p->pathYStart = y;
  } else {
    float px, py, pf;
    asset->GetPosition(spd < 0.0f ? 1.0f : 0.0f, &px, &py, &pf);
    SetPosition(px, py);
    asset->GetPosition(0.0f, &px, &py, &pf);
    p->pathXStart = px;
    p->pathYStart = py;
  }
}

bool CInstance::AdvancePath() {
  PathTimelineState* p = pathTimeline;
  if (!p) return false;
  PathAsset* asset = PathAsset_Get(p->pathIndex);
  if (!asset) return false;
  float length = asset->GetLength();
  if (!(length > 0.0f)) return false;

  float theta = bw::DegToRad(p->pathOrientation);
  float cosT = std::cos(theta), sinT = std::sin(theta);
  float px, py, pf;
  asset->GetPosition(p->pathPosition, &px, &py, &pf);
  SetPathPosition(p->pathPosition + (pf / (p->pathScale * 100.0f)) * p->pathSpeed / length);

  bool ended = false;
  float pos = p->pathPosition;
  if (pos >= 1.0f || pos <= 0.0f) {
    ended = p->pathSpeed != 0.0f;
    bool atStart = pos < 0.0f || (pos == 0.0f && p->pathSpeed < 0.0f);
    bool atEnd = pos > 1.0f || (pos == 1.0f && p->pathSpeed > 0.0f);
    if (atStart || atEnd) {
      switch (p->pathEndAction) {
        case 0:
          p->pathPosition = atStart ? 0.0f : 1.0f;
          p->pathIndex = -1;
          break;
        case 1:
          p->pathPosition = atStart ? pos + 1.0f : pos - 1.0f;
          break;
        case 2: {
          float x0, y0, x1, y1, f;
          asset->GetPosition(0.0f, &x0, &y0, &f);
          asset->GetPosition(1.0f, &x1, &y1, &f);
          float dx = x1 - x0, dy = y1 - y0;
          float ox = (cosT * dx + sinT * dy) * p->pathScale;
          float oy = (cosT * dy - sinT * dx) * p->pathScale;
          if (atStart) {
            p->pathXStart -= ox;
            p->pathYStart -= oy;
            p->pathPosition = pos + 1.0f;
          } else {
            p->pathXStart += ox;
            p->pathYStart += oy;
            p->pathPosition = pos - 1.0f;
          }
          break;
        }
        case 3:
          if (atStart) {
            p->pathPosition = -pos;
            p->pathSpeed = std::fabs(p->pathSpeed);
          } else {
            p->pathSpeed = -std::fabs(p->pathSpeed);
            p->pathPosition = 2.0f - pos;
          }
          break;
        default:
          p->pathPosition = 1.0f;
          p->pathIndex = -1;
          break;
      }
    }
  }

  float x0, y0, f;
  asset->GetPosition(0.0f, &x0, &y0, &f);
  asset->GetPosition(p->pathPosition, &px, &py, &pf);
  px -= x0;
  py -= y0;
  float tx = (py * sinT + px * cosT) * p->pathScale + p->pathXStart;
  float ty = (py * cosT - px * sinT) * p->pathScale + p->pathYStart;

  // Direction follows the path; speed, hspeed and vspeed end at 0 so the step adds nothing.
  if (hspeed != tx - x) {
    hspeed = tx - x;
    UpdateSpeedDirection();
  }
  if (vspeed != ty - y) {
    vspeed = ty - y;
    UpdateSpeedDirection();
  }
  if (speed != 0.0f) {
    speed = 0.0f;
    UpdateHVSpeed();
  }
  SetPosition(tx, ty);
  return ended;
}

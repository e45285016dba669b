// Velocity coupling, friction and gravity, and path following of an instance. All motion
// arithmetic is single precision; screen y grows downward, so direction 90 is up.

#include "runner/instance/instance_motion.h"

#include <cmath>

#include "runner/base/instance.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/base/path_asset.h"
#include "runner/instance/collision_trees.h"
#include "runner/instance/event_dispatch.h"
#include "runner/sprite/instance_sprite_skeleton.h"

namespace bw {

// Only values closer than 0.0001 to a whole number change. The cosine of 90 degrees comes out near
// -4e-8 in single precision and would otherwise leave a slow sideways drift. NaN and infinity fail
// the test and pass through.
float Instance_SnapToWhole(float v) {
  float r = std::rint(v);
  return std::fabs(v - r) < 0.0001f ? r : v;
}

// Forces come first, so a path has the last word on the speeds. The event runs before the final
// move, which reads hspeed and vspeed afresh. An instance stamped later than phaseStamp still
// moves but gets no event.
void Instance_StepMotion(CInstance* inst, int64_t phaseStamp) {
  bw::Instance_ApplyFrictionAndGravity(inst);
  if (bw::Instance_AdvancePath(inst) && inst->creationStamp <= phaseStamp)
    Instance_PerformEventCatching(inst, inst, 7, 8);
  bw::Instance_SetPosition(inst, inst->x + inst->hspeed, inst->y + inst->vspeed);
}

namespace {
// A new angle or scale: the plain-draw flag follows it, and the box is due again.
void ChangeDrawTransform(CInstance* inst, float CInstance::*field, float v) {
  inst->*field = v;
  inst->UpdatePlainDrawFlag();
  inst->instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
  Instance_QueueCollisionUpdate(inst);
}
}  // namespace

}  // namespace bw

// Rebuilds the polar pair from hspeed and vspeed, so speed never comes out negative here. With
// both at zero the old direction stays, and a stopped instance keeps its heading.
void bw::Instance_UpdateSpeedDirection(CInstance* inst) {
  float h = inst->hspeed, v = inst->vspeed;
  if (h != 0.0f || std::isnan(h)) {
    float a = std::atan2(v, h) * 180.0f / bw::kMotionPi;
    // atan2 counts downward angles as positive, hence the flip: h 3, v -3 gives -45 and direction
    // 45, while h 3, v 3 gives 45 and direction 315.
    inst->direction = a <= 0.0f ? -a : 360.0f - a;
  } else if (v > 0.0f) {
    inst->direction = 270.0f;
  } else if (v < 0.0f) {
    inst->direction = 90.0f;
  }
  // Snapping can round 359.99995 up to 360, so the wrap to 0 has to come after it.
  inst->direction = std::fmod(Instance_SnapToWhole(inst->direction), 360.0f);
  inst->speed = Instance_SnapToWhole(std::sqrt(h * h + v * v));
  inst->instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
  Instance_QueueCollisionUpdate(inst);
}

// The inverse of Instance_UpdateSpeedDirection. It leaves direction and speed as set, so a
// negative speed survives: direction 0 with speed -4 gives hspeed -4.
void bw::Instance_UpdateHVSpeed(CInstance* inst) {
  float r = bw::Instance_DegToRad(inst->direction);
  inst->hspeed = Instance_SnapToWhole(std::cos(r) * inst->speed);
  inst->vspeed = Instance_SnapToWhole(-std::sin(r) * inst->speed);
  inst->instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
  Instance_QueueCollisionUpdate(inst);
}

// A NaN never compares equal, so it always counts as a change.
void bw::Instance_SetHSpeed(CInstance* inst, float v) {
  if (v == inst->hspeed) return;
  inst->hspeed = v;
  bw::Instance_UpdateSpeedDirection(inst);
}

void bw::Instance_SetVSpeed(CInstance* inst, float v) {
  if (v == inst->vspeed) return;
  inst->vspeed = v;
  bw::Instance_UpdateSpeedDirection(inst);
}

void bw::Instance_SetSpeed(CInstance* inst, float v) {
  if (v == inst->speed) return;
  inst->speed = v;
  bw::Instance_UpdateHVSpeed(inst);
}

void bw::Instance_SetDirection(CInstance* inst, float d) {
  d = std::fmod(d, 360.0f);
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here.
  if (d < 0.0f) d += 360.0f;
  inst->direction = d;
  bw::Instance_UpdateHVSpeed(inst);
}

// Adds a vector to the current velocity: hspeed 3 plus 4 at direction 90 gives vspeed -4, speed 5
// and direction near 53.
void bw::Instance_AddMotion(CInstance* inst, float dir, float spd) {
  float r = bw::Instance_DegToRad(dir);
  inst->hspeed += std::cos(r) * spd;
  inst->vspeed -= std::sin(r) * spd;
  bw::Instance_UpdateSpeedDirection(inst);
}

void bw::Instance_SetPosition(CInstance* inst, float nx, float ny) {
  // A skeletal sprite re-poses even without a move, so it still marks the box.
  if (nx == inst->x && ny == inst->y && !Sprite_InstanceGetSkeletonInstance(inst)) return;
  inst->instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
  inst->x = nx;
  inst->y = ny;
  Instance_QueueCollisionUpdate(inst);
}

void bw::Instance_SetImageAngle(CInstance* inst, float a) {
  if (a == inst->angle) return;
  if (std::isnan(a)) Runtime_ReportError("Attempting to set image angle to NaN");
  bw::ChangeDrawTransform(inst, &CInstance::angle, a);
}

void bw::Instance_SetImageXScale(CInstance* inst, float s) {
  if (s == inst->xscale) return;
  bw::ChangeDrawTransform(inst, &CInstance::xscale, s);
}

void bw::Instance_SetImageYScale(CInstance* inst, float s) {
  if (s == inst->yscale) return;
  bw::ChangeDrawTransform(inst, &CInstance::yscale, s);
}

void bw::Instance_ApplyFrictionAndGravity(CInstance* inst) {
  if (inst->friction != 0.0f) {
    float s = inst->speed;
    // Friction works towards zero from either sign: with friction 2, speed 3 goes to 1, then would
    // reach -1 and is set to 0. An instance at rest is left alone.
    float n = s > 0.0f ? s - inst->friction : s + inst->friction;
    // Friction brings the speed to rest; it never reverses it.
    if ((s > 0.0f && n < 0.0f) || (s < 0.0f && n > 0.0f)) {
      inst->speed = 0.0f;
      bw::Instance_UpdateHVSpeed(inst);
    } else if (s != 0.0f && n != s) {
      inst->speed = n;
      bw::Instance_UpdateHVSpeed(inst);
    }
  }
  if (inst->gravity != 0.0f) {
    float t = bw::Instance_DegToRad(inst->gravityDirection);
    inst->hspeed = std::cos(t) * inst->gravity + inst->hspeed;
    inst->vspeed = inst->vspeed - std::sin(t) * inst->gravity;
    bw::Instance_UpdateSpeedDirection(inst);
  }
}

void bw::Instance_StartPath(CInstance* inst, int32_t path, float spd, float scale, float orientation,
                        bool relative, int32_t endAction) {
  // Must come first: the lines below use pathTimeline without a null test.
  inst->SetPathIndex(path);
  if (path < 0) return;
  PathTimelineState* p = inst->pathTimeline;
  PathAsset* asset = PathAsset_Get(path);
  // Written as a negation so that a NaN length is refused too; Instance_AdvancePath divides by the
  // length.
  if (!asset || !(asset->GetLength() > 0.0f)) {
    p->pathIndex = -1;
    return;
  }
  p->pathSpeed = spd;
  // A negative speed walks the path backwards, so it begins at the far end.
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
    p->pathXStart = inst->x;
    p->pathYStart = inst->y;
  } else {
    float px, py, pf;
    asset->GetPosition(spd < 0.0f ? 1.0f : 0.0f, &px, &py, &pf);
    bw::Instance_SetPosition(inst, px, py);
    // The anchor is the path's point 0 even when travel begins at the far end, because
    // Instance_AdvancePath measures offsets from that point.
    asset->GetPosition(0.0f, &px, &py, &pf);
    p->pathXStart = px;
    p->pathYStart = py;
  }
}

// Returns true when a moving path reaches an end, including when the end action carries on from
// there.
bool bw::Instance_AdvancePath(CInstance* inst) {
  PathTimelineState* p = inst->pathTimeline;
  if (!p) return false;
  PathAsset* asset = PathAsset_Get(p->pathIndex);
  if (!asset) return false;
  float length = asset->GetLength();
  if (!(length > 0.0f)) return false;

  float theta = bw::Instance_DegToRad(p->pathOrientation);
  float cosT = std::cos(theta), sinT = std::sin(theta);
  float px, py, pf;
  asset->GetPosition(p->pathPosition, &px, &py, &pf);
  // With pf 100, scale 1, pathSpeed 4 and length 200 the position grows by 0.02. Scale 2 halves
  // that, keeping the distance covered on the enlarged path the same.
  inst->SetPathPosition(p->pathPosition + (pf / (p->pathScale * 100.0f)) * p->pathSpeed / length);

  bool ended = false;
  float pos = p->pathPosition;
  if (pos >= 1.0f || pos <= 0.0f) {
    ended = p->pathSpeed != 0.0f;
    // Exactly 0 or 1 triggers the end action only when heading outwards, so a path just reversed
    // at 1 does not turn again.
    bool atStart = pos < 0.0f || (pos == 0.0f && p->pathSpeed < 0.0f);
    bool atEnd = pos > 1.0f || (pos == 1.0f && p->pathSpeed > 0.0f);
    if (atStart || atEnd) {
      switch (p->pathEndAction) {
        case 0:
          p->pathPosition = atStart ? 0.0f : 1.0f;
          // The local asset pointer stays valid for this call, so the instance is still placed on
          // the end point below.
          p->pathIndex = -1;
          break;
        case 1:
          // The overshoot is kept: 1.03 becomes 0.03. The anchor stays, so the instance jumps back
          // to the other end.
          p->pathPosition = atStart ? pos + 1.0f : pos - 1.0f;
          break;
        case 2: {
          float x0, y0, x1, y1, f;
          asset->GetPosition(0.0f, &x0, &y0, &f);
          asset->GetPosition(1.0f, &x1, &y1, &f);
          float dx = x1 - x0, dy = y1 - y0;
          // Moves the anchor by the turned and scaled start-to-end offset, so the next lap begins
          // where this one ended. An unturned path from (0,0) to (100,0) shifts it by 100 in x.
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
            // Mirrors the overshoot at the end: 1.03 becomes 0.97, now with a negative speed.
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
  // Orientation turns counterclockwise on screen: at 90, an offset of (10, 0) lands 10 above the
  // anchor.
  float tx = (py * sinT + px * cosT) * p->pathScale + p->pathXStart;
  float ty = (py * cosT - px * sinT) * p->pathScale + p->pathYStart;

  // Direction follows the path; speed, hspeed and vspeed end at 0 so the step adds nothing.
  if (inst->hspeed != tx - inst->x) {
    inst->hspeed = tx - inst->x;
    bw::Instance_UpdateSpeedDirection(inst);
  }
  if (inst->vspeed != ty - inst->y) {
    inst->vspeed = ty - inst->y;
    bw::Instance_UpdateSpeedDirection(inst);
  }
  if (inst->speed != 0.0f) {
    // Zeroing through speed clears hspeed and vspeed but keeps the direction just worked out from
    // the displacement.
    inst->speed = 0.0f;
    bw::Instance_UpdateHVSpeed(inst);
  }
  bw::Instance_SetPosition(inst, tx, ty);
  return ended;
}

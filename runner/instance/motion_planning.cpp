// Straight-line and potential-field motion planning: the calling instance walks towards a goal a
// step at a time, stopping at the first obstacle (linear) or turning away from obstacles within
// a limited turn after checking a point further ahead (potential); the path forms simulate the
// walk with the instance itself, record it into a path and put the instance back.

#include <cmath>

#include "runner/instance/game_group_families.h"
#include "runner/base/instance.h"
#include "runner/instance/instance_motion.h"
#include "runner/instance/instance_placement.h"
#include "runner/instance/motion_planning.h"
#include "runner/base/path_asset.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

constexpr float kMotionPlanningPi = 3.1415927f;

MotionPlanSettings g_settings;

// No solid instance there (target -3), no instance at all there (-3 with check all), or not the
// target there.
bool FreeAt(CInstance* inst, float x, float y, int32_t target, bool checkAll) {
  if (target == -3)
    return checkAll ? bw::Instance_PlaceEmpty(inst, x, y, -3) : bw::Instance_PlaceFree(inst, x, y);
  return !bw::Instance_PlaceMeeting(inst, target, x, y);
}

// Into [0, 360): 360 added while 0 or less, then taken off while 360 or more. Values far outside
// are first brought near by the remainder, so no loop runs long; a value that is not finite has
// no direction (NaN).
float Normalise(float a) {
  if (!std::isfinite(a)) return NAN;
  if (std::fabs(a) > 3600.0f) a = std::fmod(a, 360.0f);
  while (a <= 0) a += 360.0f;
  while (a >= 360.0f) a -= 360.0f;
  return a;
}

bool OnGoal(const CInstance* inst, float gx, float gy) { return inst->x == gx && inst->y == gy; }

float Distance(float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1, dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

// The directions fanning out from the goal direction g (g itself twice); true when one was taken.
// Without one, turning on the spot adds the maximum turn to the instance's direction.
bool MotionPlanningFanOut(CInstance* inst, float g, float stepSize, int32_t target, bool checkAll) {
  for (float m = 0; m < 180.0f; m += g_settings.turnStep) {
    if (MotionPlan_TryDirection(g - m, inst, stepSize, target, checkAll)) return true;
    if (MotionPlan_TryDirection(g + m, inst, stepSize, target, checkAll)) return true;
  }
  if (g_settings.turnOnSpot) bw::Instance_SetDirection(inst, inst->direction + g_settings.maxTurn);
  return false;
}

// The recorded walk: a straight open path whose length is kept as points are added (each adds
// its straight distance from the one before, as the path's own recomputation does).
struct Recorder {
  PathAsset* path;
  float length = 0;
  void Begin(float x, float y) {
    path->Clear();
    path->kind = 0;
    path->closed = false;
    path->points.push_back({x, y, 100});
  }
  void Add(float x, float y) {
    const PathAsset::Point& last = path->points.back();
    length += Distance(last.x, last.y, x, y);
    path->points.push_back({x, y, 100});
  }
  void End() { path->Recompute(); }
};


// The planners move self, so they need it to be an instance.
bool MotionPlanningRequireInstance(const CInstance* self) {
  if (bw::Value_IsInstanceObject(self)) return true;
  Runtime_ReportError("current self is not an instance");
  return false;
}

// The path argument comes first; one that names no path is reported and nothing else is read.
PathAsset* MotionPlanningPathArg(const RValue* args) {
  PathAsset* path = PathAsset_Get(Arg_GetInt32(args, 0));
  if (path == nullptr) Runtime_ReportError("Trying to assign to a non-existing path.");
  return path;
}

void StepBuiltin(RValue& result, CInstance* self, RValue* args, bool potential, bool objectForm) {
  Value_ResultSetReal(result, 0);
  const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1), s = Arg_GetFloat(args, 2);
  const int32_t target = objectForm ? Arg_GetInt32(args, 3) : -3;
  const bool checkAll = objectForm ? false : Arg_GetBool(args, 3);
  if (!MotionPlanningRequireInstance(self)) return;
  const bool reached = potential ? Instance_PotentialStep(self, x, y, s, target, checkAll)
                                 : Instance_LinearStep(self, x, y, s, target, checkAll);
  Value_ResultSetReal(result, reached ? 1 : 0);
}

void F_mp_linear_step(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  StepBuiltin(result, self, args, false, false);
}
void F_mp_linear_step_object(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  StepBuiltin(result, self, args, false, true);
}
void F_mp_potential_step(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  StepBuiltin(result, self, args, true, false);
}
void F_mp_potential_step_object(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  StepBuiltin(result, self, args, true, true);
}

void LinearPathBuiltin(RValue& result, CInstance* self, RValue* args, bool objectForm) {
  PathAsset* path = MotionPlanningPathArg(args);
  if (path == nullptr) return;
  Value_ResultSetReal(result, 0);
  const float x = Arg_GetFloat(args, 1), y = Arg_GetFloat(args, 2), s = Arg_GetFloat(args, 3);
  const int32_t target = objectForm ? Arg_GetInt32(args, 4) : -3;
  const bool checkAll = objectForm ? false : Arg_GetBool(args, 4);
  if (!MotionPlanningRequireInstance(self)) return;
  Value_ResultSetReal(result, Instance_PlanLinearPath(self, path, x, y, s, target, checkAll) ? 1 : 0);
}
void F_mp_linear_path(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  LinearPathBuiltin(result, self, args, false);
}
void F_mp_linear_path_object(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  LinearPathBuiltin(result, self, args, true);
}

void PotentialPathBuiltin(RValue& result, CInstance* self, RValue* args, bool objectForm) {
  PathAsset* path = MotionPlanningPathArg(args);
  if (path == nullptr) return;
  Value_ResultSetReal(result, 0);
  const float x = Arg_GetFloat(args, 1), y = Arg_GetFloat(args, 2), s = Arg_GetFloat(args, 3);
  const float factor = Arg_GetFloat(args, 4);
  const int32_t target = objectForm ? Arg_GetInt32(args, 5) : -3;
  const bool checkAll = objectForm ? false : Arg_GetBool(args, 5);
  if (!MotionPlanningRequireInstance(self)) return;
  Value_ResultSetReal(result,
                 Instance_PlanPotentialPath(self, path, x, y, s, factor, target, checkAll) ? 1 : 0);
}
void F_mp_potential_path(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  PotentialPathBuiltin(result, self, args, false);
}
void F_mp_potential_path_object(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  PotentialPathBuiltin(result, self, args, true);
}

void F_mp_potential_settings(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Instance_MotionPlanSetSettings(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                         Arg_GetBool(args, 3));
}

}  // namespace
}  // namespace bw

float bw::Motion_PointDirection(float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1, dy = y2 - y1;
  if (dx == 0) return dy > 0 ? 270.0f : dy < 0 ? 90.0f : 0.0f;
  // Times 180, then over pi, in single precision: point_direction rounds it so.
  const float a = std::atan2(dy, dx) * 180.0f / bw::kMotionPlanningPi;
  return a <= 0 ? -a : 360.0f - a;
}

bool bw::MotionPlan_TryDirection(float direction, CInstance* inst, float stepSize, int32_t target, bool checkAll) {
  const float t = bw::Normalise(direction);
  const float facing = bw::Normalise(inst->direction);
  float diff = std::fabs(t - facing);
  if (diff > 180.0f) diff = 360.0f - diff;
  if (!(diff <= bw::g_settings.maxTurn)) return false;
  const float r = t * bw::kMotionPlanningPi / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  const float ahead = stepSize * bw::g_settings.lookAhead;
  if (!bw::FreeAt(inst, inst->x + c * ahead, inst->y - s * ahead, target, checkAll)) return false;
  const float nx = inst->x + c * stepSize, ny = inst->y - s * stepSize;
  if (!bw::FreeAt(inst, nx, ny, target, checkAll)) return false;
  bw::Instance_SetDirection(inst, t);
  bw::Instance_SetPosition(inst, nx, ny);
  return true;
}

void bw::Instance_MotionPlanSetSettings(float maxTurn, float turnStep, float lookAhead, bool turnOnSpot) {
  auto& s = bw::g_settings;
  // NaN is not above 1, so it stores 1 too: a turn step must move the fan on.
  s.maxTurn = maxTurn > 1.0f ? maxTurn : 1.0f;
  s.turnStep = turnStep > 1.0f ? turnStep : 1.0f;
  s.lookAhead = lookAhead > 1.0f ? lookAhead : 1.0f;
  s.turnOnSpot = turnOnSpot;
}

const MotionPlanSettings& bw::Instance_MotionPlanSettings() { return bw::g_settings; }

bool bw::Instance_LinearStep(CInstance* inst, float gx, float gy, float stepSize, int32_t target,
                         bool checkAll) {
  if (bw::OnGoal(inst, gx, gy)) return true;
  const float dist = bw::Distance(inst->x, inst->y, gx, gy);
  bool reached;
  float cx, cy;
  if (dist <= stepSize) {
    cx = gx;
    cy = gy;
    reached = true;
  } else {
    cx = inst->x + (gx - inst->x) * stepSize / dist;
    cy = inst->y + (gy - inst->y) * stepSize / dist;
    reached = false;
  }
  if (bw::FreeAt(inst, cx, cy, target, checkAll)) {
    bw::Instance_SetDirection(inst, Motion_PointDirection(inst->x, inst->y, cx, cy));
    bw::Instance_SetPosition(inst, cx, cy);
  }
  return reached;
}

bool bw::Instance_PotentialStep(CInstance* inst, float gx, float gy, float stepSize, int32_t target,
                            bool checkAll) {
  if (bw::OnGoal(inst, gx, gy)) return true;
  if (bw::Distance(inst->x, inst->y, gx, gy) <= stepSize) {
    if (bw::FreeAt(inst, gx, gy, target, checkAll)) {
      bw::Instance_SetDirection(inst, Motion_PointDirection(inst->x, inst->y, gx, gy));
      bw::Instance_SetPosition(inst, gx, gy);
    }
    return true;
  }
  bw::MotionPlanningFanOut(inst, Motion_PointDirection(inst->x, inst->y, gx, gy), stepSize, target, checkAll);
  return false;
}

bool bw::Instance_PlanLinearPath(CInstance* inst, PathAsset* path, float gx, float gy, float stepSize,
                             int32_t target, bool checkAll) {
  if (!(stepSize > 0)) return false;
  const float startX = inst->x, startY = inst->y, startDirection = inst->direction;
  bw::Recorder rec{path};
  rec.Begin(inst->x, inst->y);
  bool success = false;
  for (;;) {
    if (bw::OnGoal(inst, gx, gy)) {
      rec.Add(gx, gy);
      success = true;
      break;
    }
    const float beforeX = inst->x, beforeY = inst->y;
    if (bw::Instance_LinearStep(inst, gx, gy, stepSize, target, checkAll)) {
      rec.Add(gx, gy);  // also when the goal itself was blocked
      success = true;
      break;
    }
    if (inst->x == beforeX && inst->y == beforeY) break;
    rec.Add(inst->x, inst->y);
  }
  rec.End();
  bw::Instance_SetPosition(inst, startX, startY);
  bw::Instance_SetDirection(inst, startDirection);
  return success;
}

bool bw::Instance_PlanPotentialPath(CInstance* inst, PathAsset* path, float gx, float gy,
                                float stepSize, float factor, int32_t target, bool checkAll) {
  if (!(factor >= 1) || !(stepSize > 0)) return false;
  const float startX = inst->x, startY = inst->y, startDirection = inst->direction;
  const float longest = bw::Distance(inst->x, inst->y, gx, gy) * factor;
  bw::Recorder rec{path};
  rec.Begin(inst->x, inst->y);
  bool success = false;
  float previousLength = rec.length;
  int32_t stalled = 0;
  for (;;) {
    if (bw::OnGoal(inst, gx, gy)) {
      rec.Add(gx, gy);
      success = true;
      break;
    }
    if (bw::Distance(inst->x, inst->y, gx, gy) <= stepSize) {
      if (bw::FreeAt(inst, gx, gy, target, checkAll)) {
        bw::Instance_SetDirection(inst, Motion_PointDirection(inst->x, inst->y, gx, gy));
        bw::Instance_SetPosition(inst, gx, gy);
      }
      rec.Add(gx, gy);
      success = true;
      break;
    }
    bw::MotionPlanningFanOut(inst, Motion_PointDirection(inst->x, inst->y, gx, gy), stepSize, target, checkAll);
    rec.Add(inst->x, inst->y);
    // NaN lengths (a walk gone non-finite) count as too long.
    if (!(rec.length <= longest)) break;
    if (rec.length != previousLength) {
      stalled = 0;
    } else if (++stalled > 100) {
      break;
    }
    previousLength = rec.length;
  }
  rec.End();
  bw::Instance_SetPosition(inst, startX, startY);
  bw::Instance_SetDirection(inst, startDirection);
  return success;
}

void bw::Instance_MotionPlanningBuiltinsRegister() {
  Function_Add("mp_linear_step", bw::F_mp_linear_step, 4);
  Function_Add("mp_linear_step_object", bw::F_mp_linear_step_object, 4);
  Function_Add("mp_linear_path", bw::F_mp_linear_path, 5);
  Function_Add("mp_linear_path_object", bw::F_mp_linear_path_object, 5);
  Function_Add("mp_potential_step", bw::F_mp_potential_step, 4);
  Function_Add("mp_potential_step_object", bw::F_mp_potential_step_object, 4);
  Function_Add("mp_potential_path", bw::F_mp_potential_path, 6);
  Function_Add("mp_potential_path_object", bw::F_mp_potential_path_object, 6);
  Function_Add("mp_potential_settings", bw::F_mp_potential_settings, 4);
}

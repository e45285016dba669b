#pragma once
// Straight-line and potential-field planning towards a goal, and the planners' shared pieces:
// the potential-field settings, the direction towards a point and the try of one direction.

#include <cstdint>

class CInstance;
class PathAsset;

namespace bw {
// The step forms move the instance and return whether the goal was within the step; the path
// forms record the walk into a path and put the instance back.
bool Instance_LinearStep(CInstance* inst, float gx, float gy, float stepSize, int32_t target,
                         bool checkAll);
bool Instance_PotentialStep(CInstance* inst, float gx, float gy, float stepSize, int32_t target,
                            bool checkAll);
bool Instance_PlanLinearPath(CInstance* inst, PathAsset* path, float gx, float gy, float stepSize,
                             int32_t target, bool checkAll);
bool Instance_PlanPotentialPath(CInstance* inst, PathAsset* path, float gx, float gy,
                                float stepSize, float factor, int32_t target, bool checkAll);
}  // namespace bw

struct MotionPlanSettings {
  float maxTurn = 30;    // the largest turn in degrees from the current direction
  float turnStep = 10;   // how far tried directions fan out from the goal direction each time
  float lookAhead = 3;   // how many step lengths ahead must also be free
  bool turnOnSpot = true;  // turn by the maximum when no direction works
};

namespace bw {
// Each number is stored as at least 1.
void Instance_MotionPlanSetSettings(float maxTurn, float turnStep, float lookAhead, bool turnOnSpot);
const MotionPlanSettings& Instance_MotionPlanSettings();

// The direction from the first point to the second in degrees (0 right, 90 up; screen y grows
// downwards), 0 for the same point: point_direction's (runner/builtins) and the planners' goal
// direction alike.
float Motion_PointDirection(float x1, float y1, float x2, float y2);
// Steps the instance in the direction when it lies within the maximum turn of its direction and
// both the look-ahead point and the step point are free; true when it stepped.
bool MotionPlan_TryDirection(float direction, CInstance* inst, float stepSize, int32_t target, bool checkAll);
}  // namespace bw

#pragma once
// The motion of one instance: its setters, its step, and the number rules the setters share.

#include <cstdint>

class CInstance;

namespace bw {

// Single-precision pi: every angle of the motion model converts with it.
constexpr float kMotionPi = 3.14159274f;

inline float Instance_DegToRad(float degrees) { return degrees * kMotionPi / 180.0f; }

// Snaps a result within 0.0001 of a whole number onto it (nearest, ties to even), so that
// e.g. cos(90°) × speed reads as exactly 0.
float Instance_SnapToWhole(float v);

// One motion step of an instance in a room without physics: friction and gravity, path advance
// (end-of-path event for instances that existed before the phase began), then position.
void Instance_StepMotion(CInstance* inst, int64_t phaseStamp);

// The motion setters: each keeps speed/direction and hspeed/vspeed describing the same velocity
// and, where the box may change, marks it and queues the instance's collision update.
void Instance_SetHSpeed(CInstance* inst, float v);
void Instance_SetVSpeed(CInstance* inst, float v);
void Instance_SetSpeed(CInstance* inst, float v);
void Instance_SetDirection(CInstance* inst, float d);
void Instance_AddMotion(CInstance* inst, float direction, float speed);
void Instance_SetPosition(CInstance* inst, float nx, float ny);
void Instance_SetImageAngle(CInstance* inst, float a);
void Instance_SetImageXScale(CInstance* inst, float s);
void Instance_SetImageYScale(CInstance* inst, float s);
void Instance_UpdateSpeedDirection(CInstance* inst);
void Instance_UpdateHVSpeed(CInstance* inst);
void Instance_ApplyFrictionAndGravity(CInstance* inst);
bool Instance_AdvancePath(CInstance* inst);
void Instance_StartPath(CInstance* inst, int32_t path, float speed, float scale, float orientation,
                        bool relative, int32_t endAction);

}  // namespace bw

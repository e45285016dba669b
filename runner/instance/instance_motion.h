#pragma once
// The per-step motion of one instance and the number rules shared by the motion setters.

#include <cstdint>

class CInstance;

namespace bw {

// Single-precision pi: every angle of the motion model converts with it.
constexpr float kMotionPi = 3.14159274f;

inline float DegToRad(float degrees) { return degrees * kMotionPi / 180.0f; }

// Snaps a result within 0.0001 of a whole number onto it (nearest, ties to even), so that
// e.g. cos(90°) × speed reads as exactly 0.
float SnapToWhole(float v);

// One motion step of an instance in a room without physics: friction and gravity, path advance
// (end-of-path event for instances that existed before the phase began), then position.
void Instance_StepMotion(CInstance* inst, int64_t phaseStamp);

}  // namespace bw

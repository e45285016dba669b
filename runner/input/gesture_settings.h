#pragma once
// The thresholds the touch gesture recogniser works with, and the built-ins that read and write
// them. Process-wide; they keep their values for the whole run.

#include <cstdint>

namespace bw {

struct GestureSettings {
  int64_t dragTime = 160000;  // microseconds
  float dragDistance = 0.1f;  // inches
  float flickSpeed = 2.0f;    // inches per second
  int64_t doubleTapTime = 100000;
  float doubleTapDistance = 0.1f;
  float pinchDistance = 0.1f;
  float pinchAngleTowards = 45.0f;  // degrees
  float pinchAngleAway = 45.0f;
  float pinchOpposingAngle = 45.0f;  // no built-in writes it
  int64_t rotateTime = 160000;
  float rotateAngle = 5.0f;  // degrees
  bool tapCount = true;
};

GestureSettings& Input_GestureSettings();

// Registers the 22 gesture built-ins: the setters, then the readers.
void Gesture_RegisterBuiltins();
}  // namespace bw

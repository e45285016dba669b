#pragma once
// Touch tracking and gesture recognition on the ten pointer devices: tap, double tap, drag with
// flick, pinch and rotate. One step runs at the start of the mouse event phase, and only in games
// where some object has a gesture event.

#include <cstdint>

namespace bw {
// One step of the recogniser at the current time.
void Gesture_Update();
// Destroys every gesture and empties the event queue (game end).
void Gesture_Shutdown();

// The step at a given time in microseconds, for tests.
void Instance_GestureUpdateAt(int64_t now);
// Forgets the object count, touches and gestures so the next step starts afresh (tests).
void Instance_GestureResetForTests();
}  // namespace bw

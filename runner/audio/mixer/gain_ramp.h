#pragma once
// A timed ramp of a gain on the performance clock; moving ramps sit on one list that the
// library's tick updates.
#include <cstdint>

// Gains are linear; times are performance-clock nanoseconds (Clock_NowNs); inverse_duration is
// 1 / (end_time - start_time), so an update is a multiply. A ramp is updated by the main
// thread's tick; what it drives reads current.
struct GainRamp {
  float current = 0, start = 0, target = 0, delta = 0;
  int64_t start_time = 0, end_time = 0;
  float inverse_duration = 0;

  void Init(float v);
  float Value() const { return current; }
  void Start(float new_target, float duration_ms);
  // Moves the ramp to now; false once it has reached its target.
  bool Update();
  // The same at a given clock reading.
  bool UpdateAt(int64_t now);
  void StartAt(float new_target, float duration_ms, int64_t now);
};

namespace bw {
// The ramps that are moving, newest first.
struct ActiveGainRamps {
  static void Remove(GainRamp* ramp);
  static void Push(GainRamp* ramp);
  // Updates every ramp, dropping those that are done.
  static void UpdateAll();
  static int Count();
};
}  // namespace bw

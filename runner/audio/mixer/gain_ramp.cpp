// Timed gain ramps (gain_ramp.h) and the list of moving ones. The list is the main thread's (the
// library's tick updates it); ramps are owned by their sounds, voices and groups, which take them
// off the list before they die.

#include "runner/audio/mixer/gain_ramp.h"

#include <algorithm>
#include <forward_list>

#include "runner/audio/mixer/mix_clock.h"

namespace bw {
namespace gain_ramp {
std::forward_list<GainRamp*>& List() {
  static std::forward_list<GainRamp*> list;
  return list;
}
}  // namespace gain_ramp

void ActiveGainRamps::Remove(GainRamp* ramp) { gain_ramp::List().remove(ramp); }
void ActiveGainRamps::Push(GainRamp* ramp) { gain_ramp::List().push_front(ramp); }
void ActiveGainRamps::UpdateAll() {
  gain_ramp::List().remove_if([](GainRamp* r) { return !r->Update(); });
}
int ActiveGainRamps::Count() {
  return static_cast<int>(std::distance(gain_ramp::List().begin(), gain_ramp::List().end()));
}
}  // namespace bw

void GainRamp::Init(float v) {
  current = start = target = v;
  delta = 0;
  start_time = end_time = 0;
  inverse_duration = 0;
}

void GainRamp::Start(float new_target, float duration_ms) {
  StartAt(new_target, duration_ms, bw::Clock_NowNs());
}

void GainRamp::StartAt(float new_target, float duration_ms, int64_t now) {
  bw::ActiveGainRamps::Remove(this);
  target = new_target;
  if (duration_ms > 0) {
    start = current;
    delta = target - current;
    start_time = now;
    const double ns = double(duration_ms) * 1000000.0;
    end_time = start_time + static_cast<int64_t>(ns);
    inverse_duration = static_cast<float>(1.0 / ns);
    bw::ActiveGainRamps::Push(this);
  } else {
    current = target;
    end_time = now;
  }
}

bool GainRamp::Update() { return UpdateAt(bw::Clock_NowNs()); }

bool GainRamp::UpdateAt(int64_t now) {
  if (now >= end_time) {
    current = target;
    return false;
  }
  const float t = std::clamp(float(now - start_time) * inverse_duration, 0.0f, 1.0f);
  current = start + t * delta;
  return true;
}

// The performance clock and the mix clock (mix_clock.h). The mix clock's base is the time the last
// mixed block ends, written by the mixing thread; a device replacing another waits for it
// (MixClock_WaitFrames) so playback keeps wall-clock time across the switch.

#include "runner/audio/mixer/mix_clock.h"

#include <atomic>
#include <chrono>

#include "platform/monotonic_clock.h"
#include "runner/audio/mixer/vxal_hooks.h"

namespace bw {
namespace mix_clock {
std::atomic<int64_t> g_base{0};
double g_carry = 0.0;  // used only on the mixing thread
}  // namespace mix_clock
}  // namespace bw

int64_t bw::Audio_ClockCounterToNs(int64_t counter, int64_t frequency) {
  if (frequency == 10000000) return counter * 100;
  return (counter / frequency) * 1000000000 + (counter % frequency) * 1000000000 / frequency;
}

// The waits an unpaced run skipped count as time gone by here too: gain fades and the null
// device's mixing keep time with the frames.
int64_t bw::Clock_NowNs() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  using period = std::chrono::steady_clock::period;
  return bw::Audio_ClockCounterToNs(static_cast<int64_t>(ticks),
                           period::den / period::num) + Platform_SkippedNanoseconds();
}

void bw::MixClock_SetBase(int64_t time_ns, int64_t frames, int64_t rate) {
  if (rate <= 0) return;
  bw::mix_clock::g_base.store(time_ns + frames * 1000000000 / rate);
}

int bw::MixClock_WaitFrames(int frames, int rate) {
  using namespace bw::mix_clock;
  // No block mixed yet: there is no earlier position to catch up with.
  if (g_base.load() == 0 || rate <= 0) return 0;
  for (;;) {
    const double due = double(Clock_NowNs() - g_base.load()) / 1e9 * rate + g_carry;
    const int whole = due >= 2147483647.0 ? 2147483647 : static_cast<int>(due);
    if (whole - frames < 0) {
      bw::Audio_Hooks().thread.sleep(1);
      continue;
    }
    g_carry = due - whole;
    return whole - frames;
  }
}

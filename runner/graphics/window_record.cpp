/*
 * Keeps the one window state, built on the first call and handed to callers by reference, and
 * reaches the shared block, attaching it when it is not there yet. Choosing a monitor takes two
 * passes: overlap area first, then squared distance if nothing overlaps.
 */
#include "runner/graphics/window_record.h"

#include <algorithm>
#include <climits>

#include "runner/base/shared_runner_block.h"

namespace bw {
namespace {
// Squared gap between the two rectangles; an axis on which they overlap counts as 0. A monitor at
// x 0, 1920 wide, and a rectangle at x 2000 give dx = 80.
int64_t Distance(const bw::DisplayRect& m, const bw::DisplayRect& r) {
  const int64_t dx = std::max<int64_t>({0, int64_t{m.x} - (int64_t{r.x} + r.w), int64_t{r.x} - (int64_t{m.x} + m.w)});
  const int64_t dy = std::max<int64_t>({0, int64_t{m.y} - (int64_t{r.y} + r.h), int64_t{r.y} - (int64_t{m.y} + m.h)});
  return dx * dx + dy * dy;
}
}  // namespace

WindowState& Graphics_WindowState() {
  static WindowState state;
  return state;
}

SharedRunnerBlock* Graphics_WindowBlock() {
  if (SharedRunnerBlock* b = Base_SharedRunnerBlockGet(); b != nullptr) return b;
  SharedRunnerBlock_Attach();
  return Base_SharedRunnerBlockGet();
}

int32_t Monitor_FindBest(const std::vector<bw::DisplayRect>& monitors, const bw::DisplayRect& r, bool* overlaps) {
  int32_t best = -1;
  int64_t bestArea = 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const bw::DisplayRect& m = monitors[i];
    // The edges are summed in 64 bits so a far-off rectangle cannot overflow.
    const int64_t w = std::min<int64_t>(int64_t{r.x} + r.w, int64_t{m.x} + m.w) - std::max(r.x, m.x);
    const int64_t h = std::min<int64_t>(int64_t{r.y} + r.h, int64_t{m.y} + m.h) - std::max(r.y, m.y);
    if (w > 0 && h > 0 && w * h > bestArea) {
      bestArea = w * h;
      best = static_cast<int32_t>(i);
    }
  }
  *overlaps = best >= 0;
  if (best >= 0) return best;
  int64_t bestDistance = INT64_MAX;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const int64_t d = Distance(monitors[i], r);
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

std::vector<bw::DisplayRect> Graphics_MonitorsList() { return Platform_Displays(); }

}  // namespace bw

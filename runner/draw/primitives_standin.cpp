// Stand-in until runner/draw builds the 2-D primitives (see primitives_standin.h).
#include "runner/draw/primitives_standin.h"

#include <cmath>

namespace bw::primitives_standin_detail {
float g_circle[50];
bool g_circleBuilt = false;
}  // namespace bw::primitives_standin_detail

namespace bw {
void Primitives_BuildCircleTable() {
  namespace d = primitives_standin_detail;
  for (int i = 0; i <= 24; ++i) {
    const double a = i * 2.0 * 3.14159265358979323846 / 24.0;
    d::g_circle[2 * (i % 25)] = static_cast<float>(std::cos(a));
    d::g_circle[2 * (i % 25) + 1] = static_cast<float>(std::sin(a));
  }
  d::g_circleBuilt = true;
}
const float* Primitives_CircleTable() {
  return primitives_standin_detail::g_circleBuilt ? primitives_standin_detail::g_circle : nullptr;
}
}  // namespace bw

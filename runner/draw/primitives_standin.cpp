// Stand-in until runner/draw builds the 2-D primitives (see primitives_standin.h).
#include "runner/draw/primitives_standin.h"

#include <cmath>

namespace bw::primitives_standin_detail {
// Holds 25 points as x, y pairs, so point i sits at 2 * i and 2 * i + 1.
float g_circle[50];
bool g_circleBuilt = false;
}  // namespace bw::primitives_standin_detail

namespace bw {
void Primitives_BuildCircleTable() {
  namespace d = primitives_standin_detail;
  // The bound is inclusive: 24 segments need 25 points, the last closing the loop. Point 6, a
  // quarter turn, lands in slots 12 and 13.
  for (int i = 0; i <= 24; ++i) {
    const double a = i * 2.0 * 3.14159265358979323846 / 24.0;
    d::g_circle[2 * (i % 25)] = static_cast<float>(std::cos(a));
    d::g_circle[2 * (i % 25) + 1] = static_cast<float>(std::sin(a));
  }
  d::g_circleBuilt = true;
}
// Gives null until Primitives_BuildCircleTable has run, so callers must build first or test the
// pointer.
const float* Primitives_CircleTable() {
  return primitives_standin_detail::g_circleBuilt ? primitives_standin_detail::g_circle : nullptr;
}
}  // namespace bw

namespace bw::primitives_standin_detail {
uint32_t g_drawColour = 0xFFFFFF;
}  // namespace bw::primitives_standin_detail

namespace bw {
uint32_t Draw_GetColour() { return primitives_standin_detail::g_drawColour; }
void Draw_SetColour(uint32_t colour) { primitives_standin_detail::g_drawColour = colour; }
std::vector<PrimitiveRecord>& Primitives_Recorded() {
  static std::vector<PrimitiveRecord> recorded;
  return recorded;
}
void Draw_Line(float x1, float y1, float x2, float y2) {
  // The colour is captured now, so a later Draw_SetColour leaves this record unchanged. A line has
  // no third point, hence the zeros.
  Primitives_Recorded().push_back({PrimitiveRecord::Line, x1, y1, x2, y2, 0, 0, true, Draw_GetColour()});
}
void Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline) {
  Primitives_Recorded().push_back({PrimitiveRecord::Triangle, x1, y1, x2, y2, x3, y3, outline, Draw_GetColour()});
}
void Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline) {
  Primitives_Recorded().push_back({PrimitiveRecord::Ellipse, x1, y1, x2, y2, 0, 0, outline, Draw_GetColour()});
}
}  // namespace bw

uint32_t Colour_MakeRGB(int32_t r, int32_t g, int32_t b) {
  // The masks wrap instead of clamping: 256 becomes 0 and -1 becomes 255. Components 255, 128, 0
  // give 0x0080FF.
  return (static_cast<uint32_t>(r) & 0xFF) | (static_cast<uint32_t>(g) & 0xFF) << 8 |
         (static_cast<uint32_t>(b) & 0xFF) << 16;
}

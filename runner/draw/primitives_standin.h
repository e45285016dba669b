#pragma once
// Stand-in until runner/draw builds the 2-D primitives: the circle table they draw with.

namespace bw {
void Primitives_BuildCircleTable();  // the 24-segment circle of the 2-D primitives
const float* Primitives_CircleTable();  // 25 points (x, y), the last equal to the first
}  // namespace bw

#pragma once
// Stand-in until runner/draw builds the 2-D primitives: the circle table they draw with, the
// draw colour, and lines, triangles and ellipses kept as records of what was asked for (room
// coordinates) until they are drawn for real.

#include <cstdint>
#include <vector>

namespace bw {
void Primitives_BuildCircleTable();  // the 24-segment circle of the 2-D primitives
const float* Primitives_CircleTable();  // 25 points (x, y), the last equal to the first

struct PrimitiveRecord {
  enum Kind : uint8_t { Line, Triangle, Ellipse } kind;
  float x1, y1, x2, y2, x3, y3;
  bool outline;
  uint32_t colour;
};
uint32_t Draw_GetColour();
void Draw_SetColour(uint32_t colour);
void Draw_Line(float x1, float y1, float x2, float y2);
void Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline);
void Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline);
std::vector<PrimitiveRecord>& Primitives_Recorded();
}  // namespace bw

// Colour word from components (r in the low byte).
uint32_t Colour_MakeRGB(int32_t r, int32_t g, int32_t b);

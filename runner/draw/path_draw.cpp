// A path drawn as a line strip into the vertex batch: the device work of the path record
// (runner/base/path_asset.h), kept with the drawing.
#include "runner/draw/path_draw.h"

#include <algorithm>
#include <cmath>

#include "runner/base/draw_depth.h"
#include "runner/base/path_asset.h"
#include "runner/graphics/vertex_batch.h"

void bw::Draw_PathDraw(const PathAsset* path, float x, float y, bool absolute, uint32_t colour) {
  float ox = x, oy = y;
  if (!absolute) {
    float sx, sy, ss;
    path->GetPosition(0, &sx, &sy, &ss);
    ox -= sx;
    oy -= sy;
  }
  // One vertex every 4 pixels of length (nearest, ties to even). A path so long that this would
  // pass a million vertices is drawn with a million, spread over the same fractions, so that no
  // drawing asks for gigabytes (NaN lengths draw nothing).
  constexpr float kMostSteps = 1 << 20;
  const float steps = std::nearbyint(path->length / 4);
  if (!(steps >= 1)) return;
  const float stepCount = std::min(steps, kMostSteps);
  const int32_t n = static_cast<int32_t>(stepCount) + (path->closed ? 1 : 0);
  struct Vertex {
    float x, y, z;
    uint32_t colour;
  };
  const float z = Base_DrawGetDepth();
  const float step = 1.0f / stepCount;
  // The strip goes to the batch in pieces it can hold, each starting where the last one ended.
  const int32_t most = Graphics::GetMaxBatchVerts();
  float t = 0;
  float px = 0, py = 0;
  int32_t drawn = 0;
  while (drawn < n) {
    const bool first = drawn == 0;
    const int32_t count = std::min(n - drawn + (first ? 0 : 1), most);
    auto* v = static_cast<Vertex*>(Graphics::AllocVerts(3, nullptr, Graphics::kFormatColour, count));
    if (v == nullptr) return;
    int32_t i = 0;
    if (!first) v[i++] = {px + ox, py + oy, z, colour};
    for (; i < count; ++i, ++drawn, t += step) {
      float ps;
      path->GetPosition(t, &px, &py, &ps);
      v[i] = {px + ox, py + oy, z, colour};
    }
  }
}

#pragma once
// The paths chunk ("PATH"): one record per path with its settings and control points.

#include <cstdint>
#include <string>
#include <vector>

namespace bw::datawin {

class Writer;

struct PathControlPoint {
  float x, y, speed;
};
struct PathRecord {
  std::string name;
  int32_t kind = 0;  // 1 smooth, anything else straight
  bool closed = false;
  int32_t precision = 4;
  std::vector<PathControlPoint> points;
};
void WritePathChunk(Writer& w, const std::vector<PathRecord>& paths,
                    const std::vector<bool>& emptySlots = {});

}  // namespace bw::datawin

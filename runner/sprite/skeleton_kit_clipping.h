#pragma once
// Clipping of a skeleton's triangles by a clipping attachment: from the slot that shows the
// clipping polygon to its end slot, every triangle is cut to the polygon (split into triangles),
// keeping texture coordinates. Storage is reused between draws.

#include <cstdint>
#include <vector>

namespace bw::kit {

class ClippingAttachment;
class Slot;

class SkeletonClipping {
 public:
  // Starts clipping with the attachment shown by slot (nothing when already clipping); returns
  // the number of convex pieces of the polygon.
  int ClipStart(const Slot& slot, ClippingAttachment* clip);
  // Ends clipping when slot is the clipping attachment's end slot.
  void ClipEnd(const Slot& slot);
  void ClipEnd();
  bool IsClipping() const { return clipAttachment_ != nullptr; }

  // Clips triangles (indices into vertices and uvs, `stride` floats per vertex) into
  // clippedVertices, clippedUVs (x, y and u, v pairs) and clippedTriangles.
  void ClipTriangles(const float* vertices, int verticesLength, const uint16_t* triangles,
                     int trianglesLength, const float* uvs, int stride);

  std::vector<float> clippedVertices;
  std::vector<float> clippedUVs;
  std::vector<uint16_t> clippedTriangles;

 private:
  bool Clip(float x1, float y1, float x2, float y2, float x3, float y3,
            const std::vector<float>& clippingArea, std::vector<float>& output);

  ClippingAttachment* clipAttachment_ = nullptr;
  std::vector<float> clippingPolygon_;
  std::vector<std::vector<float>> pieces_;  // convex pieces, closed (first vertex repeated)
  int pieceCount_ = 0;
  std::vector<float> clipOutput_, scratch_;
  std::vector<int> indices_, triangleIndices_;
};

}  // namespace bw::kit

#pragma once
// Bounding polygons of a posed skeleton: the world vertices of every bounding-box attachment the
// slots show, and the box around them, with point, segment and box queries. Updating reuses
// its storage.

#include <vector>

namespace bw::kit {

class BoundingBoxAttachment;
class Skeleton;

class SkeletonBounds {
 public:
  struct Polygon {
    std::vector<float> vertices;  // x, y pairs
    int count = 0;                // floats in use
  };

  // Polygons of the skeleton's visible bounding boxes (slot order); with updateAabb, the box.
  void Update(const Skeleton& skeleton, bool updateAabb);
  // Recomputes the box from the polygons (after the caller moved their vertices).
  void ComputeAabb();

  bool AabbContainsPoint(float x, float y) const;
  bool AabbIntersectsSegment(float x1, float y1, float x2, float y2) const;

  static bool ContainsPoint(const Polygon& polygon, float x, float y);
  // The first polygon containing the point (its attachment), or null.
  BoundingBoxAttachment* ContainsPoint(float x, float y) const;
  static bool IntersectsSegment(const Polygon& polygon, float x1, float y1, float x2, float y2);
  // The first polygon the segment crosses (the box is tested first), or null.
  BoundingBoxAttachment* IntersectsSegment(float x1, float y1, float x2, float y2) const;

  int Count() const { return count_; }
  Polygon& GetPolygon(int index) { return polygons_[index]; }
  const Polygon& GetPolygon(int index) const { return polygons_[index]; }
  BoundingBoxAttachment* GetBoundingBox(int index) const { return boundingBoxes_[index]; }
  const Polygon* GetPolygon(const BoundingBoxAttachment* attachment) const;
  float GetWidth() const { return maxX - minX; }
  float GetHeight() const { return maxY - minY; }

  float minX = 0, minY = 0, maxX = 0, maxY = 0;

 private:
  std::vector<Polygon> polygons_;  // grown, never shrunk; the first count_ are in use
  std::vector<BoundingBoxAttachment*> boundingBoxes_;
  int count_ = 0;
};

}  // namespace bw::kit

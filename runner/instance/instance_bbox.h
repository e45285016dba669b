#pragma once
// An instance's bounding box and its collision tests against shapes and other instances, and
// OrientedRect: an instance's mask box after scale and rotation, with the separating-axis tests
// that refine box collisions for rotated or rotated-rectangle masks.
//
// Corners run left-top, right-top, right-bottom, left-bottom. A rectangle's two axes are the
// unit normals of its edges corner 0 -> 1 and corner 1 -> 2; touching intervals overlap.

class CInstance;

namespace bw {
// Bounding box and collisions.
bool Instance_ComputeBoundingBox(CInstance* inst, bool updateTree);
bool Instance_RefreshBoundingBox(CInstance* inst, bool updateTree);
float Instance_GetCollisionFrame(CInstance* inst, bool consume);
bool Instance_CollidesWithPoint(CInstance* inst, float px, float py, bool precise);
bool Instance_CollidesWithRectangle(CInstance* inst, float x1, float y1, float x2, float y2,
                                    bool precise);
bool Instance_CollidesWithEllipse(CInstance* inst, float x1, float y1, float x2, float y2,
                                  bool precise);
bool Instance_CollidesWithLine(CInstance* inst, float x1, float y1, float x2, float y2,
                               bool precise);
bool Instance_CollidesWithInstance(CInstance* inst, CInstance* other, bool refresh);
bool Instance_CollidesBySkeleton(CInstance* inst, CInstance* other, bool precise);
}  // namespace bw

struct OrientedRect {
  float x[4];
  float y[4];

  bool Intersects(const OrientedRect& other) const;
  bool ContainsPoint(float px, float py) const;
  bool IntersectsSegment(float x1, float y1, float x2, float y2) const;
  // Scales the rectangle's x coordinates (this one is modified) so that the ellipse becomes a
  // circle, then tests the rectangle's two axes only.
  bool IntersectsEllipse(float cx, float cy, float rx, float ry);
};

namespace bw {
OrientedRect OrientedRect_FromInstance(const CInstance* inst);

// The first rule of the instance-against-instance test: box a (left, top, right, bottom) of the
// instance tested and box b of the other are apart, the far edges widened by e (1 in integer
// collision mode, else 0). Apart boxes never collide, whatever the masks.
inline bool Instance_BoxesApart(const float a[4], const float b[4], float e) {
  return b[0] >= a[2] + e || a[0] >= b[2] + e || b[1] >= a[3] + e || a[1] >= b[3] + e;
}

// OrientedRect_FromInstance's rectangle with the instance standing at (x, y).
OrientedRect Instance_OrientedRectFromInstanceAt(const CInstance* inst, float x, float y);
// Whether the instance's box and its test against another instance follow from its position
// alone: no skeleton state, no skeletal sprite that would make one, no mask asking for the
// skeleton test. For such an instance, with compute, also the box (left, top, right, bottom) that
// recomputing it at (px, py) would give, and whether it would be precise, without moving it
// there; false when that box is not finite (the recomputation reports that box).
bool Instance_PlainBoxAt(CInstance* inst, float px, float py, bool compute, float box[4],
                         bool* precise);
// The instance-against-instance test after its exclusions, skeleton tests and box refreshes:
// the box rule, then the rotated rectangles and the masks, with other standing at (ox, oy) with
// box otherBox (its own, or those of a trial position it is not moved to).
bool Instance_MeetsAt(CInstance* inst, const CInstance* other, const float otherBox[4], float ox,
                      float oy);
}  // namespace bw

#pragma once
// OrientedRect: an instance's mask box after scale and rotation, and the separating-axis tests
// that refine box collisions for rotated or rotated-rectangle masks.
//
// Corners run left-top, right-top, right-bottom, left-bottom. A rectangle's two axes are the
// unit normals of its edges corner 0 -> 1 and corner 1 -> 2; touching intervals overlap.

class CInstance;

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

OrientedRect OrientedRect_FromInstance(const CInstance* inst);

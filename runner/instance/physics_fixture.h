#pragma once
// Fixture definitions: the shape and material a script describes once and binds to bodies. The
// registry is process-wide (ids never reused); binding copies the definition into library
// fixtures, so later changes reach only later bindings.

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

class CInstance;

struct PhysicsFixture {
  enum class PointKind : uint8_t { None, Edge, Polygon, Chain };

  float linearDamping = 0, angularDamping = 0;
  bool awake = true;
  std::vector<b2Vec2> points;  // metres: polygon, chain or edge ends
  PointKind pointKind = PointKind::None;
  bool kinematic = false;
  bool chainLoop = false;
  int32_t id = 0;
  b2FixtureDef def;  // def.shape points at shape
  std::unique_ptr<b2Shape> shape;

  PhysicsFixture();
  void SetBox(float halfWidth, float halfHeight);
  void SetCircle(float radius);
  void SetEdge(float x1, float y1, float x2, float y2);
  void SetPolygon();
  void SetChain(bool loop);
  // Appends a polygon or chain point (metres); false when the shape takes no more points or a
  // polygon stops being convex and clockwise (reported).
  bool AddPoint(float x, float y);
  // Builds the library shape from the point list before a binding. False (after a report) when
  // the shape cannot reach the library.
  bool Finalise(const CInstance* inst);
  void ShiftShape(float dx, float dy);

 private:
  void DropShape();
};

namespace bw {
PhysicsFixture* PhysicsFixture_Create();
PhysicsFixture* PhysicsFixture_Find(int32_t id);
bool PhysicsFixture_Delete(int32_t id);
}  // namespace bw

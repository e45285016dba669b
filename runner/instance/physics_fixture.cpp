// Fixture definitions and their process-wide registry.

#include "runner/instance/physics_fixture.h"

#include <unordered_map>

#include "runner/base/instance.h"
#include "runner/instance/object_types.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

// Holds fixture definitions by id and builds their shapes in two stages. A box, circle or edge is
// complete once set, while a polygon or chain starts empty, gathers points through AddPoint and
// reaches the library shape only in Finalise, which must therefore run before binding. Each setter
// first drops the previous shape and its points, so a definition describes one shape at a time.
// The registry owns the definitions, and the pointers it hands out last until the id is deleted.
struct PhysicsFixtureRegistry {
  std::unordered_map<int32_t, std::unique_ptr<PhysicsFixture>> byId;
  int32_t lastId = 0;
};
PhysicsFixtureRegistry& Fixtures() {
  static PhysicsFixtureRegistry registry;
  return registry;
}
// Gives reports a printable name when there is no instance or it has no object.
const char* ObjectName(const CInstance* inst) {
  return inst != nullptr && inst->object != nullptr ? inst->object->name : "<undefined>";
}

}  // namespace
}  // namespace bw

PhysicsFixture::PhysicsFixture() {
  def.shape = nullptr;
  def.friction = 0.2f;
  def.restitution = 0;
  def.density = 0;
  def.isSensor = false;
}

// The definition's raw pointer must be cleared with the owner, or it would point at a freed shape.
// With pointKind None, AddPoint refuses points and Finalise has nothing to build.
void PhysicsFixture::DropShape() {
  shape.reset();
  def.shape = nullptr;
  points.clear();
  pointKind = PointKind::None;
}

void PhysicsFixture::SetBox(float halfWidth, float halfHeight) {
  DropShape();
  auto* box = new b2PolygonShape();
  box->SetAsBox(halfWidth, halfHeight);
  shape.reset(box);
  def.shape = box;
}

void PhysicsFixture::SetCircle(float radius) {
  DropShape();
  auto* circle = new b2CircleShape();
  circle->m_p.Set(0, 0);
  circle->m_radius = radius;
  shape.reset(circle);
  def.shape = circle;
}

void PhysicsFixture::SetEdge(float x1, float y1, float x2, float y2) {
  DropShape();
  auto* edge = new b2EdgeShape();
  // A two-sided edge collides from both sides and has no neighbouring vertices to smooth against.
  edge->SetTwoSided(b2Vec2(x1, y1), b2Vec2(x2, y2));
  shape.reset(edge);
  def.shape = edge;
  points = {b2Vec2(x1, y1), b2Vec2(x2, y2)};
  pointKind = PointKind::Edge;
}

void PhysicsFixture::SetPolygon() {
  DropShape();
  auto* polygon = new b2PolygonShape();
  polygon->m_count = 0;
  shape.reset(polygon);
  def.shape = polygon;
  points.reserve(8);
  pointKind = PointKind::Polygon;
}

void PhysicsFixture::SetChain(bool loop) {
  DropShape();
  auto* chain = new b2ChainShape();
  shape.reset(chain);
  def.shape = chain;
  chainLoop = loop;
  points.reserve(8);
  pointKind = PointKind::Chain;
}

// Chain points are taken without a limit or a shape check; a polygon takes at most 8. Boxes,
// circles and edges refuse points without a report.
bool PhysicsFixture::AddPoint(float x, float y) {
  if (shape == nullptr) {
    bw::Runtime_ReportError("physics_fixture_add_point called without shape having been set");
    return false;
  }
  if (pointKind == PointKind::Chain) {
    points.emplace_back(x, y);
    return true;
  }
  if (pointKind != PointKind::Polygon || points.size() >= 8) return false;
  points.emplace_back(x, y);
  const size_t n = points.size();
  if (n < 3) return true;
  // A new point also changes the closing edge, so every edge is tested against all other vertices.
  // The cross product must not be negative beyond a small tolerance, which lets collinear points
  // through. For (0,0), (1,0), (1,1) the first edge gives 1 and passes; (0,0), (1,1), (1,0) gives
  // -1 and is reported.
  for (size_t i = 0; i < n; ++i) {
    const b2Vec2 e = points[(i + 1) % n] - points[i];
    for (size_t j = 0; j < n; ++j) {
      if (j == i || j == (i + 1) % n) continue;
      const b2Vec2 r = points[j] - points[i];
      if (e.x * r.y - e.y * r.x <= -0.00001f) {
        bw::Runtime_ReportError("ERROR: The polygon shape for fixture %d is concave or ordered anti-clockwise",
                                     static_cast<int>(id));
        return false;
      }
    }
  }
  return true;
}

// Shapes that need no point list return true untouched. A short chain is refused without a report,
// unlike a short polygon.
bool PhysicsFixture::Finalise(const CInstance* inst) {
  using bw::ObjectName;
  if (pointKind == PointKind::Polygon) {
    if (points.size() < 3) {
      bw::Runtime_ReportError("Too few vertices in polygon shape fixture for %s", ObjectName(inst));
      return false;
    }
    static_cast<b2PolygonShape*>(shape.get())->Set(points.data(), static_cast<int32>(points.size()));
  } else if (pointKind == PointKind::Chain) {
    // The library refuses chains too short to have an edge: they are no shape at all.
    if (points.size() < (chainLoop ? 3u : 2u)) return false;
    auto* chain = static_cast<b2ChainShape*>(shape.get());
    // The library expects an empty chain before creating one, so clearing lets the same definition
    // be finalised for several bindings.
    chain->Clear();
    const auto count = static_cast<int32>(points.size());
    if (chainLoop)
      chain->CreateLoop(points.data(), count);
    else
      chain->CreateChain(points.data(), count, points.front(), points.back());
  }
  return true;
}

// Moves the library shape only, not the point list. A later Finalise rebuilds a polygon or chain
// from the unshifted points, while a shifted box, circle or edge stays shifted.
void PhysicsFixture::ShiftShape(float dx, float dy) {
  if (shape == nullptr) return;
  const b2Vec2 d(dx, dy);
  switch (shape->GetType()) {
    case b2Shape::e_circle:
      static_cast<b2CircleShape*>(shape.get())->m_p += d;
      break;
    case b2Shape::e_edge: {
      auto* edge = static_cast<b2EdgeShape*>(shape.get());
      edge->m_vertex0 += d;
      edge->m_vertex1 += d;
      edge->m_vertex2 += d;
      edge->m_vertex3 += d;
      break;
    }
    case b2Shape::e_polygon: {
      auto* polygon = static_cast<b2PolygonShape*>(shape.get());
      for (int32 i = 0; i < polygon->m_count; ++i) polygon->m_vertices[i] += d;
      break;
    }
    case b2Shape::e_chain: {
      auto* chain = static_cast<b2ChainShape*>(shape.get());
      for (int32 i = 0; i < chain->m_count; ++i) chain->m_vertices[i] += d;
      // The neighbour vertices guide collisions at the chain's ends, so they have to move with it.
      chain->m_prevVertex += d;
      chain->m_nextVertex += d;
      break;
    }
    default:
      break;
  }
}

PhysicsFixture* bw::PhysicsFixture_Create() {
  auto& r = bw::Fixtures();
  auto fixture = std::make_unique<PhysicsFixture>();
  // Ids start at 1, so the default id 0 is never found.
  fixture->id = ++r.lastId;
  // The pointer is taken before the move empties the local owner; it stays valid when the map
  // grows, since the map stores owners and not the objects.
  PhysicsFixture* out = fixture.get();
  r.byId.emplace(out->id, std::move(fixture));
  return out;
}

PhysicsFixture* bw::PhysicsFixture_Find(int32_t id) {
  auto& r = bw::Fixtures();
  auto it = r.byId.find(id);
  return it == r.byId.end() ? nullptr : it->second.get();
}

bool bw::PhysicsFixture_Delete(int32_t id) {
  return bw::Fixtures().byId.erase(id) != 0;
}

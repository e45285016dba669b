// Physics debug drawing through the 2-D primitives.

#include "runner/instance/physics_debug_render.h"

#include "runner/base/colour.h"
#include "runner/base/draw_state.h"
#include "runner/draw/shapes.h"
#include "runner/base/instance.h"
#include "runner/instance/physics_body.h"
#include "runner/instance/physics_world.h"

namespace bw {
namespace {

// Keeps the caller's draw colour around one callback.
struct ColourScope {
  // Member initialisers run before the constructor body, so this reads the caller's colour before
  // it is replaced.
  uint32_t saved = Draw_GetColour();
  explicit ColourScope(uint32_t colour) { Draw_SetColour(colour); }
  ~ColourScope() { Draw_SetColour(saved); }
};

// Receives the library's debug-draw callbacks in metres and multiplies by 1 / scale to get room
// units: at scale 0.1, 3 m is drawn as 30. The scale is read again in each callback, so a changed
// scale takes effect at once. The world pointer is not owned and must outlive this object.
class Render final : public b2Draw {
 public:
  explicit Render(PhysicsWorld* world) : world_(world) {}
  void DrawPolygon(const b2Vec2* v, int32 count, const b2Color& color) override {
    ColourScope scope(Instance_PhysicsDebugColour(color));
    const float k = 1 / world_->scale;
    for (int32 i = 0; i < count; ++i) {
      const b2Vec2& a = v[i];
      // The modulo joins the last vertex back to the first, which closes the outline.
      const b2Vec2& b = v[(i + 1) % count];
      Draw_Line(a.x * k, a.y * k, b.x * k, b.y * k);
    }
  }
  void DrawSolidPolygon(const b2Vec2* v, int32 count, const b2Color& color) override {
    ColourScope scope(Instance_PhysicsDebugColour(color));
    const float k = 1 / world_->scale;
    // Fills a convex polygon as a fan around vertex 0: four vertices give the triangles 0-1-2 and
    // 0-2-3, and fewer than three give nothing.
    for (int32 i = 1; i + 1 < count; ++i)
      Draw_Triangle(v[0].x * k, v[0].y * k, v[i].x * k, v[i].y * k, v[i + 1].x * k, v[i + 1].y * k, false);
  }
  void DrawCircle(const b2Vec2& c, float r, const b2Color& color) override {
    ColourScope scope(Instance_PhysicsDebugColour(color));
    const float k = 1 / world_->scale;
    Draw_Ellipse((c.x - r) * k, (c.y - r) * k, (c.x + r) * k, (c.y + r) * k, true);
  }
  // The unnamed parameter is the circle's axis; it is not drawn, so the body's rotation does not
  // show.
  void DrawSolidCircle(const b2Vec2& c, float r, const b2Vec2&, const b2Color& color) override {
    ColourScope scope(Instance_PhysicsDebugColour(color));
    const float k = 1 / world_->scale;
    Draw_Ellipse((c.x - r) * k, (c.y - r) * k, (c.x + r) * k, (c.y + r) * k, false);
  }
  void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override {
    DrawLineBetween(p1, p2, color);
  }
  void DrawLineBetween(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    ColourScope scope(Instance_PhysicsDebugColour(color));
    const float k = 1 / world_->scale;
    Draw_Line(p1.x * k, p1.y * k, p2.x * k, p2.y * k);
  }
  void DrawTransform(const b2Transform& xf) override {
    const float k = 1 / world_->scale;
    const b2Vec2 o = xf.p;
    // Both axes are 0.4 m long, which at scale 0.1 is 4 room units.
    const b2Vec2 px = o + 0.4f * xf.q.GetXAxis();
    const b2Vec2 py = o + 0.4f * xf.q.GetYAxis();
    {
      ColourScope scope(0x0000FF);
      Draw_Line(o.x * k, o.y * k, px.x * k, px.y * k);
    }
    ColourScope scope(0xFF0000);
    Draw_Line(o.x * k, o.y * k, py.x * k, py.y * k);
  }
  void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override {
    ColourScope scope(Instance_PhysicsDebugColour(color));
    const float k = 1 / world_->scale;
    // The size is in drawing units, not metres. Multiplying by the scale here cancels the later
    // division, so size 5 gives a radius of 2.5 at any scale.
    const float r = size * 0.5f * world_->scale;
    Draw_Ellipse((p.x - r) * k, (p.y - r) * k, (p.x + r) * k, (p.y + r) * k, false);
  }

 private:
  PhysicsWorld* world_;
};

}  // namespace
}  // namespace bw

// Components are cut to whole numbers, not rounded: 0.5 becomes 128 and 0.9 becomes 230.
uint32_t bw::Instance_PhysicsDebugColour(const b2Color& c) {
  return Colour_MakeRGB(static_cast<int32_t>(c.r * 256), static_cast<int32_t>(c.g * 256),
                            static_cast<int32_t>(c.b * 256));
}

std::unique_ptr<b2Draw> bw::Instance_PhysicsDebugRenderCreate(PhysicsWorld* world) {
  return std::make_unique<bw::Render>(world);
}

// Maps script bits to library bits one by one, because the two layouts are not assumed to match.
// Bits without a mapping, such as 0x10 and 0x20, are ignored; 0x43 draws shapes, joints and pairs.
void bw::Instance_PhysicsWorldDrawDebug(PhysicsWorld* world, uint32_t scriptFlags) {
  uint32 flags = 0;
  if (scriptFlags & 0x01) flags |= b2Draw::e_shapeBit;
  if (scriptFlags & 0x02) flags |= b2Draw::e_jointBit;
  if (scriptFlags & 0x04) flags |= b2Draw::e_centerOfMassBit;
  if (scriptFlags & 0x08) flags |= b2Draw::e_aabbBit;
  if (scriptFlags & 0x40) flags |= b2Draw::e_pairBit;
  world->debugRender->SetFlags(flags);
  world->world->DebugDraw();
  // Clearing the flags leaves the renderer drawing nothing until the next call sets them again.
  world->debugRender->SetFlags(0);
}

// Draws straight from the body without the callbacks, in whatever draw colour is current. An
// instance without a body is skipped silently. Edge and chain fixtures have no branch here and
// draw nothing.
void bw::Instance_PhysicsBodyDrawDebug(PhysicsWorld* world, CInstance* inst) {
  using namespace bw;
  PhysicsBody* pb = inst->physicsBody;
  if (pb == nullptr || pb->body == nullptr) return;
  const float k = 1 / world->scale;
  b2Body* body = pb->body;
  const b2Transform& xf = body->GetTransform();
  for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    const b2Shape* shape = f->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
      const auto* c = static_cast<const b2CircleShape*>(shape);
      // Shape data is in the body's own frame, so the body transform must be applied before the
      // change to room units.
      const b2Vec2 p = b2Mul(xf, c->m_p);
      const float r = c->m_radius;
      Draw_Ellipse((p.x - r) * k, (p.y - r) * k, (p.x + r) * k, (p.y + r) * k, true);
    } else if (shape->GetType() == b2Shape::e_polygon) {
      const auto* poly = static_cast<const b2PolygonShape*>(shape);
      for (int32 i = 0; i < poly->m_count; ++i) {
        const b2Vec2 a = b2Mul(xf, poly->m_vertices[i]);
        const b2Vec2 b = b2Mul(xf, poly->m_vertices[(i + 1) % poly->m_count]);
        Draw_Line(a.x * k, a.y * k, b.x * k, b.y * k);
      }
    }
  }
  // A joint is listed on both of its bodies, so drawing both instances draws it twice.
  for (b2JointEdge* e = body->GetJointList(); e != nullptr; e = e->next) {
    b2Joint* j = e->joint;
    const b2Vec2 a = j->GetAnchorA();
    const b2Vec2 b = j->GetAnchorB();
    switch (j->GetType()) {
      case e_revoluteJoint:
        // The anchor is marked by a cross reaching 2 room units each way; the offset is added
        // after scaling, so the cross keeps its size at any scale.
        Draw_Line(a.x * k - 2, a.y * k - 2, a.x * k + 2, a.y * k + 2);
        Draw_Line(a.x * k - 2, a.y * k + 2, a.x * k + 2, a.y * k - 2);
        break;
      case e_prismaticJoint:
        Draw_Line(a.x * k, a.y * k, body->GetPosition().x * k, body->GetPosition().y * k);
        break;
      case e_distanceJoint:
        Draw_Line(a.x * k, a.y * k, b.x * k, b.y * k);
        break;
      case e_pulleyJoint: {
        auto* p = static_cast<b2PulleyJoint*>(j);
        // The instance may be either end of the pulley. Its own anchor is joined to the ground
        // anchor of the same side, then the two ground anchors are joined to each other.
        const bool isA = j->GetBodyA() == body;
        const b2Vec2 anchor = isA ? a : b;
        const b2Vec2 ground = isA ? p->GetGroundAnchorA() : p->GetGroundAnchorB();
        Draw_Line(anchor.x * k, anchor.y * k, ground.x * k, ground.y * k);
        Draw_Line(p->GetGroundAnchorA().x * k, p->GetGroundAnchorA().y * k,
                  p->GetGroundAnchorB().x * k, p->GetGroundAnchorB().y * k);
        break;
      }
      default:
        break;
    }
  }
}
